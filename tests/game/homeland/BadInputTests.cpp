// Random operation sequences with unknown ids, negative and huge amounts and time steps: rule
// operations never throw and no count goes below 0.
#include <gtest/gtest.h>

#include <random>

#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"
#include "proto/game/response.pb.h"

namespace homeland_test {
namespace {

// Adds nothing to the fixture; it only gives the suite its own name.
class BadInputTest : public HomelandFixture {};

TEST_F(BadInputTest, RandomSequencesKeepCountsNonNegative) {
    AddFormula(201, 501, {{0, 100, 0, 10}});
    auto w = AddProfile(203, static_cast<int32_t>(public_::ElementTypeWarehouse), 1);
    w->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
    w->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
    // Two levels with the same price of 6 of item 201, so the random run can invest in, start and
    // finish more than one upgrade.
    for (int lv = 1; lv <= 2; ++lv) {
        auto cfg = std::make_shared<ElementLevelCfg>();
        cfg->lv = lv;
        cfg->capacity = 40;
        cfg->duration = 2;
        cfg->requiredItems.Set(201, 6);
        w->attr->level->levelV2.push_back(cfg);
    }
    auto warehouse = AddElement(203, 1);
    for (int32_t id : {1, 2, 3}) {
        auto t = AddTileProfile(id, 1);
        // The neighbours form a ring, 1 to 2, 2 to 3 and 3 to 1, and each tile also names 42, for
        // which no tile is set up here. The unlock rule has to cope with that dangling neighbour.
        t->basic->nearIds = {id % 3 + 1, 42};
        t->basic->unlockCfg = std::make_shared<::Core::Model::Component::Unlock::UnlockCfg>();
        t->basic->unlockCfg->requiredItems.Set(201, 5);
        auto tile = std::make_shared<TileData>();
        tile->id = id;
        detail_->Data->tileMap.SetItem(id, tile);
    }
    TimerService timers;
    ElementStorageLogic storages;
    auto held = [&](int32_t o, int32_t k) { return storages.GetHeld(o, k); };
    auto add = [&](int32_t o, int32_t k, int64_t n) { storages.Add(o, k, n); };
    auto remove = [&](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); };
    TileUnlockLogic tiles;
    // The last callback is left empty in both rule sets, so the run also covers rules that have
    // nobody to notify.
    tiles.Access = {held, add, remove, nullptr};
    ElementUpgradeLogic upgrades;
    upgrades.Access = {&timers, held, remove, nullptr};
    auto profile = w;

    // The fixed seed makes a run of the same build repeat itself, so the step number in a failure
    // message can be reached again.
    std::mt19937 rng(12345);
    // Known ids are mixed with zero, negative and made-up ones. The amounts below run up to a
    // quarter of the 64-bit range in both directions.
    const int32_t owners[] = {kPlayer, 203, 0, -1, 777};
    const int32_t keys[] = {201, 301, 501, 0, -201};
    const int64_t amounts[] = {-1000, -1, 0, 1, 3, 7, 50, INT64_MAX / 4, INT64_MIN / 4};
    for (int step = 0; step < 4000; ++step) {
        const int32_t owner = owners[rng() % 5];
        const int32_t key = keys[rng() % 5];
        const int64_t amount = amounts[rng() % 9];
        google::protobuf::Map<int32_t, int64_t> invest;
        invest[key] = amount;
        response::ElementOperateResp resp;
        // The whole choice of operation sits inside the check, so an exception from any of the
        // branches ends the test at that step.
        ASSERT_NO_THROW({
            switch (rng() % 6) {
                case 0: storages.Add(owner, key, amount); break;
                case 1: storages.Remove(owner, key, amount); break;
                // Tile ids run from 0 to 4, while only 1 to 3 were set up above.
                case 2: tiles.TryUnlockTile(owner, static_cast<int32_t>(rng() % 5), &invest, resp, rng() % 2); break;
                case 3:
                    // Paying directly is tried only when the investment was accepted but the
                    // upgrade could not start from it.
                    if (upgrades.Invest(owner, *profile, warehouse, &invest) && !upgrades.TryStartUpgrade(profile, warehouse))
                        upgrades.TryPayAndStartUpgrade(owner, profile, warehouse, &invest);
                    break;
                case 4: {
                    public_::Item cost;
                    upgrades.TrySpeedUp(owner, profile, warehouse, cost);
                    break;
                }
                // Moves time on, so timers started by an upgrade can run out between two
                // operations.
                default: player_->Tick(0.5f); break;
            }
        });
        // Counts live in three places: the player's items, the elements' bags and what has been
        // invested in tiles. All three are checked after every step, so the first operation that
        // drives one below 0 is the one reported.
        for (const auto& [k, item] : base_->items) ASSERT_GE(item->count, 0) << "step " << step;
        for (const auto& [id, bag] : detail_->Data->elementBagMap)
            for (const auto& [k, n] : bag->storageMap) ASSERT_GE(n, 0) << "step " << step;
        for (const auto& [id, tile] : detail_->Data->tileMap)
            for (const auto& [k, n] : tile->investedResMap) ASSERT_GE(n, 0) << "step " << step;
    }
}

}  // namespace
}  // namespace homeland_test
