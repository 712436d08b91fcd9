#pragma once
// Opening the configured dialog of an activity type, the once-per-period rank dialog, and the
// queues that hold an activity's score announcements.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/activities/ui/ActivityViewData.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "protocol/model/activity/ActivityType.h"
#include "ui/dialogs/Dialog.h"

namespace Core::Model::Activity {
struct LocalActivityData;
}

class CommonActivityViewMgr {
public:
    using ActivityType = Core::Model::Activity::ActivityType;
    static constexpr const char* ActivitiesDialogDisplayRecordKey = "ActivitiesDialogDisplayRecordKey";

    static void TyrShowActivityDialogByType(ActivityType type, ActivityDialogType kind, std::shared_ptr<DialogContext> context,
                                            DialogShowOption option);
    // Opens the dialog class by name unless one of that class is showing.
    static void ShowDialog(const std::string& dialogClass, std::shared_ptr<DialogContext> context, DialogShowOption option);
    static bool IsDialogShowing(std::string_view dialogClass);
    static void TryShowActivityRankDialog(const std::string& actId, int64_t endTime, ActivityType type,
                                          std::shared_ptr<Core::Model::Activity::LocalActivityData> data,
                                          std::function<void()> onClose);
    // Whether the dialog was shown for the activity in the period ending at endTime; an activity
    // entry of an earlier period starts over (other activities keep theirs).
    static bool IsDisplayed(const std::string& actId, const std::string& dialogName, int64_t endTime);
    static void UpdateDisplayedState(const std::string& actId, const std::string& dialogName, bool shown);
    static void ReSetActivitiesDialogDisplayRecord(int64_t endTime);
    static void SaveActivitiesDialogDisplayRecord();
    static void CreateCommonActivityViewMgr();

    static ActivitiesDialogDisplayRecord& Record();
    // Forgets the record in memory: the next use reads it from storage again (a restart).
    static void Unload();
};

struct DynamicOutputAnimInfo {
    std::function<void()> Action;
};

class ActivityOutputAnim {
public:
    virtual ~ActivityOutputAnim() = default;
    virtual void AddAnim(std::function<void()> action);
    void ExecuteFirst();
    void ExecuteAll();
    void ClearAll();
    size_t Count() const { return animQueue.size(); }

protected:
    std::deque<DynamicOutputAnimInfo> animQueue;
};

class ActivityOutputAnimImmediate : public ActivityOutputAnim {
public:
    void AddAnim(std::function<void()> action) override;
};

class ActivityOutputAnimUtil {
public:
    static bool TryGetAnim(Core::Model::Activity::ActivityType type, ActivityOutputAnim*& anim);
    // Queues a DynamicOutputChange for each gained resource that scores a known activity.
    static void OnResourceOutput(const std::vector<std::pair<int32_t, int64_t>>& gained);
};
