// The capture draw's prize strip (one cell per prize of the first pool, shuffled, drifting) with
// its cells' items and rarity frames, and the draw button's label, cost and red dot.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/gacha/ui/CaptureViews.h"
#include "game/kit/ui/ResourceAdapter.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/DrawArena.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::DrawCard::DrawCardInfo;

// Adds to the shop fixture what the capture views read: the button's label, rarities for eight
// prizes and a cell template. Strip() builds the list in which the cells appear and Configure()
// supplies the draw tables, so a test calls Strip(), then Configure(), then ShowPreview(), and
// looks at the grid's data and its visible cell.
class CaptureViewsTest : public ShopTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the lines below write into the shared resource table.
        ShopTest::SetUp();
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_gacha", "Capture");
        for (int32_t model = 1; model <= 8; ++model) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            // Spreads the eight prizes over all four rarities: models 4 and 8 get 0, 1 and 5 get
            // 1, 2 and 6 get 2, 3 and 7 get 3.
            asset->rarity = model % 4;
            ConfigTables::Res->assetsModel.Set(Key(model), asset);
        }
        // A minimal cell with the two parts the strip test inspects, the prize display and the
        // rarity frame.
        engine::Template::Register("ResourceCell", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            auto* cell = root.AddComponent<ResourceAdapterItem>();
            cell->displayItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(root.GetTransform()));
            auto* frame = engine::GameObject::Create("Rarity", root.GetTransform());
            auto* rarity = frame->AddComponent<ResCardRarity>();
            rarity->image = engine::Ref<engine::ui::Image>(frame->AddComponent<engine::ui::Image>());
            // The sprite's position in the list is the rarity, and its name repeats it, so a test
            // can tell from the name which frame was chosen.
            for (const char* name : {"r0", "r1", "r2", "r3"}) {
                auto sprite = std::make_shared<engine::ui::Sprite>();
                sprite->name = name;
                rarity->sprites.push_back(sprite);
            }
            cell->displayRarity = engine::Ref<ResCardRarity>(rarity);
        });
    }
    void TearDown() override {
        // The draw config is static state. It is cleared here so that the next test starts with no
        // draw configured.
        ClawMachine::SetDrawConfig(nullptr);
        ShopTest::TearDown();
    }
    static int32_t Key(int32_t model) { return ItemKeys::ComposeKey(40, model); }

    // A horizontal strip of cells 100 wide in a 400 x 100 view.
    ResourceAdapter* Strip() {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* go = engine::GameObject::Create("Strip", canvas->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // With anchors and pivot in one corner, sizeDelta is the real size, 400 x 100.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {400, 100};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // Anchors stretched over the parent with a zero sizeDelta give the viewport the strip's
        // full size.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        auto* grid = go->AddComponent<ResourceAdapter>();
        grid->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        grid->_Params.CellPrefab = engine::Template::Get("ResourceCell");
        grid->_Params.cellWidth = 100;
        // One tick lets the adapter start up and do its layout. The strip test relies on its Data
        // being there afterwards.
        player_->Tick(0.02f);
        return grid;
    }
    // Stores the pools under `rule`, whereas the draw below refers to rule 7 whatever is passed.
    // Configure(8, ...) therefore produces a draw whose rule has no entry.
    void Configure(int32_t rule, std::vector<std::vector<int32_t>> pools) {
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto show = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        show->drawType = int32_t(DrawType::Rare);
        for (const auto& models : pools) {
            auto pool = std::make_shared<Core::Model::DrawCard::DrawReward>();
            for (int32_t m : models) pool->reward.push_back(Item(Key(m), 1));
            show->rewardPool.push_back(pool);
        }
        config->drawShowCfg.Set(rule, show);
        ClawMachine::SetDrawConfig(config);
        // The draw itself arrives as a server response, applied after the config it refers to has
        // been set.
        response::DrawInfo info;
        auto* d = info.add_drawinfo();
        d->set_drawid(1);
        d->set_drawshowrule(7);
        d->set_drawcnt(1);
        ClawMachine::ApplyDrawInfo(info);
    }
};

TEST_F(CaptureViewsTest, TheStripShowsTheFirstPoolShuffledAndDrifts) {
    auto* grid = Strip();
    ASSERT_NE(grid->Data, nullptr);
    auto* preview = grid->GetGameObject()->AddComponent<CaptureGachaPreview>();
    preview->resourceAdapter = engine::Ref<ResourceAdapter>(grid);
    // A fixed seed makes the order repeatable. Without it a shuffle could by chance return the
    // original order and fail the check below.
    preview->shuffleSeed = 3;

    // No draw configured, none of the type (its rule unknown), an empty first pool: nothing.
    preview->ShowPreview(int32_t(DrawType::Rare));
    EXPECT_TRUE(grid->Data->empty());
    Configure(8, {{1, 2, 3, 4, 5, 6, 7, 8}});  // the draw's rule is 7
    preview->ShowPreview(int32_t(DrawType::Rare));
    EXPECT_TRUE(grid->Data->empty());
    Configure(7, {{}, {1, 2}});
    preview->ShowPreview(int32_t(DrawType::Rare));
    EXPECT_TRUE(grid->Data->empty());

    // The second pool repeats prize 1. If it were shown as well, the strip would have nine cells
    // instead of eight.
    Configure(7, {{1, 2, 3, 4, 5, 6, 7, 8}, {1}});
    preview->ShowPreview(int32_t(DrawType::Rare));
    std::vector<int32_t> keys;
    for (const auto& cell : *grid->Data) keys.push_back(ItemKeys::KeyOf(cell.Item));
    ASSERT_EQ(keys.size(), 8u);
    // Sorting a copy proves that the shuffle lost and duplicated nothing. The unsorted keys are
    // then compared to prove that the order did change.
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> expected;
    for (int32_t m = 1; m <= 8; ++m) expected.push_back(Key(m));
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(keys, expected);  // shuffled (seed 3)

    // The drift and the visible cells are checked after a further frame, once the grid has had a
    // chance to process its new data.
    player_->Tick(0.02f);
    EXPECT_FLOAT_EQ(grid->Velocity(), CaptureGachaPreview::kDriftSpeed);
    // The condition accepts any cell, so this yields some visible one. Which prize it holds
    // depends on the shuffle, so the expected values come from the cell's own data.
    auto* cell = grid->GetVisibleHolderByCond<ResourceAdapterItem>([](const ResourceItemData&) { return true; });
    ASSERT_NE(cell, nullptr);
    const int32_t key = ItemKeys::KeyOf(cell->Data.Item);
    EXPECT_EQ(cell->displayItem->Key(), key);
    // For model 5 the rarity is 5 % 4 = 1, so the frame must be the sprite "r1".
    EXPECT_EQ(cell->displayRarity->image->sprite->name, "r" + std::to_string(ItemAssets::Rarity(key)));
}

TEST_F(CaptureViewsTest, TheButtonNamesTheCountAndShowsItsDotWhenEveryCostIsHeld) {
    auto* go = engine::GameObject::Create("CaptureBtn");
    auto* button = go->AddComponent<CaptureBtn>();
    button->btnText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>());
    button->redDot = engine::Ref<engine::GameObject>(engine::GameObject::Create("Dot", go->GetTransform()));
    button->captureCostTips = engine::Ref<ResourceCostTips>(engine::GameObject::Create("Costs", go->GetTransform())->AddComponent<ResourceCostTips>());
    // One offer and what the player holds, with the label and dot expected. The label gains " x10"
    // for ten draws and no suffix for one.
    struct Case {
        int32_t count;
        std::vector<public_::Item> costs;
        int64_t gems, coins;
        const char* label;
        bool dot;
    };
    // The rows probe the limit: 10 gems for a cost of 10 are enough, 99 for 100 are not. With two
    // costs, 100 gems and 4 of 5 coins keep the dot off, and the fifth coin turns it on. An empty
    // cost list leaves nothing missing, so the dot shows.
    const std::vector<Case> cases = {
        {1, {Item(kGem, 10)}, 10, 0, "<allcaps>Capture</allcaps>", true},
        {10, {Item(kGem, 100)}, 99, 0, "<allcaps>Capture</allcaps> x10", false},
        {10, {Item(kGem, 100), Item(kCoin, 5)}, 100, 4, "<allcaps>Capture</allcaps> x10", false},
        {10, {Item(kGem, 100), Item(kCoin, 5)}, 100, 5, "<allcaps>Capture</allcaps> x10", true},
        {1, {}, 0, 0, "<allcaps>Capture</allcaps>", true},  // no cost
    };
    for (const auto& c : cases) {
        // Both balances are set for every row, so nothing carries over from the row before.
        Hold(kGem, c.gems);
        Hold(kCoin, c.coins);
        auto draw = std::make_shared<DrawCardInfo>();
        draw->drawCnt = c.count;
        draw->costs = c.costs;
        int clicks = 0;
        // The same button is set up again for each row, so Setup has to replace the label, the
        // cost rows and the click handler of the previous draw.
        button->Setup(draw, [&clicks] { ++clicks; });
        EXPECT_EQ(button->btnText->text, c.label);
        EXPECT_EQ(button->redDot->ActiveSelf(), c.dot) << c.label << " " << c.gems << "/" << c.coins;
        EXPECT_EQ(button->captureCostTips->Rows().size(), c.costs.size());
        button->OnBtnClick();
        // Exactly one call per click; each round has its own counter, so a handler left from an
        // earlier round would not be counted here.
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
}  // namespace shop_test
