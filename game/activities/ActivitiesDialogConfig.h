#pragma once
// Which dialogs each activity type opens (authored data), and the record of the activity dialogs
// already shown in a period.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Dictionary.h"
#include "protocol/model/activity/ActivityType.h"

enum class ActivityDialogType : int32_t {
    ActivityAwardDialog = 0,
    ActivityJoinDialog = 1,
    ActivityRankDialog = 2,
    ActivityGuideDialog = 3,
};

struct ActivityDialogConfig {
    Core::Model::Activity::ActivityType activityType = Core::Model::Activity::ActivityType::None;
    std::string activityAwardDialog;
    std::string activityJoinDialog;
    std::string activityRankDialog;
    std::string activityGuideDialog;

    const std::string& ActivityAwardDialog() const { return activityAwardDialog; }
    const std::string& ActivityJoinDialog() const { return activityJoinDialog; }
    const std::string& ActivityRankDialog() const { return activityRankDialog; }
    const std::string& ActivityGuideDialog() const { return activityGuideDialog; }
};

class ActivitiesDialogConfig {
public:
    static constexpr const char* kResourcePath = "DialogConfig/ActivitiesDialogConfig";

    std::vector<ActivityDialogConfig> allActivityConfig;
    engine::Dictionary<Core::Model::Activity::ActivityType, ActivityDialogConfig> activityConfigDict;

    // The asset from the resources folder ("<path>.json"), loaded on first use; an absent or
    // unreadable asset gives an empty one (logged).
    static ActivitiesDialogConfig& Instance();
    // Replaces the kept asset (a test's fixture); null loads it again on the next use.
    static void SetInstance(std::shared_ptr<ActivitiesDialogConfig> config);
    // The asset from JSON text: {"allActivityConfig":[{"activityType":7,"activityAwardDialog":...}]}.
    static std::shared_ptr<ActivitiesDialogConfig> FromJson(std::string_view text);

    // Cleared and refilled from the list; a second entry of one type is logged and the first stays.
    void OnEnable();
};

struct ActivityDialogDisplayRecordInfo {
    // The period end these states belong to (older records have none: the record's own applies).
    int64_t ActEndTime = 0;
    engine::Dictionary<std::string, bool> DialogsState;
};

struct ActivitiesDialogDisplayRecord {
    int64_t ActEndTime = 0;
    engine::Dictionary<std::string, ActivityDialogDisplayRecordInfo> activityDialogDisplayRecordInfos;

    std::string ToJson() const;
    // Text that is not JSON or not of this shape gives an empty record (with a warning).
    static ActivitiesDialogDisplayRecord FromJson(std::string_view text);
};
