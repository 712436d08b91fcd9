/*
 * Answers questions about a battle pass from the activity records and builds the view models its
 * dialogs draw. Lookups go from an activity id or type to the record's shared pay data, which
 * holds a free and a paid track of stages with progress thresholds. Level, progress and unlock
 * state are worked out from those thresholds on each call and not stored. Claims go out as
 * requests and leave the local stage statuses untouched.
 */
#include "game/activities/ActivityBpUtils.h"

#include <algorithm>

#include "game/app/RedDotService.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/activities/ActivityRecords.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

using namespace Core::Model::Activity;

namespace {
// Relies on the stages being in ascending order, so that the last threshold is the highest; a
// track without stages gives 0.
int64_t LastProg(const response::PaymentTypeDetail& d) { return d.stageinfo().empty() ? 0 : d.stageinfo(d.stageinfo_size() - 1).prog(); }
}  // namespace

// Hands out the record's own data, not a copy, so a write through the pointer is seen by later
// lookups. Null when the activity is unknown or has no pay data.
std::shared_ptr<LocalPayTaskData> ActivityBpUtils::GetLocalPayTaskData(std::string_view actId) {
    auto record = ActivityRecords::ById(actId);
    return record ? record->PayTaskData : nullptr;
}

std::shared_ptr<LocalPayTaskData> ActivityBpUtils::GetLocalPayTaskDataByType(int32_t activityType) {
    auto record = ActivityRecords::ByTemplate(activityType);
    return record ? record->PayTaskData : nullptr;
}

std::shared_ptr<LocalActivityBasicData> ActivityBpUtils::GetBasicData(std::string_view actId) {
    auto record = ActivityRecords::ById(actId);
    return record ? record->BasicData : nullptr;
}

// 0 stands for an unknown activity, and the dialog names below are then built with that 0.
int32_t ActivityBpUtils::GetActivityTypeById(std::string_view actId) {
    auto basic = GetBasicData(actId);
    return basic ? basic->TemplateType : 0;
}

int32_t ActivityBpUtils::GetPayGoodsId(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    return pay ? pay->payGoodId : 0;
}

bool ActivityBpUtils::IsBuy(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    return pay && pay->payState.Value() == 1;
}

// True once progress has gone past the last free threshold; an activity without stages never
// counts as at its maximum.
bool ActivityBpUtils::IsReachMax(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    if (!pay || pay->freeDetail.stageinfo().empty()) return false;
    return LastProg(pay->freeDetail) < pay->curProg.Value();
}

// The zero-based index of the first free stage whose threshold lies above the progress. With
// thresholds 100, 250 and 400, progress 160 gives 1, progress 100 also gives 1, and 500 stays at
// the last index, 2. Missing pay data gives 0, while an empty track gives -1.
int32_t ActivityBpUtils::GetBpLevel(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    if (!pay) return 0;
    const auto& stages = pay->freeDetail.stageinfo();
    const int n = stages.size();
    if (n == 0) return -1;
    const int64_t exp = pay->curProg.Value();
    for (int i = 0; i < n; ++i)
        if (stages.Get(i).prog() > exp) return i;
    return n - 1;
}

// Returns the progress inside the current tier and that tier's length. With paid thresholds 100
// and 250, experience 160 lies in the second tier and gives {60, 150}. The ranges come from the
// paid track but GetBpLevel uses the free one, so the level and the bar agree only while both
// tracks share their thresholds.
std::pair<int64_t, int64_t> ActivityBpUtils::GetLevelInfo(std::string_view actId, int64_t exp) {
    auto pay = GetLocalPayTaskData(actId);
    if (!pay) return {0, 0};
    // The tiers' ranges straight from the thresholds (as CreateTireModel sets them).
    const auto& paid = pay->paidDetail.stageinfo();
    const int count = std::min(paid.size(), pay->freeDetail.stageinfo().size());
    for (int i = 0; i < count; ++i) {
        BpTierModel tier;
        tier.start = i == 0 ? 0 : paid.Get(i - 1).prog();
        tier.end = paid.Get(i).prog();
        if (tier.InRange(exp)) return {std::max<int64_t>(0, exp - tier.start), tier.end - tier.start};
    }
    // Past the last tier the extra reward repeats every p points: with a last threshold of 250 and
    // p = 50, experience 370 gives 120 % 50 = 20, so {20, 50}. The values 0 and -1 are handled
    // first, which also keeps the modulo from dividing by zero.
    const int64_t p = pay->paidDetail.extpreprog();
    const int64_t e = count == 0 ? 0 : paid.Get(count - 1).prog();
    if (p == 0) return {exp - e, 0};
    if (p == -1) return {0, -1};
    return {(exp - e) % p, p};
}

// Takes a snapshot: later changes to the record do not reach the model, so it has to be built
// again to show them. Null unless the record has both pay and basic data.
std::shared_ptr<BpViewModel> ActivityBpUtils::CreateViewModel(std::string_view actId) {
    auto record = ActivityRecords::ById(actId);
    if (!record || !record->PayTaskData || !record->BasicData) return nullptr;
    const auto& pay = *record->PayTaskData;
    auto model = std::make_shared<BpViewModel>();
    model->ActId = std::string(actId);
    model->Sid = record->BasicData->Pid.Value();
    model->EndTime = record->BasicData->EndTs.Value();
    model->Lv = GetBpLevel(actId);
    const auto [prog, span] = GetLevelInfo(actId, pay.curProg.Value());
    model->LvProg = prog;
    model->MaxLvProg = span;
    model->PaidState = pay.payState.Value();
    model->ExItems.assign(pay.paidDetail.extrewards().begin(), pay.paidDetail.extrewards().end());
    model->ExtraCnt = pay.paidDetail.extclaimablecnt();
    model->ExtPreProg = pay.paidDetail.extpreprog();
    model->TierModels = CreateTireModel(actId, pay);
    return model;
}

// The level is looked up through actId while the stages come from data, so both must belong to the
// same activity.
ActivityBpUtils::TierList ActivityBpUtils::CreateTireModel(std::string_view actId, const LocalPayTaskData& data) {
    const int32_t level = GetBpLevel(actId);
    const bool bought = data.payState.Value() != 0;
    // The current level is still being filled, so the tiers unlocked are those before it. With
    // thresholds 100, 250 and 400, progress 160 gives level 1 and unlocks tier 0 alone. At 500 the
    // level is held at 2 and IsReachMax is true, so the last tier unlocks too.
    const int32_t reached = IsReachMax(actId) ? level : std::max(0, level - 1);
    const auto& paid = data.paidDetail.stageinfo();
    const auto& free = data.freeDetail.stageinfo();
    // The shorter track sets the number of tiers, which keeps the index valid in both.
    const int count = std::min(paid.size(), free.size());
    TierList tiers;
    tiers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto tier = std::make_shared<BpTierModel>();
        tier->ActId = std::string(actId);
        tier->Lv = i;
        // Each tier starts where the one before it ends, so the ranges leave no gaps.
        tier->start = i == 0 ? 0 : paid.Get(i - 1).prog();
        tier->end = paid.Get(i).prog();
        const bool unlock = reached >= i;
        tier->Normal = CreateRewardModel(actId, free.Get(i), !bought, unlock, BpRewardTrack::Normal);
        tier->Advance = CreateRewardModel(actId, paid.Get(i), !bought, unlock, BpRewardTrack::Advance);
        tiers.push_back(std::move(tier));
    }
    return tiers;
}

std::shared_ptr<BpRewardViewModel> ActivityBpUtils::CreateRewardModel(std::string_view actId, const response::StageInfo& stage,
                                                                      bool showLock, bool unlock, BpRewardTrack track) {
    auto model = std::make_shared<BpRewardViewModel>();
    model->StageInfo = stage;
    model->BpType = track;
    model->Unlock = unlock;
    model->ActId = std::string(actId);
    // The caller passes the same lock flag for both tracks; it is kept for the paid one alone, as
    // free rewards need no purchase.
    model->ShowLock = showLock && track == BpRewardTrack::Advance;
    return model;
}

// Updates the target's reward models in place, so views that hold them keep their pointers. Tiers
// beyond the shorter list and null rewards are skipped, and the tiers' level and range are not
// copied.
void ActivityBpUtils::CopyTierModels(const TierList& source, TierList& target) {
    const size_t count = std::min(source.size(), target.size());
    for (size_t i = 0; i < count; ++i) {
        if (!source[i] || !target[i]) continue;
        if (source[i]->Advance && target[i]->Advance) CopyReward(*source[i]->Advance, *target[i]->Advance);
        if (source[i]->Normal && target[i]->Normal) CopyReward(*source[i]->Normal, *target[i]->Normal);
    }
}

void ActivityBpUtils::CopyReward(const BpRewardViewModel& source, BpRewardViewModel& target) {
    target.StageInfo = source.StageInfo;
    target.ShowLock = source.ShowLock;
    target.Unlock = source.Unlock;
    target.BpType = source.BpType;
    target.ActId = source.ActId;
}

// The extra reward adds one however many are waiting. With 3 extra rewards, 2 claimable paid
// stages and 1 free one, the count is 1 + 2 + 1 = 4.
int32_t ActivityBpUtils::GetCanClaimCount(int32_t activityType) {
    auto pay = GetLocalPayTaskDataByType(activityType);
    if (!pay) return 0;
    int32_t count = pay->paidDetail.extclaimablecnt() > 0 ? 1 : 0;
    const auto canClaim = static_cast<int32_t>(RewardClaimState::CanClaim);
    for (const auto& s : pay->paidDetail.stageinfo()) count += s.status() == canClaim;
    for (const auto& s : pay->freeDetail.stageinfo()) count += s.status() == canClaim;
    return count;
}

void ActivityBpUtils::SetRedDotStatus(int32_t activityType) {
    RedDotService::Instance().SetCount(GetRedDotKey(activityType), GetCanClaimCount(activityType), false);
}

std::string ActivityBpUtils::GetRedDotKey(int32_t activityType) {
    if (activityType == static_cast<int32_t>(ActivityType::ActivityLandBp)) return RedDotPaths::ActivityLandPass;
    if (activityType == static_cast<int32_t>(ActivityType::ArenaBp)) return RedDotPaths::ArenaPass;
    return {};
}

void ActivityBpUtils::ArenaBpClaimReq(std::string_view actId, int32_t claimPid, BpRewardTrack track, int32_t claimStage) {
    request::ActivityClaimParamReq req;
    req.set_claimtype(public_::Claim_PayTask);
    req.set_actid(std::string(actId));
    req.set_pid(claimPid);
    auto* claim = req.mutable_paytaskclaim();
    // The track is cast by number, so the values of BpRewardTrack must match those of
    // PayTaskRewardType.
    claim->set_payrwdtype(static_cast<public_::PayTaskRewardType>(track));
    claim->set_claimstage(claimStage);
    ActivityMsgHandler::Send(protocol::MakeEventRequest("activity.claim", req));
}

// Sends at most one claim per call: the lowest tier wins, and within a tier the free track goes
// before the paid one. If the first tier's free reward is taken and its paid one can be claimed,
// the result is {1, Advance}. Nothing is returned when no stage is claimable or the activity's
// data is missing.
std::optional<std::pair<int32_t, BpRewardTrack>> ActivityBpUtils::ClaimFirstClaimable(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    auto basic = GetBasicData(actId);
    if (!pay || !basic) return std::nullopt;
    const auto canClaim = static_cast<int32_t>(RewardClaimState::CanClaim);
    // The longer track sets the bound so that its last stages are reached; the size test in the
    // loop skips the shorter track there.
    const int tiers = std::max(pay->freeDetail.stageinfo_size(), pay->paidDetail.stageinfo_size());
    for (int i = 0; i < tiers; ++i) {
        for (auto track : {BpRewardTrack::Normal, BpRewardTrack::Advance}) {
            const auto& detail = track == BpRewardTrack::Normal ? pay->freeDetail : pay->paidDetail;
            if (i >= detail.stageinfo_size() || detail.stageinfo(i).status() != canClaim) continue;
            // Stages are counted from 1 in the request, while the index here and the Lv of a tier
            // model start at 0.
            ArenaBpClaimReq(actId, basic->Pid.Value(), track, i + 1);
            return std::pair{i + 1, track};
        }
    }
    return std::nullopt;
}

// The displayed level, displayed progress and temporary experience live in the shared pay data, so
// different dialogs see the same values. For an unknown activity the getters give 0 and the
// setters do nothing.
int32_t ActivityBpUtils::GetDisplayedLv(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    return pay ? pay->DisplayedLv : 0;
}
void ActivityBpUtils::SetDisplayedLv(std::string_view actId, int32_t lv) {
    if (auto pay = GetLocalPayTaskData(actId)) pay->DisplayedLv = lv;
}
int64_t ActivityBpUtils::GetDisplayedLvProExp(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    return pay ? pay->DisplayedLvProExp : 0;
}
void ActivityBpUtils::SetDisplayedLvProExp(std::string_view actId, int64_t exp) {
    if (auto pay = GetLocalPayTaskData(actId)) pay->DisplayedLvProExp = exp;
}
int64_t ActivityBpUtils::GetTempGetExp(std::string_view actId) {
    auto pay = GetLocalPayTaskData(actId);
    return pay ? pay->TempGetExp : 0;
}
void ActivityBpUtils::SetTempGetExp(std::string_view actId, int64_t exp) {
    if (auto pay = GetLocalPayTaskData(actId)) pay->TempGetExp = exp;
}

// The activity's type is the suffix, so each type can have a dialog of its own: type 7 gives
// "BattlePassDialog_7".
std::string ActivityBpUtils::GetBpDialogNameByActId(std::string_view actId) {
    return "BattlePassDialog_" + std::to_string(GetActivityTypeById(actId));
}
std::string ActivityBpUtils::GetPrivilegesDialogNameByActId(std::string_view actId) {
    return "BattlePassPrivilegesDialog_" + std::to_string(GetActivityTypeById(actId));
}
std::string ActivityBpUtils::GetPayDialogNameByActId(std::string_view actId) {
    return "BattlePassPayDialog_" + std::to_string(GetActivityTypeById(actId));
}
std::string ActivityBpUtils::GetGuideDialogNameByActId(std::string_view actId) {
    return GetGuideDialogNameByType(GetActivityTypeById(actId));
}
std::string ActivityBpUtils::GetGuideDialogNameByType(int32_t activityType) {
    return "ArenaBpGuideDialog_" + std::to_string(activityType);
}
