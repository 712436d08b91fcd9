/*
 * Fills the activity task dialog and keeps its countdown text current. Show announces the dialog
 * and calls RefreshTasks, which takes the end time from the player's record and loads the list
 * with the rows that BuildRows makes from task records and their configuration. Update then
 * derives the text from that end time and the server time. RegisterTemplate builds the object tree
 * in code and sets the references that RefreshTasks and Update test before use.
 */
#include "game/activities/ui/ActiveTaskDialog.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/activities/ui/TaskInfoItemAdapterView.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMgr.h"

using Core::Model::Activity::TaskDetailConfig;

std::vector<TaskRow> ActiveTaskDialog::BuildRows() {
    std::vector<TaskRow> rows;
    auto activity = ActivityMgr::GetActivityDataByTemple(kTemplateType);
    if (!activity || !activity->BasicData) {
        engine::Log::Error("activities == null");
        return rows;
    }
    std::shared_ptr<ActivityConfigHandler::ActivityConfig> config;
    if (!ActivityConfigHandler::TryGetConfigById(activity->BasicData->ActId, config) || !config) return rows;
    for (const auto& [taskId, task] : activity->TaskDict) {
        if (!task || !config->taskInfo) continue;
        const auto* taskConfig = config->taskInfo->allTaskMap.Find(task->TaskId.Value());
        // A task that lacks its configuration, stages or detail is left out on its own; the other
        // tasks still get their rows.
        if (!taskConfig || !*taskConfig) {
            engine::Log::Warning(engine::Format("tasks: task {0} has no configuration", task->TaskId.Value()));
            continue;
        }
        if ((*taskConfig)->stageRwd.empty()) {
            engine::Log::Warning(engine::Format("tasks: task {0} has no stages", task->TaskId.Value()));
            continue;
        }
        std::shared_ptr<TaskDetailConfig> detail;
        if (!ActivityConfigHandler::TryGetTaskDetail(activity->BasicData->ActId, task->TaskId.Value(), detail)) continue;
        // The row shares the record's objects instead of copying them. Task and configuration are
        // known to be non-null here, which the claimed count below relies on when it dereferences
        // them.
        rows.push_back(TaskRow{activity->BasicData, task, *taskConfig, detail, false});
    }
    const auto claimedCount = std::count_if(rows.begin(), rows.end(), [](const TaskRow& r) {
        return ActivityConfigHandler::CheckSingleTaskClaimed(*r.TaskConfig, *r.TaskData);
    });
    // With 3 rows and 2 claimed, all three stay, the claimed one included; with 3 of 3 claimed, a
    // single placeholder replaces them. Zero rows also satisfy the test, so the placeholder
    // appears when no task passed the checks above.
    if (static_cast<size_t>(claimedCount) == rows.size()) {
        rows.clear();
        TaskRow done;
        done.IsAllClaimedRow = true;
        rows.push_back(std::move(done));
    }
    return rows;
}

void ActiveTaskDialog::Show() {
    AnnounceShown();
    RefreshTasks();
}

void ActiveTaskDialog::RefreshTasks() {
    auto* list = taskListView.Get();
    // The adapter is searched for once and then kept in taskListView; a later call searches again
    // only if that reference is empty.
    if (!list && ActiveTaskOSA) {
        list = ActiveTaskOSA->GetComponentInChildren<TaskInfoItemAdapterView>(true);
        taskListView = engine::Ref<TaskInfoItemAdapterView>(list);
    }
    if (!list) return;
    list->InitData();
    // Emptied before the rows are built, so old tasks do not remain when BuildRows returns
    // nothing.
    list->Clear();
    // Without a record the previous end time is kept, and the countdown goes on from it.
    if (auto activity = ActivityMgr::GetActivityDataByTemple(kTemplateType); activity && activity->BasicData)
        endTime = activity->BasicData->EndTs.Value();
    auto rows = BuildRows();
    if (!rows.empty()) list->AddItems(rows);
}

std::string ActiveTaskDialog::RefreshText(int64_t remaining) {
    // A time already past shows as zero, so -5 becomes 0, and very large values stop at the
    // int32_t maximum.
    const int64_t clamped = std::clamp<int64_t>(remaining, 0, std::numeric_limits<int32_t>::max());
    return engine::Localization::Format("label_ui_refresh_in", TimeKit::TimeFormatInHrsMinString(clamped));
}

void ActiveTaskDialog::Update() {
    if (!refreshTime) return;
    // The text changes once a minute: built only when the shown minute changes.
    const int64_t remaining = std::clamp<int64_t>(endTime - TimeKit::GetServerTime(), 0, std::numeric_limits<int32_t>::max());
    const int64_t minute = remaining / 60;
    // With 125 seconds left the minute is 2, and the text is left alone until 119 seconds give
    // minute 1. The test for empty text makes sure the first text is built even if shownMinute_
    // already matches.
    if (minute == shownMinute_ && !refreshTime->text.empty()) return;
    shownMinute_ = minute;
    refreshTime->text = RefreshText(remaining);
}

void ActiveTaskDialog::RegisterTemplate() {
    // The row template has to be registered before the builder below runs, because the builder
    // fetches it as the list's ItemPrefab.
    if (!engine::Template::IsRegistered(TaskInfoItem::kTemplate)) TaskInfoItem::RegisterTemplate();
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* rt = root.AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* dialog = root.AddComponent<ActiveTaskDialog>();
        auto* time = engine::GameObject::Create("RefreshTime", root.GetTransform());
        time->AddComponent<engine::ui::RectTransform>();
        dialog->refreshTime = engine::Ref<engine::ui::Text>(time->AddComponent<engine::ui::Text>());
        auto* osa = engine::GameObject::Create("ActiveTaskOSA", root.GetTransform());
        auto* ort = osa->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit in one corner, so sizeDelta is the list's actual size; the dialog and
        // the viewport instead stretch with their parents.
        ort->anchorMin = ort->anchorMax = {0, 0};
        ort->pivot = {0, 0};
        ort->sizeDelta = {600, 1000};
        auto* viewport = engine::GameObject::Create("Viewport", osa->GetTransform());
        auto* vp = viewport->AddComponent<engine::ui::RectTransform>();
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        auto* list = osa->AddComponent<TaskInfoItemAdapterView>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        list->_Params.ItemPrefab = engine::Template::Get(TaskInfoItem::kTemplate);
        list->_Params.defaultItemSize = 120;
        list->_Params.spacing = 10;
        // RefreshTasks looks for the list adapter beneath this object, so without this reference
        // no rows would be shown.
        dialog->ActiveTaskOSA = engine::Ref<engine::GameObject>(osa);
    });
}
