#pragma once
// The clan order tab's logic: the stage track of the order task (one chest per stage), a click
// that claims every reached stage at once, and the reward popups of claim and settlement
// replies, one at a time in arrival order. Without an order activity or task the tab is empty
// and nothing is sent.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/game/response.pb.h"

namespace Core::Model::Activity {
struct LocalActivityData;
struct LocalActivityTaskData;
}  // namespace Core::Model::Activity

struct ClanOrderStageEntry {
    bool IsLast = false;
    response::StageInfo Stage;
    // Claims up to this stage.
    std::function<void()> OnClick;
};

enum class ClanOrderRewardKind : int32_t { ClanTask = 0, ClanMemberRank = 1, ClanRank = 2 };

struct PendingClaimReward {
    bool Shown = false;
    ClanOrderRewardKind Kind = ClanOrderRewardKind::ClanTask;
    response::ActivityClaimResp Resp;
};

class ClanOrderTrack {
public:
    static constexpr int32_t kOrderTemplate = 11;
    static constexpr int32_t kMemberRankTemplate = 10;

    // The claim request (the order activity, its task, the 1-based stage number).
    std::function<void(const Core::Model::Activity::LocalActivityData&, const Core::Model::Activity::LocalActivityTaskData&,
                       int32_t)>
        claim;
    // Opens the chests of those stage thresholds.
    std::function<void(const std::vector<int64_t>&)> playOpen;
    // Shows one reward popup; the track's OnRewardShown must be called when it closes.
    std::function<void(const PendingClaimReward&)> present;

    // `order` and `memberRank` may be absent; `orderTask` is the order task of `order` (none
    // without one).
    void Load(std::shared_ptr<Core::Model::Activity::LocalActivityData> order,
              std::shared_ptr<Core::Model::Activity::LocalActivityData> memberRank,
              std::shared_ptr<Core::Model::Activity::LocalActivityTaskData> orderTask);
    bool IsEmpty() const { return !order_ || !task_; }
    const std::vector<ClanOrderStageEntry>& Entries() const { return entries_; }
    int64_t ClaimedProgress() const { return claimedProgress_; }
    // The index to scroll to: the last claimed entry, 0 for none or the first.
    int ScrollIndex() const;
    // A cell's click: when its threshold is reached and a reached stage is unclaimed, claims up to
    // the highest reached stage. Returns the stage number sent (0: nothing).
    int32_t ClaimUpTo(int64_t threshold);
    // The stage list of the task changed: entries are rebuilt from the task's stages.
    void ReloadTask();
    const std::shared_ptr<Core::Model::Activity::LocalActivityData>& Order() const { return order_; }
    const std::shared_ptr<Core::Model::Activity::LocalActivityData>& MemberRank() const { return memberRank_; }
    const std::shared_ptr<Core::Model::Activity::LocalActivityTaskData>& Task() const { return task_; }

    // "game.activity.claim" and "game.guild.rank.settlement" replies.
    void OnClaimReply(const response::ActivityClaimResp& resp);
    void OnRankSettlement(const response::ActivityClaimResp& resp);
    void OnRewardShown();
    const std::deque<PendingClaimReward>& Queue() const { return queue_; }

private:
    void ShowNextReward();
    static int64_t Claimed(const Core::Model::Activity::LocalActivityTaskData& task);

    std::shared_ptr<Core::Model::Activity::LocalActivityData> order_, memberRank_;
    std::shared_ptr<Core::Model::Activity::LocalActivityTaskData> task_;
    std::vector<ClanOrderStageEntry> entries_;
    int64_t claimedProgress_ = 0;
    std::deque<PendingClaimReward> queue_;
};
