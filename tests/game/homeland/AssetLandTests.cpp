// The packaged homeland (assets/localConfig_*) read into the records and run through the rules.
#include <gtest/gtest.h>

#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/items/ItemConversion.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/HomelandFixture.h"
#include "model/RoleBird.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/json/DocumentJson.h"

namespace homeland_test {
namespace {

// The model name is used twice: to pick the file, so "land_1001" reads localConfig_land_1001.json,
// and to tell the loader which document it is given.
template <class T>
std::shared_ptr<T> Asset(const std::string& model) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_" + model + ".json");
    return protocol::LoadDocument<T>(model, engine::File::ReadAllText(path));
}

// Puts the packaged land in the place of the base fixture's small hand-made one, so the same rule
// classes run on real configuration. Tests read the raw documents from the fields below and the
// assembled profiles from detail_.
class AssetLandTest : public HomelandFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, because the rest of this method fills the detail_ it
        // provides.
        HomelandFixture::SetUp();
        land = Asset<::Core::Model::WorldV2::LandConfig::LandInfo>("land_1001");
        attrs = Asset<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
        roles = Asset<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>("role_config");
        // Rules look resources and attributes up through these static tables, so they must point
        // at the packaged documents before a rule runs.
        ConfigTables::Res = Asset<ResCfgBundle>("basic_resource_cfg");
        ConfigTables::MapAttr = attrs;
        // A fatal failure in SetUp makes googletest skip the test body, and returning here also
        // keeps the loops below from dereferencing a missing document.
        ASSERT_TRUE(land && attrs && roles && ConfigTables::Res);
        // The profiles as a land builder makes them: placement plus attribute template.
        detail_->ElementProfiles.Clear();
        detail_->ScaleFactor = land->scaleFactor;
        for (const auto& [id, info] : land->elementMap) {
            auto p = std::make_shared<ElementInfoProfile>();
            p->basic = info;
            // An attrId without a template leaves attr null instead of failing here. Tests that
            // walk the profiles therefore check p->attr before they use it.
            p->attr = attrs->elementAttrMap.GetValueOrDefault(info->attrId, nullptr);
            detail_->ElementProfiles.Set(id, p);
        }
        for (const auto& [id, info] : land->tileMap) {
            auto p = std::make_shared<TileInfoProfile>();
            p->basic = info;
            p->attr = attrs->tileAttrMap.GetValueOrDefault(info->attrId, nullptr);
            detail_->TileProfiles.Set(id, p);
        }
        for (const auto& [id, group] : land->groupMap) detail_->ElementGroups.Set(id, group);
        for (const auto& [id, region] : land->regionMap) detail_->Regions.Set(id, region);
        // Stays null when the land names a rule the bundle does not hold; DocumentsHoldTheHomeland
        // checks for that.
        detail_->OperationRule = attrs->operationRuleMap.GetValueOrDefault(land->operationRuleId, nullptr);
        // Both index builds work from what detail_ holds at this moment, so they come after the
        // profiles, groups and regions are filled. A profile added later would not be in the
        // lookups by required tile or grid key.
        LandDetailIndexer::BuildElementIndices(*detail_);
        LandDetailIndexer::BuildTileGridIndex(*detail_);
        // Tile 1 is the land's opened tile with state 1. Tile 2 gets a record too but keeps its
        // default state, which is what the unlock test starts from.
        auto first = std::make_shared<TileData>();
        first->id = 1;
        first->state = 1;
        detail_->Data->tileMap.SetItem(1, first);
        auto second = std::make_shared<TileData>();  // known, still locked
        second->id = 2;
        detail_->Data->tileMap.SetItem(2, second);
        // Only these three elements are added as live data here. The unlock test then looks for
        // 207, 307 and 308 to appear through the rules.
        for (int32_t id : {106, 107, 203}) AddElement(id, 1);
        detail_->Data->maxCapacity.SetValue(200);
    }
    std::shared_ptr<::Core::Model::WorldV2::LandConfig::LandInfo> land;
    // The same bundle is published as ConfigTables::MapAttr, so direct lookups in a test and
    // lookups made by the rules agree.
    std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> attrs;
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> roles;
};

TEST_F(AssetLandTest, DocumentsHoldTheHomeland) {
    EXPECT_TRUE(roles->playerRoleCfg.ContainsKey(kPlayer));
    // Each career's tag marks an element of the land.
    EXPECT_EQ(roles->careerTagMap.Count(), 2);
    for (const auto& [career, tag] : roles->careerTagMap) {
        // Starts false for each career and is or-ed over all profiles, so one matching element is
        // enough, and a career without one is reported by its tag.
        bool tagged = false;
        for (const auto& [id, p] : detail_->ElementProfiles) tagged |= p && p->attr && p->attr->tags.Contains(tag);
        EXPECT_TRUE(tagged) << tag;
    }
    EXPECT_EQ(land->regionMap.Count(), 2);
    EXPECT_EQ(detail_->ElementsByRequiredTile[2].Count(), 4);  // the site, the workshop, the pen, the wishing building
    // The default 0 marks a missing grid key, so a lookup that fails cannot pass for tile 1 or
    // tile 4.
    EXPECT_EQ(detail_->TileByGridKey.GetValueOrDefault("1_0_1", 0), 1);
    EXPECT_EQ(detail_->TileByGridKey.GetValueOrDefault("2_0_2", 0), 4);
    EXPECT_TRUE(detail_->OperationRule && detail_->OperationRule->resLimitType == 1);
    int32_t currency;
    int64_t cost;
    // A fatal check, because currency and cost have no initial value and are read only if the
    // conversion succeeds. 95 of item 201 are priced at 10.
    ASSERT_TRUE(ItemConversion::TryConvert(201, 95, currency, cost));
    EXPECT_EQ(cost, 10);
}

TEST_F(AssetLandTest, UnlockingTileTwoOpensTheWorkshopAndTheSite) {
    ElementStorageLogic storages;
    TimerService timers;
    ElementCraftingLogic crafting;
    // The closures capture the local storages by reference, so storages and timers are declared
    // before crafting and outlive it. Crafting never sees the storage class itself, only these
    // calls.
    crafting.Access = {&timers, [&](int32_t o, int32_t k) { return storages.GetHeld(o, k); },
                       [&](int32_t o, int32_t k, int64_t n) { storages.Add(o, k, n); },
                       [&](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); },
                       [&](int32_t o) { return storages.GetFreeSpace(o); }};
    TileUnlockLogic tiles;
    // Reuses crafting's storage closures, so both rule sets count in the same storage. The last
    // callback hands an opened element to crafting, and the queues of 307 and 308 are expected as
    // a result.
    tiles.Access = {crafting.Access.GetHeld, crafting.Access.Add, crafting.Access.Remove,
                    [&](int32_t id) { crafting.InitElement(id); }};
    Give(201, 25);
    google::protobuf::Map<int32_t, int64_t> invest;
    invest[201] = 25;
    response::ElementOperateResp resp;
    resp.set_operatefromid(kPlayer);
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 2, &invest, resp, false));
    // 25 were given and 25 offered, yet 5 remain: the tile takes the 20 it costs, not the whole
    // offer.
    EXPECT_EQ(Held(201), 5);
    EXPECT_EQ(Held(101), 50);
    EXPECT_TRUE(detail_->Data->elementMap.ContainsKey(207));
    // The element is created by the unlock but starts at level 0.
    EXPECT_EQ(detail_->Data->elementMap.Item(207)->levelStage->lv.Value(), 0);
    // Fatal, since the next lines dereference the queue record without a further check.
    ASSERT_TRUE(detail_->Data->craftingQueueMap.ContainsKey(307));
    EXPECT_EQ(detail_->Data->craftingQueueMap.Item(307)->maxSlotCnt.Value(), 4);
    EXPECT_EQ(detail_->Data->craftingQueueMap.Item(307)->maxWorkerCnt.Value(), 1);
    ASSERT_TRUE(detail_->Data->craftingQueueMap.ContainsKey(308));  // the pen opens with the workshop
    EXPECT_EQ(detail_->Data->craftingQueueMap.Item(308)->maxSlotCnt.Value(), 2);
    EXPECT_EQ(storages.GetCapacity(203), 100);
}

// Three spots for exposures, and the rides: decorations on the first tile.
TEST_F(AssetLandTest, TheLandHoldsThreeExposureSpotsAndFourRides) {
    int spots = 0;
    // The condition adds 0 or 1 per profile, and its null checks skip elements that have no
    // attribute template.
    for (const auto& [id, p] : detail_->ElementProfiles) spots += p && p->attr && p->attr->eleType == 9;
    EXPECT_EQ(spots, 3);
    struct Case {
        int32_t id;
        const char* model;
    } cases[] = {{211, "ride_carousel"}, {212, "ride_ferris_wheel"}, {213, "ride_seat"}, {214, "ride_dance_stage"}};
    for (const auto& c : cases) {
        // Find gives a pointer to the stored shared_ptr, so a missing id and a stored null are two
        // separate failures. The assertion covers both before anything is read.
        const auto* p = detail_->ElementProfiles.Find(c.id);
        ASSERT_TRUE(p && *p && (*p)->attr && (*p)->basic) << c.id;
        EXPECT_EQ((*p)->attr->modelId, c.model) << c.id;
        EXPECT_EQ((*p)->attr->eleType, 7) << c.id;
        EXPECT_TRUE((*p)->attr->tags.Contains("decoration")) << c.id;
        EXPECT_EQ((*p)->basic->tileId, 1) << c.id;
    }
}

// The land's pen, wishing building, exchange house and wandering crop, each with the parts its
// view reads.
TEST_F(AssetLandTest, TheLandHoldsItsPenWishingExchangeAndWanderingCrop) {
    struct Case {
        int32_t id;
        const char* model;
        int32_t eleType;
    } cases[] = {{308, "animal_pen", 7}, {309, "shell_wishing", 7}, {403, "exchange_house", 4}, {430, "crop_movable", 2}};
    for (const auto& c : cases) {
        const auto* p = detail_->ElementProfiles.Find(c.id);
        ASSERT_TRUE(p && *p && (*p)->attr) << c.id;
        EXPECT_EQ((*p)->attr->modelId, c.model) << c.id;
        EXPECT_EQ((*p)->attr->eleType, c.eleType) << c.id;
    }
    // Read without null checks because the loop above has already asserted that 308, like 403 and
    // 430, has a profile with attributes.
    const auto& pen = (*detail_->ElementProfiles.Find(308))->attr;
    ASSERT_TRUE(pen->craft);
    ASSERT_EQ(pen->craft->craftingItemList.size(), 1u);
    // The pen stores only a recipe id, so the recipe must also exist in the attribute bundle and
    // must cost something to make.
    const auto* feed = attrs->recipeInfoMap.Find(pen->craft->craftingItemList[0]->recipeId);
    ASSERT_TRUE(feed && *feed);
    EXPECT_FALSE((*feed)->costItems.empty());
    const auto& house = (*detail_->ElementProfiles.Find(403))->attr;
    ASSERT_TRUE(house->exchange);
    ASSERT_FALSE(house->exchange->exchangeInventory.empty());
    for (const auto& ex : house->exchange->exchangeInventory) {
        ASSERT_TRUE(ex && ex->exchangeReward);
        // Every traded and paid item is a known resource.
        EXPECT_TRUE(ConfigTables::Res->assetsModel.ContainsKey(ex->exchangeId)) << ex->exchangeId;
        // The reward is a whole item, so it is reduced to its key before the lookup; exchangeId is
        // already such a key.
        EXPECT_TRUE(ConfigTables::Res->assetsModel.ContainsKey(protocol::ItemKeyOf(*ex->exchangeReward)));
    }
    const auto& crop = (*detail_->ElementProfiles.Find(430))->attr;
    ASSERT_TRUE(crop->productStage);
    // The crop needs at least one stage, not just the productStage record itself.
    EXPECT_GT(crop->productStage->productStages.Count(), 0);
}

}  // namespace
}  // namespace homeland_test
