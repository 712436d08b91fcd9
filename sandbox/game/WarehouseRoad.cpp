/*
 * Walks the player into the warehouse and checks the claim from several sides: the building's own
 * totals, the server's answer, the item push, the counter and the bag. The constructor sets up the
 * counter and two subscriptions, whose handlers raise running totals as messages come in. Visit
 * notes those totals before walking and then looks for a rise, so one object can serve several
 * visits. Leave belongs between visits, since the claim is tied to walking into the area.
 */
#include "sandbox/game/WarehouseRoad.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/items/ResourceUIUpdater.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/items/RewardAnimator.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/BuildingStorage.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/SurvivalRoad.h"
#include "sandbox/game/SurvivalScenario.h"

namespace sandbox {

namespace {

// Gives key=count pairs parted by spaces, such as "2101=35 2102=4"; bytes that do not parse give
// "undecodable".
std::string Balances(const ws_proto::GeneralMsgData& m) {
    response::ItemChangeInfo info;
    if (!info.ParseFromString(m.data())) return "undecodable";
    std::string out;
    for (const auto& b : info.balance())
        out += (out.empty() ? "" : " ") + std::to_string(protocol::ItemKeyOf(b)) + "=" + std::to_string(b.count());
    if (info.changetype() == response::NoShow) out += " (no show)";
    return out;
}

// Null when the fixture lists no warehouse: Visit then reports an error and Leave does nothing.
const SurvivalScenario::FixtureElement* WarehouseElement() {
    for (const auto& e : SurvivalScenario::Elements())
        if (e.id == SurvivalScenario::kWarehouse) return &e;
    return nullptr;
}

}  // namespace

WarehouseRoad::WarehouseRoad(SurvivalRoad& road, std::function<void(const std::string&)> print)
    : road_(road), print_(std::move(print)) {
    // An animator that already runs is used as it is. animator_ then stays empty, so the
    // destructor does not destroy one this object did not create.
    if (!RewardAnimator::Instance())
        animator_ = engine::Ref<engine::GameObject>(engine::GameObject::Create("RewardAnimator"));
    if (animator_) animator_->AddComponent<RewardAnimator>();
    // The claim's balances are set on the player's storages.
    if (!ItemStorageSet::Player().StorageOf(kItem)) ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    auto* counter = engine::GameObject::Create("Counter_" + std::to_string(kItem));
    counter_ = engine::Ref<engine::GameObject>(counter);
    // Visit reads the final count back from this component's Item.
    counter->AddComponent<ResourceUIUpdater>()->Bind(kItem, 0);
    auto& router = GameMessageRouter::Instance();
    // Both handlers hold `this`, which ties the subscriptions to the object's lifetime.
    pushSub_ = router.Subscribe("game.item.change", [this](const ws_proto::GeneralMsgData& m) {
        ++pushes_;
        Print("push game.item.change: " + Balances(m));
    });
    answerSub_ = router.Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) {
        response::ElementOperateBatchResp batch;
        if (!batch.ParseFromString(m.data())) return;
        for (const auto& resp : batch.resplist()) {
            // One batch can carry answers to other operations, so only idle claims count.
            if (resp.behavior() != public_::ElementOperateClaimIdleRwd) continue;
            ++answers_;
            // Reset for each answer, so claimed_ holds the last claim and not a running sum:
            // products of 10 and 20 give 30. An answer without products leaves 0.
            claimed_ = 0;
            for (const auto& d : resp.resplist())
                if (d.id() == SurvivalScenario::kWarehouse)
                    for (const auto& p : d.products()) claimed_ += p.count();
        }
    });
}

// The handlers go first, so no message can reach them once the object is gone.
WarehouseRoad::~WarehouseRoad() {
    auto& router = GameMessageRouter::Instance();
    router.Unsubscribe("game.item.change", pushSub_);
    router.Unsubscribe("element.operate.batch.v2", answerSub_);
    if (counter_) engine::DestroyImmediate(counter_.Get());
    if (animator_) engine::DestroyImmediate(animator_.Get());
}

void WarehouseRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

// Null without a loaded map, without the element, or when the element is not a BuildingStorage.
BuildingStorage* WarehouseRoad::Building() const {
    auto* map = HomelandContext::MapData.get();
    const auto* found = map ? map->Elements().Find(SurvivalScenario::kWarehouse) : nullptr;
    return found ? dynamic_cast<BuildingStorage*>(found->Get()) : nullptr;
}

WarehouseRoad::Report WarehouseRoad::Visit(double seconds) {
    Report r;
    BuildingStorage* building = Building();
    const SurvivalScenario::FixtureElement* at = WarehouseElement();
    if (!building || !at || !road_.Player()) {
        r.error = "no warehouse on the land";
        Print("warehouse: " + r.error);
        return r;
    }
    // Taken before the walk, because the claim, and perhaps its answer, can happen while MoveTo is
    // still running.
    const int sentBefore = building->claimsSent, iconsBefore = building->iconsFlown;
    const int pushesBefore = pushes_, answersBefore = answers_;
    // Into the trigger area, on the side of its trigger point.
    if (!road_.MoveTo(at->x, at->z - 1.0f)) {
        r.error = "the warehouse was not reached";
        return r;
    }
    // There is no further wait here: the claim must have gone out by the time the walk ends.
    if (building->claimsSent == sentBefore) {
        r.error = "no claim was sent";
        Print("warehouse: " + r.error);
        return r;
    }
    Print("ClaimIdleRwd sent: warehouse " + std::to_string(SurvivalScenario::kWarehouse) + " from " +
          std::to_string(road_.Player()->id));
    // The server's answer, then the icons' landing (their frames at least; the server's time at most).
    RewardAnimator* animator = RewardAnimator::Instance();
    // Real time, as the server does not follow the game's clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    int frames = 0;
    // The answer comes first. If no icon has flown by then, nothing more is expected; otherwise
    // the push must be in and the last icon landed.
    auto settled = [&] {
        if (answers_ == answersBefore) return false;
        if (building->iconsFlown == iconsBefore) return true;  // nothing claimed: no flight
        return pushes_ > pushesBefore && (!animator || animator->FlyingIcons() == 0);
    };
    while (!settled()) {
        // Giving up takes both limits. Frames alone could run out in moments of real time before
        // the server replies, and the deadline alone could cut off the flights on a slow machine.
        if (frames >= 600 && std::chrono::steady_clock::now() > deadline) break;
        road_.Wait(0.05f);
        // Each wait of 0.05 s counts as 3 frames, at 60 per second, so 600 frames are 10 s of game
        // time.
        frames += 3;
    }
    if (answers_ == answersBefore) {
        r.error = "the server did not answer the claim";
        Print("warehouse: " + r.error);
        return r;
    }
    r.icons = building->iconsFlown - iconsBefore;
    r.claimed = claimed_;
    auto* counter = counter_ ? counter_->GetComponent<ResourceUIUpdater>() : nullptr;
    r.counter = counter && counter->Item ? counter->Item->count() : 0;
    r.bag = road_.BagCount(kItem);
    // The push is required only if icons flew, so an answered claim that grants nothing still ends
    // as ok.
    if (r.icons > 0 && pushes_ == pushesBefore) {
        r.error = "the server's push did not arrive";
        Print("warehouse: " + r.error);
        return r;
    }
    Print("claimed " + std::to_string(r.claimed) + " of " + std::to_string(kItem) + "; icons flown: " + std::to_string(r.icons) + "; counter " + std::to_string(kItem) +
          ": " + std::to_string(r.counter) + "; bag " + std::to_string(kItem) + "=" + std::to_string(r.bag));
    r.ok = true;
    return r;
}

void WarehouseRoad::Leave() {
    // Stops 4 units from the warehouse, where Visit goes to within 1, so that the next Visit walks
    // in anew.
    if (const SurvivalScenario::FixtureElement* at = WarehouseElement()) road_.MoveTo(at->x, at->z - 4.0f);
}

}  // namespace sandbox
