/*
 * Opens the clan order view on a temporary game object, claims the highest stage that is reached
 * but not yet claimed, and runs frames until the claimed progress catches up, a refusal arrives or
 * time runs out. One Report is filled along the way and handed back from each return, so the early
 * exits also carry an `error` text. Each return destroys the temporary object first, and the
 * chests are read from the view before that happens.
 */
#include "sandbox/game/ClanOrderRoad.h"

#include <chrono>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/GameMessageRouter.h"
#include "game/clanorder/ui/ClanOrderMainView.h"
#include "game/clanorder/ui/ClanOrderRewardAdapter.h"
#include "game/kit/ui/SpineAnimController.h"
#include "model/Activity.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {

namespace {
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}
std::vector<std::string> Chests(const ClanOrderMainView& view) {
    std::vector<std::string> out;
    auto* adapter = view.rewardAdapter.Get();
    if (!adapter) return out;
    for (ClanOrderMainRewardItem* cell : adapter->VisibleCells()) {
        auto* spine = cell->spineAnimController.Get();
        // A cell with no graphic or no clip on track 0 still gets an entry, with "-" as its clip,
        // so the list keeps one entry per visible cell.
        auto* entry = spine && spine->skeletonGraphic ? spine->skeletonGraphic->Current(0) : nullptr;
        out.push_back(std::to_string(cell->Data.Stage.prog()) + " " + (entry ? entry->animation : std::string("-")));
    }
    return out;
}
}  // namespace

ClanOrderRoad::ClanOrderRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

void ClanOrderRoad::Print(const std::string& line) const {
    // `print_` may be empty and the lines are then dropped; `frame_` is called without such a
    // check, so it has to be set.
    if (print_) print_(line);
}

ClanOrderRoad::Report ClanOrderRoad::ClaimReached(double seconds) {
    Report report;
    report.coinsBefore = ItemStorageAccess::GetCount(kCoinKey);
    engine::GameObject* root = engine::GameObject::Create("ClanOrderRoad");
    ClanOrderMainView* view = ClanOrderMainView::Build(*root);
    view->Init();
    view->OnSelect();
    frame_();
    const auto& track = view->Track();
    if (track.IsEmpty()) {
        report.error = "no order activity or task";
        Print("clan order: " + report.error + ", nothing sent");
        engine::DestroyImmediate(root);
        return report;
    }
    report.progress = track.Task()->CurProg.Value();
    report.claimedBefore = view->ClaimedProgress();
    std::vector<std::string> stages;
    for (const auto& entry : track.Entries()) {
        stages.push_back(std::to_string(entry.Stage.prog()));
        // The last match wins, which is the highest stage when the entries ascend. With progress
        // 250, claimed 0 and stages 100, 200, 300, `tapped` becomes 100, then 200, and 300 is out
        // of reach.
        if (entry.Stage.prog() <= report.progress && entry.Stage.prog() > report.claimedBefore) report.tapped = entry.Stage.prog();
    }
    std::string head = "clan order: progress " + std::to_string(report.progress) + ", claimed " +
                       std::to_string(report.claimedBefore) + ", stages [" + Join(stages) + "]";
    if (report.tapped == 0) {
        report.error = "nothing to claim";
        Print(head + ", nothing to claim");
        engine::DestroyImmediate(root);
        return report;
    }
    Print(head);
    Print("tap: chest " + std::to_string(report.tapped));
    int32_t refused = 0;
    auto& router = GameMessageRouter::Instance();
    // Subscribed before the claim goes out, so a quick refusal is not missed. Code 1 means
    // success; another nonzero code ends the wait below. The handler writes to the local
    // `refused`, so it must be unsubscribed before this method returns. A `sub` of 0 means there
    // is no subscription to remove.
    const uint64_t sub = router.Initialized() ? router.Subscribe("game.activity.claim", [&](const ws_proto::GeneralMsgData& m) {
        if (m.errcode() != 1) refused = m.errcode();
    })
                                              : 0;
    report.asked = view->ClaimUpTo(report.tapped);
    Print("request: activity.claim {claimType 1, taskClaim{taskId " + std::to_string(track.Task()->TaskId.Value()) +
          ", taskStage " + std::to_string(report.asked) + "}}");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (view->ClaimedProgress() < report.tapped && refused == 0 && std::chrono::steady_clock::now() < deadline) frame_();
    // These frames run after every outcome, before the claimed progress and the chest clips are
    // read. The subscription is still active, so a refusal arriving here is recorded too.
    for (int i = 0; i < 5; ++i) frame_();
    if (sub) router.Unsubscribe("game.activity.claim", sub);
    report.claimedAfter = view->ClaimedProgress();
    // Success is judged by the view's claimed progress and not by the reply's code.
    report.ok = report.claimedAfter >= report.tapped;
    if (report.ok) {
        Print("reply: claimed up to " + std::to_string(report.claimedAfter));
    } else {
        report.error = refused ? "refused, error " + std::to_string(refused) : "no answer";
        Print("reply: " + report.error);
    }
    report.chests = Chests(*view);
    Print("chests: " + Join(report.chests));
    report.coinsAfter = ItemStorageAccess::GetCount(kCoinKey);
    const int64_t delta = report.coinsAfter - report.coinsBefore;
    // std::to_string writes the minus sign itself, so only the plus is added: a delta of 0 prints
    // "(+0)", one of -30 prints "(-30)".
    Print("bag: coins " + std::to_string(report.coinsAfter) + " (" + (delta >= 0 ? "+" : "") + std::to_string(delta) + ")");
    engine::DestroyImmediate(root);
    return report;
}

std::string ClanOrderRoad::Format(const Report& r) {
    return "clan order " + std::to_string(r.progress) + ", claimed " + std::to_string(r.claimedBefore) + " -> " +
           std::to_string(r.claimedAfter) + (r.ok ? "" : " (" + r.error + ")");
}

}  // namespace sandbox
