#pragma once
// The room entry of the main interface: its red dot ("MainUI.Room") counts the current room's
// offered pieces whose first price item the player holds enough of (0 once every room is
// finished). The offered prices are read again on every room record change; every item change of
// the player's storages only compares the held counts with them (no allocation).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/rooms/RoomProgress.h"
#include "game/kit/ui/UiModuleEntity.h"

class ItemStorageSet;

class RoomEntranceView : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    RoomEntranceView();
    ~RoomEntranceView() override;
    // The badge (may be null).
    engine::GameObject* redDot = nullptr;
    // Reads the offered prices again and sets the count.
    void RefreshRedDot();
    int32_t Count() const { return shown_; }

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void OnItems();
    void OnRooms();
    void OnClaim(int32_t);
    void WatchRooms();
    void UnwatchRooms();
    void Show(int32_t count);
    RoomProgress::Price prices_[3];
    int priceCount_ = 0;
    int32_t shown_ = -1;
    std::unique_ptr<ItemStorageSet> storages_;
    std::vector<std::shared_ptr<::Core::Model::Room::RoomData>> rooms_;
    std::shared_ptr<::Core::Model::Room::RoomDataBundle> bundle_;
};
