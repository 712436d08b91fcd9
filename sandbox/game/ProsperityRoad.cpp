/*
 * Claims the highest reached stage of the prosperity task through the client's own request path
 * and reports the outcome. ClaimReached reads the task, sends one claim, then runs frames until
 * the task's claimed stage rises, a refusal arrives or the time is up. Success is judged by the
 * client's task data, while the subscription serves only to catch an error code. Coins are read
 * before and after to show the change.
 */
#include "sandbox/game/ProsperityRoad.h"

#include <chrono>

#include "game/items/ItemStorageAccess.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/app/GameMessageRouter.h"
#include "game/activities/ActivityMsgHandler.h"
#include "model/Activity.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {

// frame is called without a check and must be callable; print may be empty.
ProsperityRoad::ProsperityRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

void ProsperityRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

ProsperityRoad::Report ProsperityRoad::ClaimReached(double seconds) {
    Report report;
    report.coinsBefore = ItemStorageAccess::GetCount(kCoinKey);
    auto [basic, task] = ProsperityLookup::GetActivityProgress();
    if (!basic || !task) {
        report.error = "no prosperity activity or task";
        Print("prosperity: " + report.error + ", nothing sent");
        return report;
    }
    report.prosperity = int32_t(task->CurProg.Value());
    report.stageBefore = task->ClaimStage.Value();
    // Stages count from 1 and the last match wins: with progress 250, ranges at 100, 200 and 300
    // and nothing claimed, asked becomes 1, then 2, and stays 2.
    for (size_t i = 0; i < task->StageInfo.size(); ++i)
        if (int64_t(i + 1) > report.stageBefore && task->CurProg.Value() >= task->StageInfo[i].prog()) report.asked = int32_t(i + 1);
    std::string head = "prosperity: " + std::to_string(report.prosperity) + ", claimed stage " + std::to_string(report.stageBefore);
    if (report.asked == 0) {
        report.error = "nothing to claim";
        Print(head + ", nothing to claim");
        return report;
    }
    Print(head + ", reached stage " + std::to_string(report.asked));
    int32_t refused = 0;
    auto& router = GameMessageRouter::Instance();
    // Subscribed before the request goes out so that an early refusal is not missed. Code 1 means
    // success; 0 in sub means there is nothing to unsubscribe.
    const uint64_t sub = router.Initialized() ? router.Subscribe("game.activity.claim", [&](const ws_proto::GeneralMsgData& m) {
        if (m.errcode() != 1) refused = m.errcode();
    })
                                              : 0;
    ActivityMsgHandler::ActivityClaimTaskReq(*basic, *task, report.asked);
    Print("request: activity.claim {claimType 1, taskClaim{taskStage " + std::to_string(report.asked) + "}}");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (task->ClaimStage.Value() < report.asked && refused == 0 && std::chrono::steady_clock::now() < deadline) frame_();
    // The granted coins come with the reply; a few frames for the bag.
    for (int i = 0; i < 5; ++i) frame_();
    // The callback writes to the local refused, so it must be removed before this method returns.
    if (sub) router.Unsubscribe("game.activity.claim", sub);
    report.stageAfter = task->ClaimStage.Value();
    report.ok = report.stageAfter >= report.asked;
    if (report.ok)
        Print("reply: claimed stage " + std::to_string(report.stageAfter));
    else {
        report.error = refused ? "refused, error " + std::to_string(refused) : "no answer";
        Print("reply: " + report.error);
    }
    report.coinsAfter = ItemStorageAccess::GetCount(kCoinKey);
    const int64_t delta = report.coinsAfter - report.coinsBefore;
    // to_string already writes the minus sign; only the plus has to be added.
    Print("bag: coins " + std::to_string(report.coinsAfter) + " (" + (delta >= 0 ? "+" : "") + std::to_string(delta) + ")");
    return report;
}

std::string ProsperityRoad::Format(const Report& r) {
    return "prosperity " + std::to_string(r.prosperity) + ", stage " + std::to_string(r.stageBefore) + " -> " +
           std::to_string(r.stageAfter) + (r.ok ? "" : " (" + r.error + ")");
}

}  // namespace sandbox
