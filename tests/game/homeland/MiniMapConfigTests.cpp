// The mini-map's configuration from a land: which tiles get a cell, with what colour, icon and
// blink; resource clusters; ground; regions and their exchange elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/MiniMapConfigBuilder.h"
#include "game/homeland/HomelandFixture.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace homeland_test {
namespace {

using ::Core::Model::WorldV2::LandConfig::BlinkingCondition;
using ::Core::Model::WorldV2::LandConfig::MiniMapCfg;
using ::Core::Model::WorldV2::LandConfig::MiniMapTileCfg;

// An item key is type * 100 + id, so 1101 is type 11, id 1. Splitting it with / and % works as
// long as the id stays below 100.
constexpr int32_t kFruit = 1101, kLog = 1201, kReward = 1301;  // item keys with icons

public_::Item ItemOfKey(int32_t key) {
    public_::Item item;
    item.set_type(key / 100);
    item.set_id(key % 100);
    return item;
}

// Tests place tiles and elements in the land that HomelandFixture provides as detail_, then call
// Build and look at the returned config. Tiles and elements get positions as well as ids, because
// a cell's grid indices are checked against those positions.
class MiniMapConfigTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // ConfigTables::Res is static, so each test starts with a new table holding just these
        // three icons.
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        for (int32_t key : {kFruit, kLog, kReward}) {
            auto model = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            model->icon = "icon_item_" + std::to_string(key);
            // ItemKeyOf takes the id before the type: 1201 is passed as (1, 12).
            ConfigTables::Res->assetsModel.Set(protocol::ItemKeyOf(key % 100, key / 100), model);
        }
    }
    // A tile whose centre lies in grid cell (x, z) (cells of 6 units; scaled world positions).
    void Tile(int32_t id, int32_t x, int32_t z, const char* model = "tile_entity_ground", int32_t region = 1) {
        auto p = AddTileProfile(id, region);
        // Positions are stored unscaled. Centre(2) is 1.5 * 6 = 9 and Centre(-1) is -0.5 * 6 = -3,
        // each divided by ScaleFactor. With no column 0, column 1 spans 0 to 6 and column -1 spans
        // -6 to 0 in scaled units.
        p->basic->worldPos = {Centre(x), 0, Centre(z)};
        p->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
        p->attr->modelId = model;
    }
    // The cell (x, z) is given apart from the tile id, so callers must pass the same cell they
    // gave that tile. The attr is filled in directly, which relies on AddProfile having created
    // it.
    std::shared_ptr<ElementInfoProfile> Element(int32_t id, int32_t tile, int32_t x, int32_t z, const std::string& model,
                                                std::vector<std::string> tags = {}, int32_t poolItem = 0) {
        auto p = AddProfile(id, 2, tile);
        p->basic->worldPos = {Centre(x), 0, Centre(z)};
        p->attr->modelId = model;
        for (auto& t : tags) p->attr->tags.Add(t);
        // With poolItem 0 no product is created here, which is how the "field without pool" case
        // gets an element with no pool item.
        if (poolItem) {
            p->attr->product = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductInfo>();
            auto entry = std::make_shared<::Core::Model::WorldV2::ElementConfig::ItemWeight>();
            entry->item = ItemOfKey(poolItem);
            p->attr->product->randomPool.push_back(entry);
        }
        return p;
    }
    // The unscaled world coordinate of the middle of grid column or row c (c never 0).
    float Centre(int32_t c) const { return (c > 0 ? c - 0.5f : c + 0.5f) * 6.0f / detail_->ScaleFactor; }

    // The grid index is rebuilt on each call, since tests add their tiles just before it. Place
    // tiles and elements first, then build.
    std::shared_ptr<MiniMapCfg> Build(bool clusters = true) {
        LandDetailIndexer::BuildTileGridIndex(*detail_);
        return MiniMapConfigBuilder::Build(clusters);
    }
    // Returns the first cell for the tile, or null if it has none. The pointer is borrowed from
    // cfg, so the config must outlive it.
    static const MiniMapTileCfg* CellOf(const MiniMapCfg& cfg, int32_t tile) {
        for (const auto& c : cfg.tileCfg)
            if (c->tileId == tile) return c.get();
        return nullptr;
    }
};

TEST_F(MiniMapConfigTest, AnElementsKindGivesItsTilesCell) {
    struct Case {
        const char* name;
        std::string model;
        std::vector<std::string> tags;
        int32_t poolItem;
        const char* color;  // nullptr: no cell
        std::string icon;
        BlinkingCondition blink;
    };
    // Some rows differ in one input to show what decides. The two decoration_entity_7 rows differ
    // only in the landmark tag, and without it there is no cell. The two fields differ only in the
    // pool, and without one the icon falls back to icon_quest. "hen" and "tree_small" share the
    // pool item 1201, but only the tagged one is drawn.
    const std::vector<Case> cases = {
        {"storage", "storage_entity_1", {}, 0, "#577E21", "Icon_Storehouse", BlinkingCondition::WarehouseFull},
        {"exchange", "exchange_entity_2", {}, 0, "#577E21", "icon_item_1301", BlinkingCondition::ResExchangeable},
        {"field", "crop_entity_field_1", {}, kFruit, "#BF731D", "icon_item_1101", BlinkingCondition::None},
        {"field without pool", "crop_entity_field_1", {}, 0, "#BF731D", "icon_quest", BlinkingCondition::None},
        {"fish pond", "crop_entity_fishpond", {}, 0, "#0072F8", "icon_digital_1001", BlinkingCondition::None},
        {"main home", "main_home", {"main_home"}, 0, "#577E21", "", BlinkingCondition::None},
        {"landmark", "decoration_entity_7", {"landmark"}, 0, "#577E21", "", BlinkingCondition::None},
        {"plain decoration", "decoration_entity_7", {}, 0, nullptr, "", BlinkingCondition::None},
        {"movable crop", "hen", {"crop_movable"}, kLog, "#7EBB3A", "icon_item_1201", BlinkingCondition::None},
        {"anything else", "tree_small", {}, kLog, nullptr, "", BlinkingCondition::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole loop, so the previous case's element has to go before the
        // next one takes id 70.
        detail_->ElementProfiles.Remove(70);
        Tile(5, 2, -1, "tile_entity_rock");  // not ground: only the element can draw it
        auto e = Element(70, 5, 2, -1, c.model, c.tags, c.poolItem);
        // The exchange row is recognised by its expected blink. Its icon comes from the reward of
        // the inventory entry added here: type 13, id 1 gives icon_item_1301.
        if (c.blink == BlinkingCondition::ResExchangeable) {
            e->attr->exchange = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeInfo>();
            auto entry = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo>();
            entry->exchangeReward = ItemOfKey(kReward);
            e->attr->exchange->exchangeInventory.push_back(entry);
        }
        const auto cfg = Build();
        const MiniMapTileCfg* cell = CellOf(*cfg, 5);
        // A null color stands for "no cell", and the loop must move on here because the checks
        // below dereference the cell.
        if (!c.color) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        // value_or("") makes an unset optional and an empty text compare alike, so the rows with
        // icon "" accept either.
        EXPECT_EQ(cell->bgColor.value_or(""), c.color);
        EXPECT_EQ(cell->iconAsset.value_or(""), c.icon);
        EXPECT_EQ(cell->blinkingCond, c.blink);
        // A blinking cell names the element that drives it, 70 here; a cell that doesn't blink
        // keeps 0.
        EXPECT_EQ(cell->blinkingEleId, c.blink == BlinkingCondition::None ? 0 : 70);
        EXPECT_EQ(cell->tileIndexX, 2);
        EXPECT_EQ(cell->tileIndexZ, -1);
    }
}

TEST_F(MiniMapConfigTest, TheFirstToClaimATileKeepsItAndGroundFillsTheRest) {
    Tile(1, 1, 1);
    Tile(2, 2, 1, "tile_entity_bridge_3");
    // The name contains "bridge" but the tile is expected in the ground colour, unlike tile 2, so
    // the word alone must not select the bridge colour.
    Tile(3, 3, 1, "tile_entity_dock_bridge");
    Tile(4, 4, 1, "tile_entity_water");
    Element(10, 1, 1, 1, "storage_entity");                 // first in profile order
    Element(11, 1, 1, 1, "crop_entity_field", {}, kFruit);  // same tile: drawn by the storage
    const auto cfg = Build();
    // Four tiles give three cells: the storage on 1, the bridge on 2 and the dock bridge on 3,
    // with nothing for water. Drawing tile 1 again for the field or as ground would raise the
    // count.
    ASSERT_EQ(cfg->tileCfg.size(), 3u);
    EXPECT_EQ(cfg->tileCfg[0]->tileId, 1);
    EXPECT_EQ(cfg->tileCfg[0]->iconAsset.value_or(""), "Icon_Storehouse");  // not redrawn as ground
    EXPECT_EQ(CellOf(*cfg, 2)->bgColor.value_or(""), "#FED21D");
    EXPECT_EQ(CellOf(*cfg, 3)->bgColor.value_or(""), "#7EBB3A");  // a dock bridge is ground
    EXPECT_EQ(CellOf(*cfg, 4), nullptr);
}

TEST_F(MiniMapConfigTest, AResourceClusterNeedsTwoOfOneProduct) {
    // Rock tiles get no ground cell, so a cell found here can only come from the elements on the
    // tile.
    Tile(1, 1, 1, "tile_entity_rock");
    Tile(2, 2, 1, "tile_entity_rock");
    Element(20, 1, 1, 1, "crop_entity_berry_1", {}, kFruit);
    Element(21, 1, 1, 1, "crop_entity_tree_log_1", {}, kLog);  // one each: no cell
    // Tile 2 holds 1101 twice and 1201 once, so the cluster shows icon_item_1101. The berries have
    // different model ids, berry_1 and berry_2, yet still count together.
    Element(22, 2, 2, 1, "crop_entity_berry_1", {}, kFruit);
    Element(23, 2, 2, 1, "crop_entity_mine2_1", {}, kLog);
    Element(24, 2, 2, 1, "crop_entity_berry_2", {}, kFruit);
    auto cfg = Build();
    EXPECT_EQ(CellOf(*cfg, 1), nullptr);
    const MiniMapTileCfg* cluster = CellOf(*cfg, 2);
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->bgColor.value_or(""), "#7EBB3A");
    EXPECT_EQ(cluster->iconAsset.value_or(""), "icon_item_1101");
    EXPECT_EQ(cluster->tileIndexX, 2);
    EXPECT_EQ(cluster->tileIndexZ, 1);
    // The homeland draws no clusters.
    EXPECT_TRUE(Build(false)->tileCfg.empty());
}

TEST_F(MiniMapConfigTest, RegionsSpanAllTheirTilesAndListTheirExchanges) {
    Tile(1, -2, 1, "tile_entity_ground", 1);
    Tile(2, 3, 1, "tile_entity_water", 1);  // no cell, still in the span
    Tile(3, 5, 2, "tile_entity_ground", 2);
    // The index is filled by hand, by region and then by element type. Type 4 supplies the
    // exchange list; 42 sits under type 2 and must stay out of it.
    detail_->ElementsByRegionAndType[1][4] = {40, 41};
    detail_->ElementsByRegionAndType[1][2] = {42};
    detail_->ElementsByRegionAndType[9][4] = {43};  // no such region among the tiles
    const auto cfg = Build();
    // Regions come from the tiles, not from the element index, so the entry for region 9 creates
    // none and the count is 2.
    ASSERT_EQ(cfg->regionCfg.Count(), 2);
    const auto& one = *cfg->regionCfg.Find(1);
    EXPECT_EQ(one->StartX, -2);
    EXPECT_EQ(one->EndX, 3);
    EXPECT_EQ(one->ExchangeEleId, (std::vector<int32_t>{40, 41}));
    const auto& two = *cfg->regionCfg.Find(2);
    // A region with a single tile column starts and ends in it, and without an index entry its
    // exchange list is empty rather than missing.
    EXPECT_EQ(two->StartX, 5);
    EXPECT_EQ(two->EndX, 5);
    EXPECT_TRUE(two->ExchangeEleId.empty());
}

TEST_F(MiniMapConfigTest, TilesBeyondTheMapAreSkippedWithAWarning) {
    // The capture has to exist before Build runs, or the warnings checked below would not be
    // recorded.
    engine::LogCapture log;
    Tile(1, 1, 1);
    Tile(2, 10000, 1);
    // One tile is too far out along positive x, the other along negative z, so both axes and both
    // directions are covered.
    Tile(3, 1, -10001);
    const auto cfg = Build();
    // Tiles 2 and 3 are ordinary ground and would have cells if they were in range. One bad tile
    // must not stop the others from being built.
    ASSERT_EQ(cfg->tileCfg.size(), 1u);
    EXPECT_EQ(cfg->tileCfg[0]->tileId, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "mini-map: tile 2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "mini-map: tile 3"));
    // Without a land: an empty map.
    HomelandContext::LandDetail.reset();
    // The builder is called directly because the Build helper would first index detail_. This
    // check comes last since the land is gone afterwards.
    EXPECT_TRUE(MiniMapConfigBuilder::Build(true)->tileCfg.empty());
}

}  // namespace
}  // namespace homeland_test
