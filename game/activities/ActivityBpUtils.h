#pragma once
// Battle passes: levels and in-level progress from the stage thresholds, the view models the
// pass views show, the claimable count of the red dot, the claim request and the dialog names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Activity.h"

enum class BpBuyState : int32_t { NoBuy = 0, AlreadyBuy = 1 };
enum class BpRewardTrack : int32_t { Normal = 1, Advance = 2 };

struct BpRewardViewModel {
    response::StageInfo StageInfo;
    bool ShowLock = false;
    bool Unlock = false;
    BpRewardTrack BpType = BpRewardTrack::Normal;
    std::string ActId;
};

struct BpTierModel {
    std::string ActId;
    int32_t Lv = 0;
    bool IsInAnim = false;
    std::shared_ptr<BpRewardViewModel> Normal;
    std::shared_ptr<BpRewardViewModel> Advance;
    int64_t start = 0;
    int64_t end = 0;

    bool InRange(int64_t v) const { return v >= start && (v < end || end == -1); }
};

struct BpViewModel {
    std::string ActId;
    int32_t Sid = 0;
    int64_t EndTime = 0;
    int32_t Lv = 0;
    int64_t LvProg = 0;
    int64_t MaxLvProg = 0;
    int32_t PaidState = 0;
    int32_t ExtraCnt = 0;
    int32_t ExtPreProg = 0;
    std::vector<public_::Item> ExItems;
    std::vector<std::shared_ptr<BpTierModel>> TierModels;

    bool AdvanceRewardActivated() const { return PaidState == 1; }
};

class ActivityBpUtils {
public:
    using LocalPayTaskData = Core::Model::Activity::LocalPayTaskData;
    using TierList = std::vector<std::shared_ptr<BpTierModel>>;

    static std::shared_ptr<LocalPayTaskData> GetLocalPayTaskData(std::string_view actId);
    static std::shared_ptr<LocalPayTaskData> GetLocalPayTaskDataByType(int32_t activityType);
    static std::shared_ptr<Core::Model::Activity::LocalActivityBasicData> GetBasicData(std::string_view actId);
    static int32_t GetActivityTypeById(std::string_view actId);
    static int32_t GetPayGoodsId(std::string_view actId);
    static bool IsBuy(std::string_view actId);
    // Past the last free threshold (strictly); a pass without free stages is never at its maximum.
    static bool IsReachMax(std::string_view actId);
    static int32_t GetBpLevel(std::string_view actId);
    // (progress inside the level, span of the level) for an amount of experience.
    static std::pair<int64_t, int64_t> GetLevelInfo(std::string_view actId, int64_t exp);

    static std::shared_ptr<BpViewModel> CreateViewModel(std::string_view actId);
    // One tier per level where both tracks have a stage.
    static TierList CreateTireModel(std::string_view actId, const LocalPayTaskData& data);
    static std::shared_ptr<BpRewardViewModel> CreateRewardModel(std::string_view actId, const response::StageInfo& stage,
                                                                bool showLock, bool unlock, BpRewardTrack track);
    // Copies the rewards of the tiers both lists have.
    static void CopyTierModels(const TierList& source, TierList& target);
    static void CopyReward(const BpRewardViewModel& source, BpRewardViewModel& target);

    static int32_t GetCanClaimCount(int32_t activityType);
    static void SetRedDotStatus(int32_t activityType);
    static std::string GetRedDotKey(int32_t activityType);

    static void ArenaBpClaimReq(std::string_view actId, int32_t claimPid, BpRewardTrack track, int32_t claimStage);
    // Claims the pass's first reward the records show as CanClaim (lowest tier first, the free
    // track before the paid one) as a tap on its cell does; gives the tier (1-based) and track
    // claimed, or nothing when no reward can be claimed.
    static std::optional<std::pair<int32_t, BpRewardTrack>> ClaimFirstClaimable(std::string_view actId);

    static int32_t GetDisplayedLv(std::string_view actId);
    static void SetDisplayedLv(std::string_view actId, int32_t lv);
    static int64_t GetDisplayedLvProExp(std::string_view actId);
    static void SetDisplayedLvProExp(std::string_view actId, int64_t exp);
    static int64_t GetTempGetExp(std::string_view actId);
    static void SetTempGetExp(std::string_view actId, int64_t exp);

    static std::string GetBpDialogNameByActId(std::string_view actId);
    static std::string GetPrivilegesDialogNameByActId(std::string_view actId);
    static std::string GetPayDialogNameByActId(std::string_view actId);
    static std::string GetGuideDialogNameByActId(std::string_view actId);
    static std::string GetGuideDialogNameByType(int32_t activityType);
};
