/*
 * Turns the order task's stages into clickable entries, claims through the claim callback and
 * queues reward popups. Load comes first, and ReloadTask follows a stage change, since entries
 * copy the stages. Replies enter the queue, and each OnRewardShown removes the front and shows the
 * next one.
 */
#include "game/clanorder/ClanOrderTrack.h"

#include "engine/core/Log.h"
#include "model/Activity.h"

namespace act = Core::Model::Activity;

// ClaimStage is 1-based: 2 with thresholds 100, 200, 300 gives 200. Zero or a number past the list
// counts as nothing claimed.
int64_t ClanOrderTrack::Claimed(const act::LocalActivityTaskData& task) {
    const int64_t n = task.ClaimStage.Value();
    if (n <= 0 || n > int64_t(task.StageInfo.size())) return 0;
    return task.StageInfo[size_t(n - 1)].prog();
}

void ClanOrderTrack::Load(std::shared_ptr<act::LocalActivityData> order, std::shared_ptr<act::LocalActivityData> memberRank,
                          std::shared_ptr<act::LocalActivityTaskData> orderTask) {
    order_ = std::move(order);
    memberRank_ = std::move(memberRank);
    task_ = order_ ? std::move(orderTask) : nullptr;
    ReloadTask();
}

void ClanOrderTrack::ReloadTask() {
    entries_.clear();
    claimedProgress_ = 0;
    if (!task_) return;
    claimedProgress_ = Claimed(*task_);
    for (size_t i = 0; i < task_->StageInfo.size(); ++i) {
        const int64_t threshold = task_->StageInfo[i].prog();
        // OnClick keeps this track's address and cells copy it, so the track must neither move nor
        // die before them.
        entries_.push_back({i + 1 == task_->StageInfo.size(), task_->StageInfo[i], [this, threshold] { ClaimUpTo(threshold); }});
    }
}

int ClanOrderTrack::ScrollIndex() const {
    int last = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Stage.status() == 2) last = int(i);
    return last > 0 ? last : 0;
}

int32_t ClanOrderTrack::ClaimUpTo(int64_t threshold) {
    if (IsEmpty()) return 0;
    const int64_t progress = task_->CurProg.Value();
    // A cell below the progress claims every reached stage still unclaimed, its own claimed or not.
    if (progress < threshold) return 0;
    const auto& stages = task_->StageInfo;
    // Searches down for the highest reached stage, which needs ascending thresholds: with 100,
    // 200, 300, progress 250 and 100 claimed, it opens 200 and sends stage 2.
    for (size_t k = stages.size(); k-- > 0;) {
        if (stages[k].prog() > progress) continue;
        if (stages[k].prog() <= claimedProgress_) return 0;
        std::vector<int64_t> opened;
        for (const auto& s : stages)
            if (s.prog() > claimedProgress_ && s.prog() <= stages[k].prog()) opened.push_back(s.prog());
        if (playOpen) playOpen(opened);
        if (claim) claim(*order_, *task_, int32_t(k + 1));
        return int32_t(k + 1);
    }
    return 0;
}

void ClanOrderTrack::OnClaimReply(const response::ActivityClaimResp& resp) {
    const bool forOrder = order_ && order_->BasicData && resp.actid() == order_->BasicData->ActId;
    const bool forRank = memberRank_ && memberRank_->BasicData && resp.actid() == memberRank_->BasicData->ActId;
    if (!forOrder && !forRank) return;
    if (forOrder) ReloadTask();
    queue_.push_back({false, forOrder ? ClanOrderRewardKind::ClanTask : ClanOrderRewardKind::ClanMemberRank, resp});
    ShowNextReward();
}

void ClanOrderTrack::OnRankSettlement(const response::ActivityClaimResp& resp) {
    queue_.push_back({false, ClanOrderRewardKind::ClanRank, resp});
    ShowNextReward();
}

// Shown stops a second popup when a reply arrives while the front one is still open.
void ClanOrderTrack::ShowNextReward() {
    if (queue_.empty() || queue_.front().Shown) return;
    queue_.front().Shown = true;
    // With no presenter the entry is dropped at once, so the queue cannot stall.
    if (present) present(queue_.front());
    else OnRewardShown();
}

void ClanOrderTrack::OnRewardShown() {
    if (queue_.empty()) return;
    queue_.pop_front();
    ShowNextReward();
}
