#pragma once
// Lookups into the two activity tables and the expansion of reward rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Activity.h"

class ActivityConfigHandler {
public:
    using ActivityCfgBundle = Core::Model::Activity::ActivityCfgBundle;
    using ActivityDetailCfgBundle = Core::Model::Activity::ActivityDetailCfgBundle;
    using ActivityConfig = Core::Model::Activity::ActivityConfig;
    using RangeReward = Core::Model::Activity::RangeReward;
    using RangeList = std::vector<std::shared_ptr<RangeReward>>;

    static constexpr const char* kActivityModel = "common_activity_config";
    static constexpr const char* kDetailModel = "activity_detail_config";

    // The tables set below, else the game's configuration tables (`GameData::Config()`), an
    // empty bundle while a table is absent.
    static const std::shared_ptr<ActivityCfgBundle>& Cfg();
    static const std::shared_ptr<ActivityDetailCfgBundle>& CfgDetail();
    // Sets tables that hold over the game's configuration (a test's fixture); null: the game's.
    static void SetTables(std::shared_ptr<ActivityCfgBundle> cfg, std::shared_ptr<ActivityDetailCfgBundle> detail);

    static bool TryGetConfigById(std::string_view actId, std::shared_ptr<ActivityConfig>& config);
    static int32_t GetResType(std::string_view actId);
    static int32_t GetActivityTypeByGuideType(int32_t activityType);
    static RangeList GetTaskRwdList(std::string_view actId, int32_t taskId);
    static RangeList ParseRwdRule(const Core::Model::Activity::RwdRuleCfg& rule);
    static RangeList ParseRangeReward(const Core::Model::Activity::RwdRuleCfg& rule);
    static std::vector<public_::Item> GetActRewardByActId(std::string_view actId, int32_t rank);
    static bool TryGetTaskDetail(std::string_view actId, int32_t taskId,
                                 std::shared_ptr<Core::Model::Activity::TaskDetailConfig>& detail);
    static int32_t GetSingleTaskMaxRwdProgress(const Core::Model::Activity::SingleTaskConfig& task);
    static int32_t GetCanClaimStage(const Core::Model::Activity::SingleTaskConfig& task,
                                    const Core::Model::Activity::LocalActivityTaskData& data);
    static bool CheckSingleTaskClaimed(const Core::Model::Activity::SingleTaskConfig& task,
                                       const Core::Model::Activity::LocalActivityTaskData& data);

    // v >= start and (v < end or end is -1).
    static bool InRange(int64_t v, int64_t start, int64_t end) { return v >= start && (v < end || end == -1); }
};
