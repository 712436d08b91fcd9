// The mini-map dialog's layout: columns and content width, region and border bands, cell
// positions (no column or row 0), locked tiles, outlines' corners, colours, blinking, the
// player's marker and the scroll.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/MiniMapDialog.h"
#include "model/Component.h"
#include "model/Land.h"
#include "model/LandConfig.h"

namespace homeland_test {
namespace {

using namespace CoreGamePlay::Peripheral::View::MiniMap::Scripts;
using ::Core::Model::WorldV2::LandConfig::BlinkingCondition;

// Tile and Region only collect configs and land data; nothing is drawn until Layout hands the two
// vectors to the dialog. Cells come out in the order of the Tile calls, with skipped tiles left
// out, which is why tests can address them by index.
class MiniMapDialogTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // Tile writes into Data->tileMap, so Data must exist before the first call.
        detail_->Data = std::make_shared<LandDetailData>();
        // The template must be registered before Template::Get can look it up for Instantiate.
        MiniMapDialog::RegisterTemplate();
        root_ = engine::Instantiate(engine::Template::Get(MiniMapDialog::kTemplate));
        dialog = root_->GetComponent<MiniMapDialog>();
    }
    void TearDown() override {
        // The dialog is destroyed at once, before the base fixture is torn down, in the reverse
        // order of SetUp.
        engine::DestroyImmediate(root_);
        HomelandFixture::TearDown();
    }
    // A tile of `region` (locked unless `unlocked`); its mini-map cell at (x, z).
    std::shared_ptr<MiniMapTileCfg> Tile(int32_t id, int32_t x, int32_t z, bool unlocked = true, int32_t region = 1,
                                         const char* color = "#577E21") {
        // A tile needs three entries: a profile for its region and unlock conditions, a state for
        // locked or unlocked, and the cell config to draw. The grid indices go straight into the
        // config, so no world position is involved here.
        AddTileProfile(id, region);
        auto data = std::make_shared<TileData>();
        data->state = unlocked ? 1 : 0;
        detail_->Data->tileMap.SetItem(id, data);
        auto cfg = std::make_shared<MiniMapTileCfg>();
        cfg->tileId = id;
        cfg->tileIndexX = x;
        cfg->tileIndexZ = z;
        cfg->bgColor = color;
        // The id in the icon name lets a test tell which tile a cell was made from.
        cfg->iconAsset = "icon_" + std::to_string(id);
        tiles.push_back(cfg);
        return cfg;
    }
    // Both ends are inclusive columns: Region(1, 1, 10) is ten columns wide.
    void Region(int32_t id, int32_t start, int32_t end) {
        auto r = std::make_shared<MiniMapRegionCfg>();
        r->Region = id;
        r->StartX = start;
        r->EndX = end;
        regions.push_back(r);
    }
    void Layout(engine::Vector3 player = {0, 0, 0}) { dialog->Layout(tiles, regions, player); }
    // The fixture owns root_; dialog is a component on it and dies with it.
    engine::GameObject* root_ = nullptr;
    MiniMapDialog* dialog = nullptr;
    std::vector<std::shared_ptr<MiniMapTileCfg>> tiles;
    std::vector<std::shared_ptr<MiniMapRegionCfg>> regions;
};

TEST_F(MiniMapDialogTest, ColumnsBandsAndCellsFollowTheTiles) {
    for (int32_t x = 1; x <= 10; ++x) Tile(x, x, 1);
    Region(1, 1, 10);
    Layout();
    const float c = dialog->cellSize;
    // Bounds count columns with the gap at 0 closed up, so tiles 1 to 10 become 0 to 9. Two border
    // columns on the left give -2, three on the right give 12, and 12 - -2 + 1 = 15 columns of
    // width.
    EXPECT_EQ(dialog->MinColumn(), -2);
    EXPECT_EQ(dialog->MaxColumn(), 12);
    EXPECT_FLOAT_EQ(dialog->ContentWidth(), 15 * c);
    ASSERT_EQ(dialog->Bands().size(), 3u);  // border 2, the region's 10, border 3
    const float w = dialog->ContentWidth();
    const float widths[] = {2 * c, 10 * c, 3 * c}, lefts[] = {0, 2 * c, 12 * c};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(dialog->Bands()[i]->bgRect->sizeDelta.x, widths[i]);
        // Bands are placed by their centres, measured from the middle of the content. With w = 15c
        // the centres are c - 7.5c = -6.5c, then 5c - 7.5c + 2c = -0.5c, then 1.5c - 7.5c + 12c =
        // 6c, so the bands touch without overlapping.
        EXPECT_FLOAT_EQ(dialog->Bands()[i]->bgRect->anchoredPosition.x, widths[i] / 2 - w / 2 + lefts[i]);
    }
    EXPECT_EQ(dialog->Bands()[0]->bgImage->color, dialog->Bands()[0]->borderColor);
    EXPECT_FALSE(dialog->Bands()[0]->bgContain->ActiveSelf());
    ASSERT_EQ(dialog->Cells().size(), 10u);
    // Column 1 is the first cell right of the two border columns' start: x' = 0.
    EXPECT_FLOAT_EQ(dialog->Cells()[0]->rect->anchoredPosition.x, c + c * (0 - -2) - w / 2);
    // Row 1 is z' = 2, because row -1 is z' = 1 and there is no row 0 between them.
    EXPECT_FLOAT_EQ(dialog->Cells()[0]->rect->anchoredPosition.y, c * 2 + MiniMapDialog::kOriginY);
}

// Tiles at -1 and 1 are neighbours. If 0 counted as a column or row, they would lie 2c apart
// instead of c.
TEST_F(MiniMapDialogTest, ColumnsAndRowsSkipZero) {
    Tile(1, -1, -1);
    Tile(2, 1, 1);
    Layout();
    const float c = dialog->cellSize;
    ASSERT_EQ(dialog->Cells().size(), 2u);
    const auto a = dialog->Cells()[0]->rect->anchoredPosition, b = dialog->Cells()[1]->rect->anchoredPosition;
    EXPECT_FLOAT_EQ(b.x - a.x, c);  // x' = -1 and 0: side by side
    EXPECT_FLOAT_EQ(b.y - a.y, c);  // z' = 1 and 2
}

TEST_F(MiniMapDialogTest, LockedTilesShowOnlyWhenTheyCouldBeBought) {
    Tile(1, 1, 1);
    Tile(2, 2, 1, false);  // no unlock conditions: drawn
    Tile(3, 3, 1, false);
    // This is a reference to the pointer inside tile 3's profile, so assigning to it gives that
    // tile its unlock config.
    auto& unlock = detail_->TileProfiles.Find(3)->get()->basic->unlockCfg;
    unlock = std::make_shared<::Core::Model::Component::Unlock::UnlockCfg>();
    auto condition = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
    // No condition goes by this key, so tile 3 can't be bought and gets no cell.
    condition->Key = "no_such_condition";
    unlock->condList.push_back(condition);
    Tile(4, 4, 1, true, 1, "577E21");  // not a colour text: black
    tiles.push_back(std::make_shared<MiniMapTileCfg>());  // tile 0: no tile data, skipped
    tiles.back()->blinkingCond = BlinkingCondition::WarehouseFull;
    Layout();
    // Five configs leave three cells: tiles 1, 2 and 4. Index 1 is therefore the locked tile 2,
    // and index 2 is tile 4 with the bad colour text.
    ASSERT_EQ(dialog->Cells().size(), 3u);
    const MiniMapItemBase* open = dialog->Cells()[0];
    const MiniMapItemBase* locked = dialog->Cells()[1];
    EXPECT_EQ(open->bgImage->color, engine::Color(0x57 / 255.0f, 0x7E / 255.0f, 0x21 / 255.0f, 1));
    EXPECT_EQ(open->mainIcon->sprite->name, "icon_1");
    EXPECT_FLOAT_EQ(open->mainIcon->GetTransform()->LocalScale().x, 1.0f);
    // A locked cell ignores its config's look: the background is fully transparent, and icon_quest
    // at 7/9 size replaces icon_2.
    EXPECT_EQ(locked->bgImage->color, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(locked->mainIcon->sprite->name, "icon_quest");
    EXPECT_FLOAT_EQ(locked->mainIcon->GetTransform()->LocalScale().x, 7.0f / 9.0f);
    EXPECT_FALSE(locked->Blinking());
    EXPECT_EQ(dialog->Cells()[2]->bgImage->color, engine::Color(0, 0, 0, 1));
}

TEST_F(MiniMapDialogTest, ColourTexts) {
    struct Case {
        const char* text;
        engine::Color color;
    };
    // A valid text is exactly '#' and six hex digits in either case; 80 is 128, hence 128/255. A
    // missing '#', five or seven digits, a non-hex letter or an empty text all give opaque black
    // instead of an error.
    for (const Case& c : {Case{"#FF0080", {1, 0, 128 / 255.0f, 1}}, Case{"#fed21d", {254 / 255.0f, 210 / 255.0f, 29 / 255.0f, 1}},
                          Case{"FF0080", {0, 0, 0, 1}}, Case{"#FF008", {0, 0, 0, 1}}, Case{"#FF00800", {0, 0, 0, 1}},
                          Case{"#GG0000", {0, 0, 0, 1}}, Case{"", {0, 0, 0, 1}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MiniMapItemBase::ParseColor(c.text), c.color);
    }
}

TEST_F(MiniMapDialogTest, RegionBandsTakeTheirColourByIdAndShowGoodsOnlyWithAnOpenTile) {
    Tile(1, 1, 1, true, 6);
    Tile(2, 2, 1, false, 5);
    Region(6, 1, 1);
    Region(5, 2, 2);
    Region(-7, 3, 3);
    regions[0]->ExchangeEleId = {40};
    // Element 41 has no profile in this test. Region 5 shows no goods, since its tile is locked.
    regions[1]->ExchangeEleId = {41};
    auto exchange = AddProfile(40, 4);
    exchange->attr->exchange = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeInfo>();
    auto item = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo>();
    item->exchangeId = 1101;
    // The same entry is listed twice and two goods are expected, so repeats are not merged.
    exchange->attr->exchange->exchangeInventory = {item, item};
    Layout();
    // Three regions plus a border band at each end make five, so the regions sit at indices 1 to
    // 3.
    ASSERT_EQ(dialog->Bands().size(), 5u);
    const MiniMapRegionBg* six = dialog->Bands()[1];
    const MiniMapRegionBg* five = dialog->Bands()[2];
    const MiniMapRegionBg* minusSeven = dialog->Bands()[3];
    EXPECT_EQ(six->bgImage->color, six->colors[0]);                // 6 % 4 = 2
    EXPECT_EQ(five->bgImage->color, five->colors[1]);              // 1
    // In C++ the remainder takes the sign of the dividend, so -7 % 4 is -3, not 1. Code that picks
    // a colour from it has to cope with negative values.
    EXPECT_EQ(minusSeven->bgImage->color, minusSeven->colors[1]);  // -3
    EXPECT_TRUE(six->bgContain->ActiveSelf());
    EXPECT_EQ(six->goods.size(), 2u);
    EXPECT_FALSE(five->bgContain->ActiveSelf());  // its only tile is locked
    EXPECT_TRUE(five->goods.empty());
}

// The flags run up, right, down, left. The right bar grows by one thickness t for each of up and
// down that is shown, and its centre moves t/2 towards that side, so the growth happens at that
// end alone. With both shown the shifts cancel: length l + 2t, shift 0. The left flag has no
// effect on it.
TEST_F(MiniMapDialogTest, SideBarsMeetTheUpAndDownBars) {
    struct Case {
        std::array<bool, 4> shown;
        float length, shift;  // of the right bar, in thicknesses
    };
    for (const Case& c : {Case{{true, true, true, true}, 2, 0}, Case{{true, true, false, false}, 1, 0.5f},
                          Case{{false, true, true, false}, 1, -0.5f}, Case{{false, true, false, true}, 0, 0}}) {
        // Each case needs a new cell, because SetOutlines changes the bar's size and position.
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(MiniMapDialog::kItemAsset));
        auto* cell = go->GetComponent<MiniMapItemBase>();
        auto* right = engine::ui::RectTransform::Of(cell->edgeImages[1]->GetGameObject());
        // Length and thickness are read before SetOutlines, as the expected values build on the
        // original size.
        const float l = right->sizeDelta.y, t = right->sizeDelta.x;
        cell->SetOutlines(c.shown);
        EXPECT_FLOAT_EQ(right->sizeDelta.y, l + c.length * t);
        EXPECT_FLOAT_EQ(right->anchoredPosition.y, c.shift * t);
        EXPECT_EQ(cell->edgeImages[0]->GetGameObject()->ActiveSelf(), c.shown[0]);
        EXPECT_EQ(cell->edgeImages[3]->GetGameObject()->ActiveSelf(), c.shown[3]);
        engine::DestroyImmediate(go);
    }
}

TEST_F(MiniMapDialogTest, ABlinkLoopsBetweenItsTwoColours) {
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(MiniMapDialog::kItemAsset));
    auto* cell = go->GetComponent<MiniMapItemBase>();
    cell->bgImage->color = MiniMapItemBase::ParseColor("#577E21");  // a cell's usual green
    cell->StartBlink();
    // A second start while blinking must not add another loop, which could disturb the colours
    // expected at the times below.
    cell->StartBlink();  // one loop
    Run(0.5f, 0.25f);
    EXPECT_EQ(cell->bgImage->color, engine::Color(1, 1, 1, 1));
    Run(0.5f, 0.25f);
    // Back at the green: 0x57 is 87, and 87 / 255 = 0.34118, within 1e-4 of 0.3411.
    EXPECT_NEAR(cell->bgImage->color.r, 0.3411f, 1e-4);
    // The third run reaches white again, which shows that the blink repeats instead of ending
    // after one round trip.
    Run(0.5f, 0.25f);
    EXPECT_EQ(cell->bgImage->color, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(cell->Blinking());
    // This cell was instantiated on its own, not under root_, so TearDown would not remove it.
    engine::DestroyImmediate(go);
}

TEST_F(MiniMapDialogTest, TheMarkerStandsAtThePlayerAndTheContentScrollsToIt) {
    for (int32_t x = 1; x <= 4; ++x) Tile(x, x, 1);
    // A tile is 6 world units wide, so 12 / 6 = 2 and 18 / 6 = 3.
    Layout({12.0f, 0, 18.0f});  // (2, 3) in tiles
    const float c = dialog->cellSize, w = dialog->ContentWidth();
    ASSERT_NE(dialog->Marker(), nullptr);
    // The marker's x is half a cell plus the whole columns between MinColumn and 2, measured from
    // the middle of the content like the bands.
    const float a = c / 2 + c * (2 - dialog->MinColumn()) - w / 2;
    EXPECT_FLOAT_EQ(dialog->Marker()->rect->anchoredPosition.x, a);
    EXPECT_FLOAT_EQ(dialog->Marker()->rect->anchoredPosition.y, (3 + 1.5f) * c + MiniMapDialog::kOriginY);
    // The content moves opposite to the marker: the further right the player stands, the further
    // left it scrolls. Half the difference between view and content width is added to the -a.
    EXPECT_FLOAT_EQ(dialog->contentRect->anchoredPosition.x, (MiniMapDialog::kViewWidth - w) / 2 - a);
    // A second layout starts from scratch.
    Layout({12.0f, 0, 18.0f});
    // Without clearing, the second layout would leave 8 cells and 4 bands. The two bands are the
    // borders, as this test adds no region.
    EXPECT_EQ(dialog->Cells().size(), 4u);
    EXPECT_EQ(dialog->Bands().size(), 2u);
}

}  // namespace
}  // namespace homeland_test
