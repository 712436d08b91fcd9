/*
 * Answers questions about the animal rooms by joining the configured room list with the player's
 * records at each call, keeping no state of its own. The step list, the prices and, through them,
 * the affordable count all come from one walk over the unlock groups, ForPending. Rows of the room
 * map use a separate count over the furniture map. The pointers handed out belong to the tables or
 * the records, and a null from a lookup means the data is absent.
 */
#include "game/rooms/RoomProgress.h"

#include "engine/core/Log.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameData.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {
using Core::Model::Room::FurnitureInfo;
using Core::Model::Room::RoomData;
using Core::Model::Room::RoomInfo;

const std::vector<std::shared_ptr<RoomInfo>>* Rooms() {
    const auto* cfg = RoomProgress::GetRoomCfg();
    return cfg ? &cfg->roomList : nullptr;
}

const FurnitureInfo* FindFurniture(const RoomInfo& room, int32_t furnitureId) {
    const auto* found = room.furnitureInfoMap.Find(furnitureId);
    return found && *found ? found->get() : nullptr;
}

// Only the value 1 means placed; a piece without a state entry, or with another value, still has
// to be placed.
bool Placed(const RoomData& data, int32_t furnitureId) {
    const int32_t* state = data.furnitureState.Find(furnitureId);
    return state && *state == 1;
}

bool Claimed(const RoomData* data) { return data && data->claimState.Value() != 0; }

// Calls `step(group, index, furniture)` for the first unplaced piece of each group, as the pending
// steps are made, until `step` returns false or three were given.
template <class F>
void ForPending(const RoomInfo& room, const RoomData& data, F&& step) {
    // With groups {1, 2} and {3} and piece 1 placed, the calls are (0, 1, piece 2) and (1, 0,
    // piece 3). The limit of three keeps PendingPrices within its array of three, so the two must
    // change together.
    int given = 0;
    for (size_t g = 0; g < room.unlockList.size() && given < 3; ++g) {
        const auto& group = room.unlockList[g];
        for (size_t i = 0; i < group.size(); ++i) {
            if (Placed(data, group[i])) continue;
            if (const FurnitureInfo* info = FindFurniture(room, group[i])) {
                ++given;
                if (!step(int32_t(g), int32_t(i), *info)) return;
            }
            // Reached also when the unplaced piece has no configuration: it then ends its group
            // without using up one of the three places, and later pieces of that group are not
            // offered ahead of it.
            break;
        }
    }
}

FurnitureStep MakeStep(int32_t group, int32_t index, const FurnitureInfo& info) {
    FurnitureStep s;
    s.groupIndex = group;
    s.indexInGroup = index;
    s.furnitureId = info.id;
    if (info.unlockCost) s.unlockCost = *info.unlockCost;
    return s;
}

const ::Core::Model::Component::Item::Item* FirstCost(const FurnitureInfo& info) {
    if (!info.unlockCost || info.unlockCost->empty()) return nullptr;
    return info.unlockCost->front().get();
}
}  // namespace

Core::Model::Room::RoomDataBundle* RoomProgress::GetRoomData() { return GameData::User().home.get(); }

const Core::Model::Room::RoomCfgBundle* RoomProgress::GetRoomCfg() {
    // The holder keeps the table alive while GameData keeps this set of tables.
    return GameData::Config().room().get();
}

const RoomInfo* RoomProgress::FindRoom(int32_t roomId) {
    const auto* rooms = Rooms();
    if (!rooms) return nullptr;
    for (auto it = rooms->rbegin(); it != rooms->rend(); ++it)
        if (*it && (*it)->id == roomId) return it->get();
    return nullptr;
}

const RoomProgress::BoxOneInfo* RoomProgress::FindBox(int32_t boxId) { return BoxConfigs::FindBox(boxId); }

const RoomProgress::BoxOneInfo* RoomProgress::RoomBox(int32_t roomId) {
    const RoomInfo* room = FindRoom(roomId);
    if (!room || room->rewards.empty() || !room->rewards.front()) {
        engine::Log::Warning("room " + std::to_string(roomId) + " has no treasure box: no rewards");
        return nullptr;
    }
    const int32_t key = ItemKeys::KeyOf(*room->rewards.front());
    const BoxOneInfo* box = FindBox(key);
    if (!box) engine::Log::Warning("room " + std::to_string(roomId) + " names no configured box: " + std::to_string(key));
    return box;
}

const RoomData* RoomProgress::FindData(int32_t roomId) {
    const auto* bundle = GetRoomData();
    if (!bundle) return nullptr;
    const auto* found = bundle->roomMap.Find(roomId);
    return found && *found ? found->get() : nullptr;
}

const RoomInfo* RoomProgress::GetCurrentRoom() {
    const auto* rooms = Rooms();
    if (!rooms || rooms->empty()) {
        engine::Log::Warning("no room configured");
        return nullptr;
    }
    // A room without data is passed over here, while AllRoomsClaimed counts it as unclaimed. The
    // result can therefore be the last room although some room is still open.
    for (const auto& room : *rooms) {
        if (!room) continue;
        const RoomData* data = FindData(room->id);
        if (data && data->claimState.Value() == 0) return room.get();
    }
    return rooms->back().get();
}

bool RoomProgress::AllRoomsClaimed() {
    const auto* rooms = Rooms();
    if (!rooms) return true;
    for (const auto& room : *rooms)
        if (room && !Claimed(FindData(room->id))) return false;
    return true;
}

bool RoomProgress::IsPlaced(int32_t roomId, int32_t furnitureId) {
    const RoomData* data = FindData(roomId);
    return data && Placed(*data, furnitureId);
}

std::set<int32_t> RoomProgress::GetPlacedFurniture(int32_t roomId) {
    std::set<int32_t> out;
    const RoomInfo* room = FindRoom(roomId);
    const RoomData* data = FindData(roomId);
    if (!room || !data) return out;
    // Walks the unlock groups, not the furniture map as MakeRoomEntry does, so a placed piece that
    // is in no group is left out.
    for (const auto& group : room->unlockList)
        for (int32_t id : group)
            if (Placed(*data, id)) out.insert(id);
    return out;
}

std::vector<FurnitureStep> RoomProgress::GetPendingSteps(int32_t roomId) {
    std::vector<FurnitureStep> out;
    const RoomInfo* room = FindRoom(roomId);
    const RoomData* data = FindData(roomId);
    if (!room || !data) return out;
    ForPending(*room, *data, [&](int32_t g, int32_t i, const FurnitureInfo& info) {
        out.push_back(MakeStep(g, i, info));
        return true;
    });
    return out;
}

// Offers the piece after `placed` in the same group. The state of neither piece is read, so this
// answer is the same before and after the placement reaches the records. Once the group is used
// up, the first pending step outside `skipGroups` is taken.
std::optional<FurnitureStep> RoomProgress::GetNextStep(int32_t roomId, const FurnitureStep& placed,
                                                       const std::set<int32_t>& skipGroups) {
    const RoomInfo* room = FindRoom(roomId);
    if (!room || !FindData(roomId)) return std::nullopt;
    if (placed.groupIndex >= 0 && size_t(placed.groupIndex) < room->unlockList.size()) {
        const auto& group = room->unlockList[size_t(placed.groupIndex)];
        const size_t next = size_t(placed.indexInGroup) + 1;
        if (placed.indexInGroup >= 0 && next < group.size()) {
            const FurnitureInfo* info = FindFurniture(*room, group[next]);
            if (!info) return std::nullopt;
            return MakeStep(placed.groupIndex, int32_t(next), *info);
        }
    }
    for (auto& step : GetPendingSteps(roomId))
        if (!skipGroups.count(step.groupIndex)) return step;
    return std::nullopt;
}

void RoomProgress::PendingPrices(Price (&out)[3], int& count) {
    count = 0;
    // Needed since GetCurrentRoom falls back to the last room when everything is claimed, and its
    // unplaced pieces would otherwise still be priced.
    if (AllRoomsClaimed()) return;
    const RoomInfo* room = GetCurrentRoom();
    const RoomData* data = room ? FindData(room->id) : nullptr;
    if (!room || !data) return;
    ForPending(*room, *data, [&](int32_t, int32_t, const FurnitureInfo& info) {
        // A step without a cost item writes no price, so `count` can be lower than the number of
        // pending steps.
        if (const auto* cost = FirstCost(info)) out[count++] = {ItemKeys::KeyOf(*cost), cost->count};
        return true;
    });
}

std::set<int32_t> RoomProgress::GetPendingCostKeys() {
    Price prices[3];
    int count = 0;
    PendingPrices(prices, count);
    std::set<int32_t> out;
    for (int i = 0; i < count; ++i) out.insert(prices[i].key);
    return out;
}

int32_t RoomProgress::CountAffordableSteps() {
    Price prices[3];
    int count = 0;
    PendingPrices(prices, count);
    int32_t affordable = 0;
    // Each price is held against the whole stock: with 100 of an item and two steps at 60 each,
    // the result is 2, not 1.
    for (int i = 0; i < count; ++i)
        if (HasEnough(prices[i].key, prices[i].count)) ++affordable;
    return affordable;
}

bool RoomProgress::HasEnough(int32_t itemKey, int64_t count) { return ItemStorageAccess::GetCount(itemKey) >= count; }

// Leaves `lockState` at Lock, as it depends on the rooms listed before; BuildRoomEntries sets it.
// Placed pieces are counted over the configured map, so a record for a piece outside the map adds
// nothing.
RoomEntry RoomProgress::MakeRoomEntry(const RoomInfo& info, std::function<void(const RoomEntry&)> onEnter) {
    RoomEntry e;
    e.roomId = info.id;
    e.animalModel = info.bindAnimalModel;
    e.furnitureCount = int32_t(info.furnitureInfoMap.Count());
    if (const RoomData* data = FindData(info.id))
        for (const auto& [id, furniture] : info.furnitureInfoMap)
            if (Placed(*data, id)) ++e.placedCount;
    e.onEnter = std::move(onEnter);
    return e;
}

std::vector<RoomEntry> RoomProgress::BuildRoomEntries(std::function<void(const RoomEntry&)> onEnter) {
    std::vector<RoomEntry> out;
    const auto* rooms = Rooms();
    if (!rooms) return out;
    bool unlockingGiven = false;
    for (const auto& room : *rooms) {
        if (!room) continue;
        RoomEntry e = MakeRoomEntry(*room, onEnter);
        const RoomData* data = FindData(room->id);
        // At most one room gets Unlocking: claim states 1, 0, 0 give Unlock, Unlocking, Lock, in
        // list order.
        if (data && data->claimState.Value() == 1) {
            e.lockState = RoomLockState::Unlock;
        } else if (!unlockingGiven) {
            e.lockState = RoomLockState::Unlocking;
            unlockingGiven = true;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<RoomEntry> RoomProgress::GetRoomEntry(int32_t roomId) {
    // The whole list is built because a room's lock state follows from those before it. The entry
    // returned has an empty `onEnter`.
    auto entries = BuildRoomEntries(nullptr);
    if (entries.empty()) {
        engine::Log::Warning("no room configured");
        return std::nullopt;
    }
    for (auto& e : entries)
        if (e.roomId == roomId) return e;
    return entries.front();
}

bool RoomProgress::IsRoomComplete(int32_t roomId) {
    const RoomInfo* room = FindRoom(roomId);
    if (!room) return false;
    const RoomEntry e = MakeRoomEntry(*room, nullptr);
    // A room without configured furniture compares 0 with 0 and counts as complete; without a
    // player record it is complete only in that case.
    return e.placedCount == e.furnitureCount;
}
