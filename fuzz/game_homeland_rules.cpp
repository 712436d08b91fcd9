// Random operation sequences (ids, amounts, times) through the homeland rule modules on a small
// land: nothing throws and no count goes below 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/kit/TimeKit.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/WorldEffectLogic.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

namespace {

using namespace homeland_model;

// Reading past the end yields 0, so an operation cut short by the end of the input still runs,
// with zeros for its last fields.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    // Most bytes are small signed amounts, such as 0xFF for -1. 0x7F and 0x80 stand for half the
    // 64-bit limits, large enough to strain the arithmetic while the sum of two of them still
    // fits.
    int64_t Amount() {
        const auto b = static_cast<int8_t>(Byte());
        return b == -128 ? INT64_MIN / 2 : b == 127 ? INT64_MAX / 2 : b;
    }
};

constexpr int32_t kPlayer = 106, kWarehouse = 203, kWorkshop = 307, kBuilding = 107;
// 201 and 109 have conversion formulas in BuildLand, 301 is the recipe's output and 501 the
// formulas' cost item. 0 and -5 test keys that no table holds.
constexpr int32_t kKeys[] = {101, 201, 301, 501, 109, 0, -5};

// Stores the profile and the element data under one id, as the rules look up both. The level is
// set without an event so that building the land triggers no reaction, and the profile is returned
// for the caller to extend.
std::shared_ptr<ElementInfoProfile> Profile(LandDetail& d, int32_t id, int32_t type, int32_t capability) {
    auto p = std::make_shared<ElementInfoProfile>();
    p->basic->id = id;
    p->basic->tileId = 1;
    p->attr->eleType = type;
    p->attr->capability = capability;
    d.ElementProfiles.Set(id, p);
    auto e = std::make_shared<ElementData>();
    e->id = id;
    e->levelStage->lv.SetValueWithoutEvent(1);
    d.Data->elementMap.SetItem(id, e);
    return p;
}

// Rebuilds land and tables for each input, so no input sees what another changed. Reset comes
// first because the land filled here is the one it leaves in the context.
void BuildLand() {
    HomelandContext::Reset();
    auto d = HomelandContext::LandDetail;
    d->LandId = 1001;
    Profile(*d, kPlayer, 6, 0);
    auto w = Profile(*d, kWarehouse, 3, 0b11);
    w->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
    auto level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
    // Levels 1 to 3 get capacities 50, 100 and 150 and need 5, 10 and 15 of item 201.
    for (int lv = 1; lv <= 3; ++lv) {
        auto cfg = std::make_shared<ElementLevelCfg>();
        cfg->lv = lv;
        cfg->capacity = 50 * lv;
        cfg->duration = 3;
        cfg->requiredItems.Set(201, 5 * lv);
        level->levelV2.push_back(cfg);
    }
    w->attr->level = level;
    // The building shares the warehouse's level object, so an edit to that table shows in both.
    Profile(*d, kBuilding, 7, 1)->attr->level = level;
    Profile(*d, kWorkshop, 7, 1 << 6)->attr->craft = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingInfo>();
    for (int i = 1; i <= 4; ++i) {
        auto t = std::make_shared<TileInfoProfile>();
        t->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
        t->basic->id = i;
        // The first neighbour closes a ring, 1 to 2, 2 to 3, 3 to 4 and 4 to 1; the second, 9, has
        // no profile, so the rules must cope with an unknown neighbour.
        t->basic->nearIds = {i % 4 + 1, 9};
        t->basic->unlockCfg = std::make_shared<::Core::Model::Component::Unlock::UnlockCfg>();
        // Tiles 1 and 3 cost 7 of item 201; tiles 2 and 4 have an unlock entry that asks for
        // nothing.
        if (i % 2) t->basic->unlockCfg->requiredItems.Set(201, 7);
        d->TileProfiles.Set(i, t);
    }
    // Only tile 1 starts with tile data; the others have a profile alone and are left for the
    // unlock operation.
    auto tile = std::make_shared<TileData>();
    tile->id = 1;
    d->Data->tileMap.SetItem(1, tile);
    // The indices are derived from the land's contents, so they are built after the last profile
    // has been added.
    LandDetailIndexer::BuildElementIndices(*d);
    LandDetailIndexer::BuildTileGridIndex(*d);

    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    for (int32_t key : {201, 109}) {
        auto f = std::make_shared<::Core::Model::WorldV2::Resource::ItemConvertFormula>();
        f->formulaType = 1;
        f->formulaParamId = key;
        f->costId = 501;
        ConfigTables::Res->itemConvertFormula.Set(key, f);
        auto p = std::make_shared<::Core::Model::WorldV2::Resource::FormulaTypeAParam>();
        auto in = std::make_shared<::Core::Model::WorldV2::Resource::FormulaAInterval>();
        in->itemEnd = 100;
        in->costEnd = key == 109 ? 100 : 10;
        p->intervalList.push_back(in);
        ConfigTables::Res->formulaTypeAParam.Set(key, p);
    }
    ConfigTables::MapAttr = std::make_shared<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>();
    auto recipe = std::make_shared<RecipeInfo>();
    // This is the only recipe, while the crafting operation sends ids from -2 to 2, so most of its
    // requests name an unknown one.
    recipe->id = 1;
    recipe->cd = 2;
    recipe->outputItem = protocol::ItemFromKey(301, 1);
    recipe->costItems.push_back(protocol::ItemFromKey(201, 1));
    ConfigTables::MapAttr->recipeInfoMap.Set(1, recipe);
}

// Covers the player's items and the bags of all elements. A null item entry is allowed and
// skipped.
void Check(const ::Core::Model::Base::BaseData& base) {
    for (const auto& [key, item] : base.items)
        if (item && item->count < 0) std::abort();
    for (const auto& [id, bag] : HomelandContext::LandDetail->Data->elementBagMap)
        for (const auto& [key, n] : bag->storageMap)
            if (n < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)once;
    // One frame loop for the whole run (making one resets the world, which is slow); loops of
    // earlier inputs' timer services end at their next check.
    static auto clock = std::make_shared<engine::ManualClock>();
    static engine::Player player(clock);
    int64_t server = 1'800'000'000;
    // The getter refers to a local variable, so ResetHooks must run before this function returns.
    TimeKit::SetupServerTimeGetter([&server] { return server; });
    BuildLand();
    auto base = std::make_shared<::Core::Model::Base::BaseData>();
    ItemStorageSet::Player().Base = base;
    {
        // The timers and storages are declared before the modules that hold pointers or references
        // to them, so they are destroyed after those modules.
        TimerService timers;
        ElementStorageLogic storages;
        // These three lambdas are the modules' way to the items, so that unlocking, upgrading and
        // crafting all work on the same storages and Check sees their combined effect.
        auto held = [&](int32_t o, int32_t k) { return storages.GetHeld(o, k); };
        auto add = [&](int32_t o, int32_t k, int64_t n) { storages.Add(o, k, n); };
        auto remove = [&](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); };
        TileUnlockLogic tiles;
        tiles.Access = {held, add, remove, [](int32_t) {}};
        ElementUpgradeLogic upgrades;
        upgrades.Access = {&timers, held, remove, [](int32_t) {}};
        ElementCraftingLogic crafting;
        crafting.Access = {&timers, held, add, remove, [&](int32_t o) { return storages.GetFreeSpace(o); }};
        crafting.InitElement(kWorkshop);
        WorldEffectLogic effects;
        effects.Init(&timers);
        // 0 and 999 have no profile, so operations also run for owners that do not exist.
        const int32_t owners[] = {kPlayer, kWarehouse, kBuilding, 0, 999};

        Reader in{data, size};
        try {
            // Each round takes at least one byte, so the loop ends. A full round uses five, and
            // the crafting and time operations read one more.
            while (in.n) {
                const uint8_t op = in.Byte() % 8;
                const int32_t owner = owners[in.Byte() % 5];
                const int32_t key = kKeys[in.Byte() % 7];
                const int64_t amount = in.Amount();
                const bool fill = in.Byte() & 1;
                // Both are fetched again each round, so an entry replaced by an earlier operation
                // is not used in its old form.
                std::shared_ptr<ElementInfoProfile> profile;
                std::shared_ptr<ElementData> element;
                HomelandContext::LandDetail->ElementProfiles.TryGetValue(kBuilding, profile);
                HomelandContext::LandDetail->Data->elementMap.TryGetValue(kBuilding, element);
                google::protobuf::Map<int32_t, int64_t> invest;
                invest[key] = amount;
                switch (op) {
                    case 0: storages.Add(owner, key, amount); break;
                    case 1: storages.Remove(owner, key, amount); break;
                    case 2: {
                        response::ElementOperateResp resp;
                        // The remainder keeps its sign, so tile ids run from -5 to 5, of which
                        // only 1 to 4 have a profile.
                        tiles.TryUnlockTile(owner, static_cast<int32_t>(amount % 6), &invest, resp, fill);
                        break;
                    }
                    case 3:
                        // Payment for the remaining items is tried only when the investment was
                        // accepted, the upgrade still could not start and the fill bit is set.
                        if (upgrades.Invest(owner, *profile, element, &invest) && !upgrades.TryStartUpgrade(profile, element) && fill)
                            upgrades.TryPayAndStartUpgrade(owner, profile, element, &invest);
                        break;
                    case 4: {
                        public_::Item cost;
                        upgrades.TrySpeedUp(owner, profile, element, cost);
                        break;
                    }
                    case 5: {
                        // The queue is looked up anew each time and may be null, which the
                        // crafting calls have to accept.
                        auto queue = HomelandContext::LandDetail->Data->craftingQueueMap.GetValueOrDefault(kWorkshop, nullptr);
                        request::OperateElementInfo info;
                        info.set_eleid(kWorkshop);
                        info.set_recipeid(static_cast<int32_t>(amount % 3));
                        info.set_recipecnt(amount);
                        // Slots run from -3 to 3, so negative indices are tried too.
                        info.set_slotindex(static_cast<int32_t>(amount % 4));
                        std::vector<public_::Item> items;
                        public_::Item item;
                        switch (in.Byte() % 5) {
                            case 0: fill ? crafting.TryStartWithFill(owner, info, queue) : crafting.TryStart(owner, info, queue); break;
                            case 1: crafting.TryCancel(owner, kWorkshop, info.slotindex(), queue, items); break;
                            case 2: crafting.TryClaim(owner, kWorkshop, info, queue, item); break;
                            case 3: crafting.TryClaimAll(owner, kWorkshop, queue, items); break;
                            default: crafting.TrySpeedUp(owner, kWorkshop, info.slotindex(), queue, item); break;
                        }
                        break;
                    }
                    case 6: {
                        auto e = std::make_shared<::Core::Model::WorldV2::Effect::EffectData>();
                        e->effectId = static_cast<int32_t>(amount % 3);
                        // An amount below 0 makes an effect that has already ended; even the
                        // largest amount added to the server time stays within 64 bits.
                        e->endTime = fill ? -1 : server + amount;
                        HomelandContext::LandDetail->Effects->effectMap.SetItem(e->effectId, e);
                        break;
                    }
                    default: {
                        const float seconds = static_cast<float>(in.Byte() % 8) * 0.5f;
                        // Server time moves in whole seconds and frame time in halves: 3.5 adds 3
                        // here, and 0.5 adds nothing. It moves before the tick, so timers that run
                        // in the frame read the new time.
                        server += static_cast<int64_t>(seconds);
                        player.Tick(seconds);
                        break;
                    }
                }
                // Checking after every operation stops at the one that broke the rule, before a
                // later one can hide it.
                Check(*base);
            }
        } catch (...) {
            std::abort();
        }
        // The effects were initialised with the timers, so they let go while the timers still
        // exist.
        effects.Release();
    }
    // The storage set and the tables are global; clearing them keeps this input's data from
    // reaching the next.
    ItemStorageSet::Player().Base.reset();
    HomelandContext::Reset();
    ConfigTables::Reset();
    TimeKit::ResetHooks();
    return 0;
}
