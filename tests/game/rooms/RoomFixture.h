/*
 * Feeds the room rules with configuration documents held in memory and player records written
 * straight into GameData. A test composes documents with RoomJson, stores them through Rooms and
 * Boxes, then shapes the player with Data, Place and Coins before asking the rules. The loader
 * hook, GameData, the item storage and the red dot service are shared by the whole process, so
 * SetUp and TearDown both reset them. Place expects that Data has already created the record of
 * the same room.
 */
#pragma once
// The room rules' world without a server: room and box documents given as JSON through the
// configuration loader, the player's room records and coins set directly.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/configurator/ConfigLoader.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/RedDotService.h"
#include "game/app/GameData.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace room_test {

struct Piece {
    int32_t id;
    int64_t price;  // coins (key 101); 0: no cost
};

// One room document entry: pieces, groups, the box item id (0: no rewards).
inline std::string RoomJson(int32_t id, const std::vector<Piece>& pieces, const std::vector<std::vector<int32_t>>& groups,
                            int32_t boxId = 0) {
    std::string map, list;
    for (const auto& p : pieces) {
        if (!map.empty()) map += ",";
        map += "\"" + std::to_string(p.id) + "\":{\"id\":" + std::to_string(p.id) + ",\"unlockCost\":[" +
               (p.price ? "{\"id\":1,\"type\":1,\"count\":" + std::to_string(p.price) + "}" : "") + "]}";
    }
    // Groups are written as given, without checking them against the pieces, so a test can list an
    // id that the furniture map lacks.
    for (const auto& g : groups) {
        if (!list.empty()) list += ",";
        list += "[";
        for (size_t i = 0; i < g.size(); ++i) list += (i ? "," : "") + std::to_string(g[i]);
        list += "]";
    }
    // The animal model is 100 plus the room id, so room 1 carries 101; a box id of 0 leaves the
    // rewards array empty.
    return "{\"id\":" + std::to_string(id) + ",\"bindAnimalModel\":" + std::to_string(100 + id) + ",\"furnitureInfoMap\":{" + map +
           "},\"unlockList\":[" + list + "],\"rewards\":[" +
           (boxId ? "{\"id\":" + std::to_string(boxId) + ",\"type\":5,\"count\":1}" : "") + "]}";
}

class RoomRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ConfigLoader::AssetFileLoader;
        // The lookup runs at load time, so documents stored after SetUp are still found. The
        // lambda holds this fixture, which is why TearDown must put the saved loader back.
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            auto it = docs.find(name);
            if (it == docs.end()) return std::nullopt;
            return ConfigLoader::Bytes(it->second.begin(), it->second.end());
        };
        ConfigLoader::ClearCache();
        GameData::Reset();
        RedDotService::Instance().Reset();
        if (!GameData::User().baseData) GameData::User().baseData = std::make_shared<Core::Model::Base::BaseData>();
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    }
    void TearDown() override {
        ItemStorageSet::Player() = ItemStorageSet();
        GameData::Reset();
        ConfigLoader::AssetFileLoader = saved_;
        ConfigLoader::ClearCache();
        RedDotService::Instance().Reset();
    }
    void Rooms(const std::vector<std::string>& rooms) {
        std::string list;
        for (const auto& r : rooms) list += (list.empty() ? "" : ",") + r;
        docs["localConfig_home_room_config"] = "{\"roomList\":[" + list + "]}";
    }
    void Boxes(const std::string& json) { docs["localConfig_box_config"] = json; }
    // An existing record keeps its furniture, but its claim state is overwritten each time:
    // Data(1) on a claimed room sets it back to 0.
    Core::Model::Room::RoomData& Data(int32_t roomId, int32_t claim = 0) {
        auto& map = GameData::User().home->roomMap;
        if (!map.ContainsKey(roomId)) map.SetItem(roomId, std::make_shared<Core::Model::Room::RoomData>());
        auto& data = *map.Item(roomId);
        data.claimState.SetValue(claim);
        return data;
    }
    void Place(int32_t roomId, std::initializer_list<int32_t> ids, int32_t state = 1) {
        for (int32_t id : ids) GameData::User().home->roomMap.Item(roomId)->furnitureState.SetItem(id, state);
    }
    // Id 1 and type 1 match the cost that RoomJson writes, so these coins are what the prices are
    // compared with.
    void Coins(int64_t count) {
        auto coin = std::make_shared<Core::Model::Component::Item::Item>();
        coin->id = 1;
        coin->type = 1;
        coin->count = count;
        GameData::User().baseData->items.SetItem(101, coin);
    }

    std::map<std::string, std::string> docs;
    ConfigLoader::FileLoader saved_;
};

}  // namespace room_test
