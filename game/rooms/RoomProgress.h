#pragma once
// The animal rooms' rules: which room is current, which furniture each room offers next, how each
// room is listed on the room map, the rooms' treasure boxes. Reads the "home_room_config" and
// "box_config" tables and the player's room records (`UserData.home`); never writes them (the
// server places furniture and claims rooms through the synchronised records).
//
// A room whose data is absent counts as not claimed; a `claimState` other than 0 counts as claimed
// for the current room, but only 1 lists the room as finished (Unlock) on the map.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Core::Model::Room {
struct RoomCfgBundle;
struct RoomDataBundle;
struct RoomInfo;
struct RoomData;
}  // namespace Core::Model::Room
namespace Core::Model::WorldV2::Resource {
struct BoxOneInfo;
}
namespace Core::Model::Component::Item {
struct Item;
}

// One furniture piece to place.
struct FurnitureStep {
    int32_t reservedGroup = 0;  // the group the cell showing this step switches to next
    int32_t groupIndex = 0;     // index of the group in `unlockList`
    int32_t indexInGroup = 0;
    int32_t furnitureId = 0;
    std::vector<std::shared_ptr<::Core::Model::Component::Item::Item>> unlockCost;
};

enum class RoomLockState : int32_t { Lock = 0, Unlock = 1, Unlocking = 2 };

// One row of the room map.
struct RoomEntry {
    int32_t roomId = 0;
    int32_t animalModel = 0;
    RoomLockState lockState = RoomLockState::Lock;
    int32_t placedCount = 0;
    int32_t furnitureCount = 0;
    std::function<void(const RoomEntry&)> onEnter;
};

class RoomProgress {
public:
    using RoomInfo = ::Core::Model::Room::RoomInfo;
    using RoomData = ::Core::Model::Room::RoomData;
    using BoxOneInfo = ::Core::Model::WorldV2::Resource::BoxOneInfo;

    // The player's room records and the room configuration (none while not loaded).
    static ::Core::Model::Room::RoomDataBundle* GetRoomData();
    static const ::Core::Model::Room::RoomCfgBundle* GetRoomCfg();

    // The last configured room / box of that id, or null.
    static const RoomInfo* FindRoom(int32_t roomId);
    static const BoxOneInfo* FindBox(int32_t boxId);
    // The room's box: the box named by the key of the first item of its `rewards`; null (warned)
    // when the list is empty or names no configured box.
    static const BoxOneInfo* RoomBox(int32_t roomId);
    // The player's record of the room, or null.
    static const RoomData* FindData(int32_t roomId);

    // The first room with data and `claimState` 0, else the last configured room; null (warned)
    // when no room is configured.
    static const RoomInfo* GetCurrentRoom();
    static bool AllRoomsClaimed();
    static bool IsPlaced(int32_t roomId, int32_t furnitureId);
    static std::set<int32_t> GetPlacedFurniture(int32_t roomId);
    // Per group the first piece not placed (when configured), at most three.
    static std::vector<FurnitureStep> GetPendingSteps(int32_t roomId);
    static std::optional<FurnitureStep> GetNextStep(int32_t roomId, const FurnitureStep& placed,
                                                    const std::set<int32_t>& skipGroups);
    static std::set<int32_t> GetPendingCostKeys();
    static int32_t CountAffordableSteps();
    static bool HasEnough(int32_t itemKey, int64_t count);

    // The first cost item of each pending step of the current room (key, count; at most three),
    // without allocating; `count` gets how many were written. Empty when every room is claimed.
    struct Price {
        int32_t key = 0;
        int64_t count = 0;
    };
    static void PendingPrices(Price (&out)[3], int& count);

    static std::vector<RoomEntry> BuildRoomEntries(std::function<void(const RoomEntry&)> onEnter);
    static RoomEntry MakeRoomEntry(const RoomInfo& info, std::function<void(const RoomEntry&)> onEnter);
    // The room's entry, the first entry when no entry has the id; none (warned) without rooms.
    static std::optional<RoomEntry> GetRoomEntry(int32_t roomId);
    // The room's placed pieces against its configured ones.
    static bool IsRoomComplete(int32_t roomId);
};
