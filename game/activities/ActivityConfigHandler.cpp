/*
 * Looks up activity configuration by id and turns reward rules into lists of reward stages.
 * Lookups by id go through Cfg() or CfgDetail(), which prefer the bundle given to SetTables and
 * otherwise take the one GameData::Config() holds at that moment. A missing entry comes back as
 * false, null, 0 or an empty list. The last functions consult no table: they compare a task's
 * stages with the progress and claim stage of the record passed in.
 */
#include "game/activities/ActivityConfigHandler.h"

#include <limits>

#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"

using namespace Core::Model::Activity;

namespace {
// Returned by reference so that SetTables can assign through it; null means that no table is set
// and Cfg() falls through to the game's own.
std::shared_ptr<ActivityCfgBundle>& KeptCfg() {
    static std::shared_ptr<ActivityCfgBundle> cfg;
    return cfg;
}
std::shared_ptr<ActivityDetailCfgBundle>& KeptDetail() {
    static std::shared_ptr<ActivityDetailCfgBundle> detail;
    return detail;
}
}  // namespace

namespace {
// The table of the game's configuration (its derived maps made by the loader's after-read hooks),
// an empty one while absent.
template <class Bundle>
const std::shared_ptr<Bundle>& Current(std::shared_ptr<Bundle> loaded) {
    // Each Bundle type gets its own pair of statics, so the two tables never replace each other.
    // The reference returned stays valid, but the next call may put another bundle behind it; copy
    // the shared_ptr to hold on to one.
    static const auto empty = std::make_shared<Bundle>();
    static std::shared_ptr<Bundle> current;
    current = loaded ? std::move(loaded) : empty;
    return current;
}
}  // namespace

// A table set here (a test's fixture) holds until the Player ends; else the game's configuration
// tables, so a configuration update or a new login is followed.
const std::shared_ptr<ActivityCfgBundle>& ActivityConfigHandler::Cfg() {
    if (const auto& given = KeptCfg()) return given;
    return Current(GameData::Config().activity());
}

const std::shared_ptr<ActivityDetailCfgBundle>& ActivityConfigHandler::CfgDetail() {
    if (const auto& given = KeptDetail()) return given;
    return Current(GameData::Config().activityDetail());
}

void ActivityConfigHandler::SetTables(std::shared_ptr<ActivityCfgBundle> cfg, std::shared_ptr<ActivityDetailCfgBundle> detail) {
    KeptCfg() = std::move(cfg);
    KeptDetail() = std::move(detail);
}

// An entry that holds a null pointer counts as missing, so config is non-null exactly when this
// returns true.
bool ActivityConfigHandler::TryGetConfigById(std::string_view actId, std::shared_ptr<ActivityConfig>& config) {
    const auto* found = Cfg()->activityIdMap.Find(std::string(actId));
    config = found ? *found : nullptr;
    return config != nullptr;
}

int32_t ActivityConfigHandler::GetResType(std::string_view actId) {
    const auto* found = CfgDetail()->scoringResource.Find(std::string(actId));
    return found ? *found : 0;
}

// Shifts 2..6 to 10..14, for example 3 to 11; anything else gives 0.
int32_t ActivityConfigHandler::GetActivityTypeByGuideType(int32_t activityType) {
    return activityType >= 2 && activityType <= 6 ? activityType + 8 : 0;
}

ActivityConfigHandler::RangeList ActivityConfigHandler::GetTaskRwdList(std::string_view actId, int32_t taskId) {
    std::shared_ptr<ActivityConfig> config;
    if (!TryGetConfigById(actId, config) || !config->taskInfo) return {};
    const auto* task = config->taskInfo->allTaskMap.Find(taskId);
    if (!task || !*task) return {};
    // Rule id 0 means that the task lists its stages itself. With another id the rule decides
    // alone: if it is missing, the result is empty and the task's own stages are not used.
    if ((*task)->rwdRuleId == 0) return (*task)->stageRwd;
    const auto* rule = config->taskInfo->allRwdRuleMap.Find((*task)->rwdRuleId);
    if (!rule || !*rule) return {};
    return ParseRwdRule(**rule);
}

ActivityConfigHandler::RangeList ActivityConfigHandler::ParseRwdRule(const RwdRuleCfg& rule) {
    if (rule.ruleType == RwdRuleType::RangeStepRule) return ParseRangeReward(rule);
    return {};
}

// Thresholds start + i*interval + i*(i+1)*offset/2, computed wide: a threshold that no longer fits
// 32 bits ends its run like one outside the run's range.
ActivityConfigHandler::RangeList ActivityConfigHandler::ParseRangeReward(const RwdRuleCfg& rule) {
    RangeList list;
    for (const auto& run : rule.rangeStepRwdRuleList) {
        // Also keeps the modulo by the template count below from dividing by zero.
        if (!run || run->rwdTemplate.empty()) continue;  // every i would be skipped
        const auto templates = static_cast<int64_t>(run->rwdTemplate.size());
        for (int64_t i = 0; i < run->itemCnt; ++i) {
            // With startScore 100, interval 50 and offset 10 the thresholds are 100, 160 and 230:
            // each gap is 10 wider than the one before. One of i and i+1 is even, so the halving
            // is exact.
            const __int128 wide = static_cast<__int128>(run->startScore) + static_cast<__int128>(i) * run->rwdInterval +
                                  static_cast<__int128>(i) * (i + 1) * run->offset / 2;
            if (wide > std::numeric_limits<int32_t>::max() || wide < std::numeric_limits<int32_t>::min()) break;
            const auto t = static_cast<int32_t>(wide);
            // Ends this run only; the next run still adds its stages to the same list.
            if (!InRange(t, run->start, run->end)) break;
            auto stage = std::make_shared<RangeReward>();
            stage->start = t;
            stage->prog = t;
            // Counted over the whole list, so the 1-based numbering continues from one run into
            // the next.
            stage->claimStage = static_cast<int32_t>(list.size()) + 1;
            // Templates repeat in turn: with three of them, i = 4 takes index 1.
            const auto& tpl = run->rwdTemplate[static_cast<size_t>(i % templates)];
            stage->rewards = tpl ? tpl->rewards : std::vector<public_::Item>{};
            list.push_back(std::move(stage));
        }
    }
    // Done after all runs, because a stage ends where the next one starts, even if that belongs to
    // another run. 100, 160, 230 become 100..159, 160..229 and an open last stage, marked by -1.
    for (size_t i = 0; i < list.size(); ++i) list[i]->end = i + 1 < list.size() ? list[i + 1]->start : -1;
    return list;
}

std::vector<public_::Item> ActivityConfigHandler::GetActRewardByActId(std::string_view actId, int32_t rank) {
    std::shared_ptr<ActivityConfig> config;
    if (!TryGetConfigById(actId, config) || !config->roomInfo || !config->roomInfo->rankRwds) return {};
    for (const auto& range : *config->roomInfo->rankRwds) {
        // The end is exclusive, so a range from 1 to 4 covers ranks 1, 2 and 3; the first range
        // that matches wins.
        if (range && InRange(rank, range->start, range->end)) {
            return range->rewards ? *range->rewards : std::vector<public_::Item>{};
        }
    }
    return {};
}

bool ActivityConfigHandler::TryGetTaskDetail(std::string_view actId, int32_t taskId, std::shared_ptr<TaskDetailConfig>& detail) {
    detail = nullptr;
    const auto* tasks = CfgDetail()->taskDescMap.Find(std::string(actId));
    if (!tasks) return false;
    const auto* found = tasks->Find(taskId);
    if (!found || !*found) return false;
    detail = *found;
    return true;
}

int32_t ActivityConfigHandler::GetSingleTaskMaxRwdProgress(const SingleTaskConfig& task) {
    int32_t best = 0;
    bool any = false;
    for (const auto& stage : task.stageRwd) {
        if (!stage) continue;
        // The flag lets the first stage set the value even when it is below 0.
        if (!any || stage->prog > best) best = stage->prog;
        any = true;
    }
    return any ? best : 0;
}

// Gives the 1-based position of the last stage whose threshold is reached, or 0. Thresholds 10,
// 20, 30 with progress 25 give 2. What has been claimed already plays no part.
int32_t ActivityConfigHandler::GetCanClaimStage(const SingleTaskConfig& task, const LocalActivityTaskData& data) {
    int32_t position = 0;
    for (size_t i = 0; i < task.stageRwd.size(); ++i) {
        if (task.stageRwd[i] && task.stageRwd[i]->prog <= data.CurProg.Value()) position = static_cast<int32_t>(i) + 1;
    }
    return position;
}

bool ActivityConfigHandler::CheckSingleTaskClaimed(const SingleTaskConfig& task, const LocalActivityTaskData& data) {
    const int64_t claimed = data.ClaimStage.Value();
    // The test for 0 keeps a task without stages from counting as claimed.
    return claimed != 0 && claimed >= static_cast<int64_t>(task.stageRwd.size());
}
