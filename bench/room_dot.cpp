// The room entrance's red dot over item changes: 50 rooms of 40 pieces, 1,000 changes of the
// price items per iteration, against a plain loop that makes the same changes and compares the
// same three prices.
#include "BenchSupport.h"

#include <memory>
#include <optional>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/RedDotService.h"
#include "game/rooms/RoomProgress.h"
#include "game/app/GameData.h"
#include "game/rooms/ui/RoomEntranceView.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

// 50 rooms of 40 pieces give 2,000 pieces in the table. kChanges is both the inner loop length of
// the two benchmarks and the divisor of the allocation counter.
constexpr int kRooms = 50, kPieces = 40, kChanges = 1000;
// A key is the item id times 100 plus the type: 501 is item 5 of type 1. The document and the item
// records both get the id back with key / 100 and write the type as 1, so a new key must end in
// 01.
const int32_t kKeys[3] = {101, 501, 601};
using ItemRecord = Core::Model::Component::Item::Item;

// Builds the room table as JSON. Piece ids are r * 100 + p, so room 25 has 2500 to 2539, and
// kPieces must not pass 100 or the ids of neighbouring rooms would collide. Prices take the three
// keys in turn and rise by 10 per piece, from 100 to 490.
std::string RoomsDocument() {
    std::string rooms;
    for (int r = 1; r <= kRooms; ++r) {
        std::string map, groups;
        for (int p = 0; p < kPieces; ++p) {
            const int id = r * 100 + p;
            const int32_t key = kKeys[p % 3];
            map += (p ? "," : "") + ("\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) + ",\"unlockCost\":[{\"id\":" +
                                     std::to_string(key / 100) + ",\"type\":1,\"count\":" + std::to_string(100 + p * 10) + "}]}");
            // Every fourth piece opens a new unlock group. Piece 0 writes "[", piece 4 writes
            // "],[" once the comma below is counted in the room's list, and the last group is
            // closed where the room is put together.
            if (p % 4 == 0) groups += std::string(p ? "]," : "") + "[";
            groups += (p % 4 ? "," : "") + std::to_string(id);
        }
        rooms += (r > 1 ? "," : "") + ("{\"id\":" + std::to_string(r) + ",\"furnitureInfoMap\":{" + map + "},\"unlockList\":[" +
                                       groups + "]],\"bindAnimalModel\":1,\"rewards\":[]}");
    }
    return "{\"roomList\":[" + rooms + "]}";
}

// Kept outside the set-up so that Change can write to the same records the user data holds.
std::shared_ptr<ItemRecord> items[3];

// The static initializer does the set-up once, whichever benchmark calls first; later calls find
// it done.
void TheWorld() {
    static bool ready = [] {
        engine::Log::SetConsole(false);
        // Static because the loader below uses it without capturing it and is called after this
        // lambda has returned.
        static const std::string doc = RoomsDocument();
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            if (name != "localConfig_home_room_config") return std::nullopt;
            return ConfigLoader::Bytes(doc.begin(), doc.end());
        };
        auto& user = GameData::User();
        if (!user.baseData) user.baseData = std::make_shared<Core::Model::Base::BaseData>();
        // Rooms 1..24 finished, room 25 current with its first two groups half placed.
        for (int r = 1; r <= 25; ++r) {
            auto data = std::make_shared<Core::Model::Room::RoomData>();
            data->claimState.SetValue(r < 25 ? 1 : 0);
            // Pieces 2500 and 2504 are the first of their groups of four, which leaves three to
            // place in each.
            if (r == 25)
                for (int p : {0, 4}) data->furnitureState.SetItem(r * 100 + p, 1);
            user.home->roomMap.SetItem(r, data);
        }
        for (int i = 0; i < 3; ++i) {
            items[i] = std::make_shared<ItemRecord>();
            items[i]->id = kKeys[i] / 100;
            items[i]->type = 1;
            items[i]->count = 0;
            user.baseData->items.SetItem(kKeys[i], items[i]);
        }
        // Taken from the user after the three items are in its map.
        ItemStorageSet::Player() = ItemStorageSet::FromUser(user);
        RoomProgress::GetCurrentRoom();  // loads the table
        return true;
    }();
    (void)ready;
}

// Counts run from 0 to 399 and jump up and down, so they cross prices in both directions: i = 10
// gives 370 and i = 11 gives 407 % 400 = 7. The record is set again under its key, so the change
// passes through the map and not just through the field.
void Change(int i) {
    auto& slot = items[i % 3];
    slot->count = (i * 37) % 400;
    GameData::User().baseData->items.SetItem(kKeys[i % 3], slot);
}

// The view is made and initialized before the allocation count starts. The library may call this
// function several times to settle the iteration count, so each call removes the view it made.
void BM_RoomDotChanges(benchmark::State& state) {
    TheWorld();
    auto* go = engine::GameObject::Create("RoomEntrance");
    auto* view = go->AddComponent<RoomEntranceView>();
    view->Init();
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) Change(i);
        benchmark::DoNotOptimize(view->Count());
    }
    bench::SetAllocationCounter(state, "allocs/change", before, kChanges);
    view->Release();
    engine::DestroyImmediate(go);
}

void BM_PlainPriceLoop(benchmark::State& state) {
    TheWorld();
    RoomProgress::Price prices[3];
    int count = 0;
    // The prices are fetched once, outside the timing; the loop then measures the changes and the
    // comparisons alone.
    RoomProgress::PendingPrices(prices, count);
    int32_t shown = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            Change(i);
            int32_t n = 0;
            // Counts the prices the player can pay. For a price of 110 of key 501, the change i =
            // 1 sets 37 and does not count, while i = 4 sets 148 and does.
            for (int p = 0; p < count; ++p)
                if (ItemStorageAccess::GetCount(prices[p].key) >= prices[p].count) ++n;
            shown = n;
        }
        benchmark::DoNotOptimize(shown);
    }
}

}  // namespace

BENCHMARK(BM_RoomDotChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPriceLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("room dot, 1000 changes vs plain loop", "BM_RoomDotChanges", "BM_PlainPriceLoop", 2.0);
    });
}
