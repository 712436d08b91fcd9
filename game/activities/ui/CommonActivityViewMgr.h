#pragma once
// Opening the configured dialog of an activity type and the once-per-period rank dialog.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/activities/ui/ActivityViewData.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ActivityOutputAnim.h"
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

