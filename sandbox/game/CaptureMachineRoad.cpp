/*
 * Runs one draw on the capture machine from start to end and reports it. Draw builds the scene,
 * plays the entrance, starts the machine, sends the request, then either shows the animals of the
 * reply or stops the machine empty, and tears the scene down. Callbacks set local flags, and loops
 * that call frame_ poll them until a deadline in real time.
 */
#include "sandbox/game/CaptureMachineRoad.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "model/DrawArena.h"
#include "game/gacha/CaptureGachaMachine.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/gacha/ui/CaptureGachaScene.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kRequestEvent = "claw.random.reward";

std::string Join(const std::vector<int32_t>& values) {
    std::string out;
    for (int32_t v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}
}  // namespace

CaptureMachineRoad::CaptureMachineRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

// An empty print_ is allowed and makes the run silent; frame_ has no such check and must be
// callable.
void CaptureMachineRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

// Once the scene exists, every way out goes through finish, so it is destroyed and the final count
// read on failures too. report.ok is set only after the whole show has run.
CaptureMachineRoad::Report CaptureMachineRoad::Draw(int32_t drawId, double seconds) {
    Report report;
    // Looks among the rare draws only. If the draw is not there or has no payable cost, costKey is
    // left as it was, and a key of 0 makes both counts 0.
    if (const auto* draws = ClawMachine::GetDraws(DrawType::Rare))
        for (const auto& d : *draws)
            if (d && d->drawId == drawId)
                if (const public_::Item* cost = ClawMachine::GetPayableCost(d)) report.costKey = ItemKeys::KeyOf(*cost);
    report.costBefore = report.costKey ? ItemStorageAccess::GetCount(report.costKey) : 0;
    // The templates must be registered before Instantiate can find kTemplate.
    CaptureGachaScene::RegisterTemplates();
    engine::GameObject* sceneGo = engine::Instantiate(CaptureGachaScene::kTemplate);
    auto* scene = sceneGo->GetComponent<CaptureGacha3DContent>();
    // Belongs to the scene, so it must not be used after finish.
    CaptureGachaMachine* machine = scene->gachaMachine.Get();
    // Each phase (entering, the reply, the machine's show) has `seconds` of real time.
    const auto budget = std::chrono::milliseconds(int64_t(seconds * 1000));
    auto deadline = Clock::now() + budget;
    // Returns a copy of the report, but also updates the captured one, which the last lines of
    // Draw rely on.
    auto finish = [&](const std::string& error) {
        report.error = error;
        scene->Hide();
        engine::DestroyImmediate(sceneGo);
        report.costAfter = report.costKey ? ItemStorageAccess::GetCount(report.costKey) : 0;
        return report;
    };

    scene->Show();
    bool entered = false;
    scene->PlayEnter([&] { entered = true; });
    while (!entered && Clock::now() < deadline) frame_();
    if (!entered) return finish("the machine did not enter");
    Print("capture machine: entered");

    bool answered = false;
    // Starts at the success code, so a missing reply is told by answered alone, not by this value.
    int32_t errCode = 1;
    auto& router = GameMessageRouter::Instance();
    // Subscribed before the request goes out, so an early reply is not missed. With the router not
    // initialized the id stays 0, nothing can answer, and the wait ends as "no reply".
    const uint64_t sub = router.Initialized()
                             ? router.Subscribe(CaptureGachaPanel::kResultRoute,
                                                [&](const ws_proto::GeneralMsgData& m) {
                                                    if (answered) return;  // one result per draw
                                                    answered = true;
                                                    errCode = m.errcode();
                                                    response::AnimalInfoResp resp;
                                                    // A body that does not parse leaves the models empty
                                                    // and ends as "no animals".
                                                    if (errCode != 1 || !resp.ParseFromString(m.data())) return;
                                                    for (const auto& a : resp.animalinfo()) report.models.push_back(a.modelid());
                                                })
                             : 0;
    // A refusal comes back under the request's own event.
    const uint64_t refusedSub = router.Initialized() ? router.Subscribe(kRequestEvent,
                                                                        [&](const ws_proto::GeneralMsgData& m) {
                                                                            // Code 1 on this event is not the draw's result,
                                                                            // which comes on kResultRoute, so it must not end
                                                                            // the wait.
                                                                            if (answered || m.errcode() == 1) return;
                                                                            answered = true;
                                                                            errCode = m.errcode();
                                                                        })
                                                     : 0;
    // Measured on the engine's clock, unlike the deadlines; shownAfterLever therefore includes the
    // wait for the reply.
    const double lever = engine::Time::RealtimeSinceStartup();
    machine->StartWork();
    ClawMachine::RequestRandomReward(drawId);
    Print(std::string("request: ") + kRequestEvent + " " + std::to_string(drawId));
    deadline = Clock::now() + budget;
    while (!answered && Clock::now() < deadline) frame_();
    // Both handlers refer to locals of this call, so they are removed before any later return. The
    // result handler also must not add models once they are being shown.
    if (sub) router.Unsubscribe(CaptureGachaPanel::kResultRoute, sub);
    if (refusedSub) router.Unsubscribe(kRequestEvent, refusedSub);
    deadline = Clock::now() + budget;

    bool done = false;
    // No reply, a refusal and an empty result all end here. The error code is only printed; the
    // report says "no animals" for a refusal too.
    if (!answered || errCode != 1 || report.models.empty()) {
        Print(!answered ? "reply: none" : errCode != 1 ? "reply: error " + std::to_string(errCode) : "reply: no animals");
        // The machine has been working since the lever, so it is given time to stop before the
        // scene is destroyed.
        machine->StopWithoutResult([&] { done = true; });
        while (!done && Clock::now() < deadline) frame_();
        Print("capture machine: stopped without prizes");
        return finish(!answered ? "no reply" : "no animals");
    }
    Print("reply: " + std::to_string(report.models.size()) + " animal(s) [" + Join(report.models) + "]");

    std::vector<public_::Item> items;
    // One item per animal, so a model drawn twice gives two entries of count 1.
    for (int32_t model : report.models) items.push_back(ItemKeys::MakeProtoItem(model, 1));
    machine->ShowResult(items, [&] {
        done = true;
        report.shownAfterLever = engine::Time::RealtimeSinceStartup() - lever;
    });
    // Index of the first rarity not yet copied. If the machine's list has 1 entry after one frame
    // and 3 after the next, the loop copies entry 0, then 1 and 2.
    size_t seen = 0;
    while (!done && Clock::now() < deadline) {
        frame_();
        const auto& rarities = machine->DroppedRarities();
        for (; seen < rarities.size(); ++seen) report.rarities.push_back(rarities[seen]);
    }
    // The rarities seen before the timeout stay in the report.
    if (!done) return finish("the machine did not finish");
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", report.shownAfterLever);
    Print("capture machine: " + std::to_string(report.rarities.size()) + " capsule(s) [rarity " + Join(report.rarities) +
          "], shown " + shown + " s after the lever");
    // The spent gems come with the reply's item change; a few frames for the bag.
    for (int i = 0; i < 5; ++i) frame_();
    report.ok = true;
    // Called for its effects: it sets costAfter, which the next line prints, and the returned copy
    // is dropped.
    finish("");
    Print("bag: " + std::to_string(report.costKey) + " " + std::to_string(report.costBefore) + " -> " +
          std::to_string(report.costAfter));
    return report;
}

}  // namespace sandbox
