/*
 * Opens the dialogs that the configuration names for an activity type and remembers which rank
 * dialogs were already shown. TryShowActivityRankDialog asks IsDisplayed, opens through ShowDialog
 * and then marks the dialog with UpdateDisplayedState. These marks live in one held record, loaded
 * from user storage at first use and written back as JSON. TyrShowActivityDialogByType does not
 * look at the marks, but it too ends in ShowDialog, which skips a dialog already on the stack.
 */
#include "game/activities/ui/CommonActivityViewMgr.h"

#include <optional>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/app/UserStorage.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityDialogs.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "ui/dialogs/DialogUtil.h"

using Core::Model::Activity::ActivityType;

namespace {
// An empty optional means not loaded yet, which is different from a loaded record without entries.
std::optional<ActivitiesDialogDisplayRecord>& Held() {
    static std::optional<ActivitiesDialogDisplayRecord> record;
    return record;
}
}  // namespace

void CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType type, ActivityDialogType kind,
                                                        std::shared_ptr<DialogContext> context, DialogShowOption option) {
    const auto* entry = ActivitiesDialogConfig::Instance().activityConfigDict.Find(type);
    if (!entry) return;
    std::string dialog;
    switch (kind) {
        case ActivityDialogType::ActivityAwardDialog: dialog = entry->ActivityAwardDialog(); break;
        case ActivityDialogType::ActivityRankDialog: dialog = entry->ActivityRankDialog(); break;
        case ActivityDialogType::ActivityGuideDialog: dialog = entry->ActivityGuideDialog(); break;
        case ActivityDialogType::ActivityJoinDialog:
            if (entry->ActivityJoinDialog().empty()) return;
            dialog = entry->ActivityJoinDialog();
            // A join dialog is stacked whatever option the caller passed; the other kinds keep the
            // caller's option.
            option = DialogShowOption::kStack;
            break;
        default: return;
    }
    if (dialog.empty()) return;
    ShowDialog(dialog, std::move(context), option);
}

bool CommonActivityViewMgr::IsDialogShowing(std::string_view dialogClass) {
    // Dialog objects are copies of the template "Dialog/<class>".
    const std::string clone = "Dialog/" + std::string(dialogClass) + "(Clone)";
    for (DialogBase* d : DialogUtil::Stack()) {
        if (d->GetGameObject()->Name() == clone) return true;
    }
    return false;
}

void CommonActivityViewMgr::ShowDialog(const std::string& dialogClass, std::shared_ptr<DialogContext> context, DialogShowOption option) {
    if (IsDialogShowing(dialogClass)) return;
    ActivityDialogTemplates::Install();  // templates no code registered come from the packaged data
    DialogUtil::ShowDialog<DialogBase>(std::move(context), option, dialogClass);
}

void CommonActivityViewMgr::TryShowActivityRankDialog(const std::string& actId, int64_t endTime, ActivityType type,
                                                      std::shared_ptr<Core::Model::Activity::LocalActivityData> data,
                                                      std::function<void()> onClose) {
    const auto* entry = ActivitiesDialogConfig::Instance().activityConfigDict.Find(type);
    if (!entry) {
        engine::Log::Error(engine::Format("没有找到相关的活动界面配置 TemplateType = {0}", static_cast<int32_t>(type)));
        return;
    }
    if (entry->ActivityRankDialog().empty()) {
        engine::Log::Error(engine::Format("没有配置该活动的排行榜弹窗 activityType = {0}", static_cast<int32_t>(type)));
        return;
    }
    const std::string& dialog = entry->ActivityRankDialog();
    if (IsDisplayed(actId, dialog, endTime)) return;
    auto context = std::make_shared<ActivityRankContext>();
    context->Activity = std::move(data);
    context->onCloseAction = std::move(onClose);
    ShowDialog(dialog, context, DialogShowOption::kStack);
    // The mark is saved at opening, not at closing, so the dialog counts as shown for this period
    // even if the app ends while it is open.
    UpdateDisplayedState(actId, dialog, true);
}

// More than a query: it adds missing entries as not shown, moves end times forward and saves. Say
// an activity is stored with end time 100 and its dialog marked shown. Asked with 100, the answer
// is true. Asked with 200, a new period has begun: the marks are cleared, the end becomes 200 and
// the answer is false. Asked with 50, the stored end and marks stay.
bool CommonActivityViewMgr::IsDisplayed(const std::string& actId, const std::string& dialogName, int64_t endTime) {
    auto& record = Record();
    bool changed = false;
    // Only moves forward here, across all activities; UpdateDisplayedState gives this value to an
    // entry it has to create.
    if (record.ActEndTime < endTime) {
        record.ActEndTime = endTime;
        changed = true;
    }
    auto [info, added] = record.activityDialogDisplayRecordInfos.TryEmplace(actId);
    if (added) {
        info->ActEndTime = endTime;
        changed = true;
    } else if (info->ActEndTime < endTime) {
        info->DialogsState.Clear();
        info->ActEndTime = endTime;
        changed = true;
    }
    auto [state, stateAdded] = info->DialogsState.TryEmplace(dialogName, false);
    // Asking again with nothing new writes nothing to storage.
    if (changed || stateAdded) SaveActivitiesDialogDisplayRecord();
    return *state;
}

void CommonActivityViewMgr::UpdateDisplayedState(const std::string& actId, const std::string& dialogName, bool shown) {
    auto& record = Record();
    auto [info, added] = record.activityDialogDisplayRecordInfos.TryEmplace(actId);
    if (added) info->ActEndTime = record.ActEndTime;
    info->DialogsState.Set(dialogName, shown);
    SaveActivitiesDialogDisplayRecord();
}

// Replaces the whole record, so the marks of all activities are lost and their rank dialogs can
// open again.
void CommonActivityViewMgr::ReSetActivitiesDialogDisplayRecord(int64_t endTime) {
    Held() = ActivitiesDialogDisplayRecord{};
    Held()->ActEndTime = endTime;
    SaveActivitiesDialogDisplayRecord();
}

void CommonActivityViewMgr::SaveActivitiesDialogDisplayRecord() {
    // Record() loads first when nothing is held, so a save after Unload starts from the stored
    // data and not from an empty record.
    UserStorage::SetString(ActivitiesDialogDisplayRecordKey, Record().ToJson());
}

void CommonActivityViewMgr::CreateCommonActivityViewMgr() {
    Held() = ActivitiesDialogDisplayRecord::FromJson(UserStorage::GetString(ActivitiesDialogDisplayRecordKey));
}

// Unload destroys the object behind this reference, so fetch it anew instead of keeping it.
ActivitiesDialogDisplayRecord& CommonActivityViewMgr::Record() {
    if (!Held()) CreateCommonActivityViewMgr();
    return *Held();
}

// Drops only the copy in memory; the next Record() call reads storage again.
void CommonActivityViewMgr::Unload() { Held().reset(); }

void ShowActivityDialog(Core::Model::Activity::ActivityType type, ActivityDialogType kind,
                        std::shared_ptr<DialogContext> context, DialogShowOption option) {
    CommonActivityViewMgr::TyrShowActivityDialogByType(type, kind, std::move(context), option);
}
