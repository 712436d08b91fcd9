/*
 * Keeps the room entry's red dot equal to the number of offered prices the player can pay. Record
 * changes lead to RefreshRedDot, which rereads the cached prices, while item changes go straight
 * to OnItems, which reuses them. Both paths end in Show. The watched rooms and storages are held
 * until their delegates have been removed from them.
 */
#include "game/rooms/ui/RoomEntranceView.h"

#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/RedDotService.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"

RoomEntranceView::RoomEntranceView() = default;
// Covers a view destroyed while still registered; after OnUnregister both steps find nothing left
// to remove.
RoomEntranceView::~RoomEntranceView() {
    UnwatchRooms();
    if (storages_) ItemStorageSetObservers::UnregisterAll(*storages_, engine::Delegate<void()>(this, &RoomEntranceView::OnItems));
}

void RoomEntranceView::OnRegister() {
    UiModuleEntity::OnRegister();
    RedDotService::Instance().Bind(RedDotPaths::Room, nullptr, redDot);
    storages_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
    ItemStorageSetObservers::RegisterAll(*storages_, engine::Delegate<void()>(this, &RoomEntranceView::OnItems));
    WatchRooms();
    RefreshRedDot();
}

void RoomEntranceView::OnUnregister() {
    if (storages_) ItemStorageSetObservers::UnregisterAll(*storages_, engine::Delegate<void()>(this, &RoomEntranceView::OnItems));
    storages_.reset();
    UnwatchRooms();
    RedDotService::Instance().Unbind(RedDotPaths::Room);
    UiModuleEntity::OnUnregister();
}

// Every record of the room map, and the map itself: a placed piece or a claim changes the offers.
void RoomEntranceView::WatchRooms() {
    // OnRooms calls this again on every map change, so the old registrations go first; otherwise
    // the delegates would pile up.
    UnwatchRooms();
    bundle_ = GameData::User().home;
    if (!bundle_) return;
    bundle_->roomMap.Register(engine::Delegate<void()>(this, &RoomEntranceView::OnRooms));
    for (const auto& [id, room] : bundle_->roomMap) {
        if (!room) continue;
        room->furnitureState.Register(engine::Delegate<void()>(this, &RoomEntranceView::RefreshRedDot));
        room->claimState.Register(engine::Delegate<void(int32_t)>(this, &RoomEntranceView::OnClaim));
        // Kept so that UnwatchRooms also reaches a room that has since left the map.
        rooms_.push_back(room);
    }
}

void RoomEntranceView::UnwatchRooms() {
    if (bundle_) bundle_->roomMap.UnRegisterEvent(engine::Delegate<void()>(this, &RoomEntranceView::OnRooms));
    for (const auto& room : rooms_) {
        room->furnitureState.UnRegisterEvent(engine::Delegate<void()>(this, &RoomEntranceView::RefreshRedDot));
        room->claimState.UnRegisterEvent(engine::Delegate<void(int32_t)>(this, &RoomEntranceView::OnClaim));
    }
    rooms_.clear();
    bundle_.reset();
}

void RoomEntranceView::OnRooms() {
    WatchRooms();
    RefreshRedDot();
}

void RoomEntranceView::OnClaim(int32_t) { RefreshRedDot(); }

void RoomEntranceView::RefreshRedDot() {
    RoomProgress::PendingPrices(prices_, priceCount_);
    OnItems();
}

// Each price is tested on its own: holding 25 of an item priced at 10, 20 and 50 counts 2,
// although those two together cost 30.
void RoomEntranceView::OnItems() {
    int32_t affordable = 0;
    for (int i = 0; i < priceCount_; ++i)
        if (RoomProgress::HasEnough(prices_[i].key, prices_[i].count)) ++affordable;
    Show(affordable);
}

void RoomEntranceView::Show(int32_t count) {
    // shown_ starts at -1, so a first count of 0 still gets through.
    if (count == shown_) return;
    shown_ = count;
    RedDotService::Instance().SetCount(RedDotPaths::Room, count, false);
}
