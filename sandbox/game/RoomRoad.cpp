/*
 * Drives one furniture purchase through the building panel and records what came of it. BuyOffered
 * picks the current room, clicks a cell and runs frames until the purchase stops waiting or time
 * runs out, then reads the outcome from the room progress and not from the reply itself. The panel
 * is kept between calls and destroyed with this object. The report is filled along the way, so a
 * run that ends early still returns what it had gathered.
 */
#include "sandbox/game/RoomRoad.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "game/items/ItemKeys.h"
#include "game/items/ItemStorageAccess.h"
#include "game/rooms/RoomProgress.h"
#include "game/app/GameData.h"
#include "game/rooms/FurniturePurchase.h"
#include "game/rooms/ui/RoomBuildingPanel.h"
#include "model/UserData.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/RoomScenario.h"

namespace sandbox {

namespace {
std::string List(const std::vector<int32_t>& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
    return out + "]";
}
}  // namespace

RoomRoad::RoomRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

RoomRoad::~RoomRoad() {
    if (panel_) engine::DestroyImmediate(panel_->GetGameObject());
}

void RoomRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

int64_t RoomRoad::Coins() { return ItemStorageAccess::GetCount(kCoinKey); }

RoomRoad::Report RoomRoad::BuyOffered(double seconds) {
    Report report;
    report.coinsBefore = Coins();
    const auto* room = RoomProgress::GetCurrentRoom();
    // A missing room and a room while all are claimed both end here; the pointer tells which error
    // to report.
    if (!room || RoomProgress::AllRoomsClaimed()) {
        report.error = room ? "every room is finished" : "no room configured";
        Print("room: " + report.error);
        return report;
    }
    report.roomId = room->id;
    if (!panel_) panel_ = RoomBuildingPanel::Build(nullptr);
    panel_->RoomId = room->id;
    // Set by the callback and read by the frame loop further down, which can end early once the
    // rewards have been reported.
    bool treasure = false;
    panel_->openTreasure = [&](int32_t boxId, const std::vector<public_::Item>& rewards) {
        std::string line = "treasure: box " + std::to_string(boxId) + ", rewards";
        for (const auto& r : rewards) {
            report.treasure.push_back(std::to_string(protocol::ItemKeyOf(r)) + "x" + std::to_string(r.count()));
            line += " " + report.treasure.back();
        }
        Print(line);
        treasure = true;
    };
    panel_->Show();
    const auto cells = panel_->Cells();
    for (auto* c : cells) report.offered.push_back(c->Slot.furnitureId);
    Print("room: room " + std::to_string(room->id) + " offers " + List(report.offered));
    if (cells.empty()) {
        report.error = "nothing offered";
        return report;
    }
    FurnitureItem* cell = cells.front();
    report.furnitureId = cell->Slot.furnitureId;
    // The hook runs after coinsBefore was read, so coins it adds show in the printed difference: 0
    // held, 100 added and 100 paid gives +0.
    if (beforeBuying && cell->cost) beforeBuying(ItemKeys::KeyOf(*cell->cost), cell->cost->count);
    // A request counts as sent when the number of waiting purchases differs after the click, so
    // the count is taken before it.
    const size_t waitingBefore = panel_->Purchase().WaitingCount();
    cell->OnClick();
    if (panel_->Purchase().WaitingCount() == waitingBefore) {
        report.error = "not sent (too little to pay)";
        Print("request: none, too little to pay");
        return report;
    }
    Print("request: " + std::string(FurniturePurchase::kEvent) + " {roomId " + std::to_string(room->id) + ", furnitureId " +
          std::to_string(report.furnitureId) + "}");
    // The limit is in real time, as faster frames do not bring the answer sooner; 15 seconds make
    // 15000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    const int32_t furnitureId = report.furnitureId;
    while (panel_->Purchase().Waiting(furnitureId) && std::chrono::steady_clock::now() < deadline) frame_();
    report.ok = RoomProgress::IsPlaced(room->id, furnitureId);
    if (report.ok) {
        Print("reply: placed room " + std::to_string(room->id) + " furniture " + std::to_string(furnitureId));
        // The cell's animation, and the treasure of a finished room a second after the reveal, in
        // game time (frames of 1/60 s).
        const bool complete = RoomProgress::IsRoomComplete(room->id);
        // A finished room gets up to 240 frames and stops as soon as the treasure callback has
        // run; any other piece gets 90 frames, which is 1.5 s.
        for (int i = 0, frames = complete ? 4 * 60 : 3 * 60 / 2; i < frames && !(complete && treasure); ++i) frame_();
    } else {
        const int32_t code = panel_->Purchase().LastError();
        // Still waiting means the deadline passed. Otherwise a non-zero code is a refusal, and the
        // last text covers a purchase that stopped waiting with neither a placed piece nor a code.
        report.error = panel_->Purchase().Waiting(furnitureId) ? "no answer"
                       : code                                 ? "refused, error " + std::to_string(code)
                                                              : "no answer in time";
        Print("reply: " + report.error);
    }
    report.coinsAfter = Coins();
    Print("records: " + game::RoomScenario::Describe(GameData::User()));
    const int64_t delta = report.coinsAfter - report.coinsBefore;
    // to_string writes the minus itself, so a sign is added just for zero and gains: 1000 to 900
    // prints 900 (-100).
    Print("bag: coins " + std::to_string(report.coinsAfter) + " (" + (delta >= 0 ? "+" : "") + std::to_string(delta) + ")");
    panel_->openTreasure = nullptr;
    return report;
}

std::string RoomRoad::Format(const Report& r) {
    std::string out = "room " + std::to_string(r.roomId) + " furniture " + std::to_string(r.furnitureId) +
                      (r.ok ? " placed" : " not placed: " + r.error);
    out += ", coins " + std::to_string(r.coinsBefore) + " -> " + std::to_string(r.coinsAfter);
    return out;
}

}  // namespace sandbox
