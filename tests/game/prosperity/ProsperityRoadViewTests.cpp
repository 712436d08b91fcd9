// The prosperity road's panel, cells and background on the manual clock, with a hand-made view
// model: cell order and focus, clicks by state, claims played on the rows a stage change claims,
// the slider's rise with trophies and pulses, cells of each style.
#include <gtest/gtest.h>

#include <optional>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "foundation/components/WrappedSlider.h"
#include "model/Shop.h"
#include "game/app/GameOptions.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/app/GameData.h"
#include "game/kit/Haptics.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/prosperity/ui/ProsperityMainBg.h"
#include "game/prosperity/ui/ProsperityMainCell.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "tests/ui/TapButton.h"
#include "game/phone/PhoneService.h"
#include "game/prosperity/ui/ProsperityDetailDialog.h"
#include "tests/ui/UiFixture.h"

namespace {

using Range = ::Core::Model::Activity::RangeReward;

// Makes a range whose items carry the stage in their id and count: stage 3 gives id 900103 and
// counts 30, 31 and so on. A recorded id therefore tells which stage's reward was shown. A
// rewardCount of 0 leaves the reward list empty.
std::shared_ptr<Range> MakeRange(int32_t prog, int32_t stage, int32_t rewardCount = 1) {
    auto r = std::make_shared<Range>();
    r->prog = prog;
    r->claimStage = stage;
    std::vector<public_::Item> items;
    for (int32_t i = 0; i < rewardCount; ++i) {
        public_::Item item;
        item.set_id(900100 + stage);
        item.set_count(stage * 10 + i);
        items.push_back(item);
    }
    r->rewards = items;
    return r;
}

// Builds the whole road dialog from its template on the fixture's canvas and drives its panel with
// view models made by Vm(). Claim state comes from `claimed` and `progressNow`, which play the
// server's part: a test changes them and then tells the panel. What the panel does in return is
// collected in `claims`, for claims asked for, and `boxes`, for reward boxes opened.
class ProsperityRoadViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        savedLoader = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        ConfigLoader::ClearCache();
        GameData::Reset();
        // The pulse list is shared by all tests, so it has to start empty for the counts to mean
        // anything.
        Haptics::pulses.clear();
        GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
        // Stands in for the reward box and notes the first item's id, or 0 for an empty list. It
        // holds `this`, so TearDown unsets it.
        RewardPresenter::SetPresenter([this](const std::vector<public_::Item>& items, const auto&, const std::string&) {
            boxes.push_back(items.empty() ? 0 : items[0].id());
        });
        // The template has to be registered before it can be instantiated by name.
        ProsperityMainDialog::RegisterTemplate();
        dialogGo = engine::Instantiate("Dialog/ProsperityMainDialog", canvas_->GetTransform());
        dialog = dialogGo->GetComponent<ProsperityMainDialog>();
        panel = dialog->prosperityMainPanel;
        Tick();  // the list starts
    }
    void TearDown() override {
        GameOptions::Instance().vibrateOn = false;
        // The dialog goes first, while the canvas, the presenter and the game data it was built on
        // are still there.
        engine::DestroyImmediate(dialogGo);
        RewardPresenter::SetPresenter(nullptr);
        GameData::Reset();
        ConfigLoader::AssetFileLoader = savedLoader;
        ConfigLoader::ClearCache();
        UiFixture::TearDown();
    }
    // Ranges 100, 200, 300 (stages 1..3), claimed stage and progress held here.
    std::shared_ptr<ProsperityMainVm> Vm(int32_t progress) {
        auto vm = std::make_shared<ProsperityMainVm>();
        vm->Progress = vm->SliderProgress = progress;
        vm->Rewards = {MakeRange(100, 1), MakeRange(200, 2), MakeRange(300, 3)};
        // This is a copy taken now, while GetClaimState below reads the fixture's fields at each
        // call. Changing `claimed` later therefore changes the cells' answers but not this number,
        // which the panel has to update itself.
        vm->ClaimedStage = claimed;
        // The view model stores the callback, so a shared pointer captured in it would keep the
        // model alive for ever.
        std::weak_ptr<ProsperityMainVm> weak = vm;
        vm->GetClaimState = [this, weak](int32_t stage) {
            // The result is used unchecked: the callback may only be called while the view model
            // is alive.
            auto v = weak.lock();
            return ProsperityRoadData::CellState(claimed, progressNow, v->Rewards, stage);
        };
        vm->OnClaim = [this](int32_t stage) { claims.push_back(stage); };
        progressNow = progress;
        return vm;
    }
    // Lists the progs in the order of the panel's cells, the top row first.
    std::vector<int32_t> Progs() const {
        std::vector<int32_t> out;
        for (const auto& c : panel->cells) out.push_back(c->Reward->prog);
        return out;
    }
    // Finds a row by its claim stage among the rows the list currently holds views for. It returns
    // null for a row scrolled out of view, and skips holders without a cell or a range.
    ProsperityMainCell* CellOfStage(int32_t stage) {
        for (int v = 0; v < panel->adapter->VisibleItemsCount(); ++v) {
            auto* h = panel->adapter->GetItemViewsHolder(v);
            if (h->cell && h->cell->GetRange() && h->cell->GetRange()->claimStage == stage) return h->cell;
        }
        return nullptr;
    }
    ConfigLoader::FileLoader savedLoader;
    engine::GameObject* dialogGo = nullptr;
    ProsperityMainDialog* dialog = nullptr;
    ProsperityMainPanel* panel = nullptr;
    int64_t claimed = 0;
    int64_t progressNow = 0;
    std::vector<int32_t> claims;
    std::vector<int64_t> boxes;
};

// The tabs and the detail button take taps: a tab runs its action with its index, the detail
// button opens the detail dialog over the road on the phone.
TEST_F(ProsperityRoadViewTest, TheTabsAndTheDetailButtonTakeTaps) {
    std::vector<int32_t> picked;
    for (size_t i = 0; i < dialog->prosperityTabs.size(); ++i)
        dialog->prosperityTabs[i]->Init(static_cast<int32_t>(i), [&picked](int32_t k) { picked.push_back(k); });
    // The second tab is tapped first, so the expected {1, 0} shows that each action gets its own
    // tab's index and not a running count.
    ASSERT_TRUE(TapButton(dialogGo, "TabRank"));
    ASSERT_TRUE(TapButton(dialogGo, "TabRoad"));
    EXPECT_EQ(picked, (std::vector<int32_t>{1, 0}));

    // The phone service is shared between tests. Resetting it here means that the dialog found on
    // top came from this tap, and resetting it at the end leaves none behind.
    PhoneService::Instance().Reset();
    ProsperityDetailDialog::RegisterTemplate();
    ASSERT_TRUE(TapButton(dialogGo, "MainPanel/Detail"));
    EXPECT_NE(dynamic_cast<ProsperityDetailDialog*>(PhoneService::Instance().dialogStack.Top()), nullptr);
    PhoneService::Instance().Reset();
}

TEST_F(ProsperityRoadViewTest, TheRoadReadsDownwardFromTheHighestRangeAndFocusesTheNextTarget) {
    const struct {
        int64_t claimed;
        int32_t progress;
        // Index into the rows from the top: 0 is the 300 row, 1 the 200 row and 2 the 100 row.
        // With nothing claimed and no progress, the 100 row is the next target, hence 2.
        int32_t focus;
    } cases[] = {
        {1, 150, 1},  // the 200 row
        {0, 150, 2},  // the claimable 100 row below draws the focus first
        {3, 350, 0},  // past every range: the top
        {0, 0, 2},
    };
    for (const auto& c : cases) {
        // Has to be set before Vm() runs, since Vm() copies it into the view model.
        claimed = c.claimed;
        panel->Show(Vm(c.progress));
        EXPECT_EQ(Progs(), (std::vector<int32_t>{300, 200, 100}));
        EXPECT_EQ(panel->FindFocusIndex(false), c.focus) << c.claimed << " " << c.progress;
    }
    claimed = 1;
    panel->Show(Vm(150));
    EXPECT_EQ(panel->cells[2]->State, ClaimState::Claimed);
    EXPECT_EQ(panel->cells[1]->State, ClaimState::Locked);
    // Input waits for the entry scroll.
    EXPECT_FALSE(panel->adapterCanvas->blocksRaycasts);
    // The entry scroll is over within 0.6 s. Tests that tap a cell wait this long first.
    Run(0.6f);
    EXPECT_TRUE(panel->adapterCanvas->blocksRaycasts);
    // Without ranges: nothing to focus, input back at once.
    auto empty = Vm(150);
    empty->Rewards.clear();
    panel->Show(empty);
    EXPECT_EQ(panel->FindFocusIndex(false), -1);
    EXPECT_TRUE(panel->adapterCanvas->blocksRaycasts);
}

TEST_F(ProsperityRoadViewTest, OnlyAClaimableCellClaimsAndAStageRiseClaimsItsRowsOpeningOneBox) {
    claimed = 1;
    panel->Show(Vm(250));
    Run(0.6f);
    // At progress 250 with stage 1 claimed, stage 1 is done, stage 3 still needs 300, and only
    // stage 2 can be claimed. It is tapped last, so a wrong claim from either of the others would
    // stand before it in the list.
    for (int32_t stage : {1, 3, 2}) ASSERT_TRUE(TapButton(CellOfStage(stage)->View->GetGameObject(), "")) << stage;
    EXPECT_EQ(claims, (std::vector<int32_t>{2}));

    // The server raises the stage from 1 to 3: rows 2 and 3 play, only stage 3's opens the box.
    claimed = 3;
    // Both fields change before the panel is told, because the cells work out their new state from
    // them.
    progressNow = 350;
    panel->OnClaimStageChanged(3);
    EXPECT_EQ(panel->cells[0]->State, ClaimState::Claimed);
    // The panel writes the new stage into the view model, whose copy still said 1.
    EXPECT_EQ(panel->Vm->ClaimedStage, 3);
    EXPECT_TRUE(boxes.empty()) << "the box waits for the claim animation";
    // The cast holds because these ranges all get cells of the default ViewRwd style.
    auto* ticket3 = static_cast<ProsperityMainCellViewRwd*>(CellOfStage(3)->View)->ticketView;
    auto* ticket1 = static_cast<ProsperityMainCellViewRwd*>(CellOfStage(1)->View)->ticketView;
    // The ticket is already torn right after the call: the left half shows and the whole ticket is
    // hidden, while the box is still to come.
    EXPECT_TRUE(ticket3->ticketLeft->ActiveSelf());
    EXPECT_FALSE(ticket3->fullTicket->ActiveSelf());
    EXPECT_EQ(ticket1->sequence, nullptr) << "an earlier claim does not play again";
    Run(1.5f);
    // Exactly one entry, and it is stage 3's item: row 2 played its claim as well but added no
    // 900102.
    EXPECT_EQ(boxes, (std::vector<int64_t>{900103}));
    EXPECT_TRUE(ticket3->claimedMark->ActiveSelf());

    // Re-showing rebuilds every cell from the current values, the torn tickets at once.
    panel->Show(Vm(350));
    EXPECT_EQ(panel->cells[1]->State, ClaimState::Claimed);
    auto* again = static_cast<ProsperityMainCellViewRwd*>(CellOfStage(2)->View)->ticketView;
    EXPECT_TRUE(again->claimedMark->ActiveSelf());
    EXPECT_FALSE(again->fullTicket->ActiveSelf());
    // No sequence means that the torn ticket was set directly and not animated.
    EXPECT_EQ(again->sequence, nullptr);
}

TEST_F(ProsperityRoadViewTest, TheSliderRisesWithTrophiesAndPulsesAndFallsWithout) {
    ProsperityMainBgSlider* slider = panel->roadBg->bgSlider;
    ProsperityMainTrophyAnim* trophies = slider->trophyAnim;
    trophies->minItemCount = 3;
    trophies->maxItemCount = 20;
    const struct {
        // Half the gain, kept between 3 and 20: a gain of 10 gives 5, 1 is raised to 3, and 1000
        // would give 500 but stops at 20.
        int32_t gain, items;
    } counts[] = {{1, 3}, {10, 5}, {1000, 20}};
    for (const auto& c : counts) EXPECT_EQ(ProsperityMainTrophyAnim::ItemCount(c.gain, 3, 20), c.items) << c.gain;

    // Anchors at 100 and 400 for progs 0 and 1000.
    RoadLayout layout;
    for (auto [pos, prog] : {std::pair{100.0, 0}, std::pair{400.0, 1000}}) {
        ProsperityBgNode node;
        node.Position = pos;
        node.Reward = MakeRange(prog, 1);
        layout.Nodes.push_back(node);
    }
    // The layout goes in before any value, since a value's fill is worked out from the nodes.
    slider->SetLayout(layout);
    slider->SetValueImmediate(0);
    int done = 0;
    // `done` is a counter and not a flag, so a callback run twice would show up in the later
    // totals.
    slider->AnimateTo(0, 0, 1, [&] { ++done; });
    EXPECT_EQ(done, 1) << "the same value: done at once";

    slider->AnimateTo(250, 0, 1, [&] { ++done; });
    // Waits out the trophies' animation and then a little more than a second for the slider's own
    // rise.
    Run(trophies->AnimDuration() + 1.1f);
    EXPECT_EQ(done, 2);
    // 250 of 1000 lies a quarter of the way between the two anchors.
    EXPECT_NEAR(slider->slider->value(), 0.25f, 1e-4);
    EXPECT_EQ(slider->stageScore->text, "250");
    EXPECT_EQ(trophies->items.size(), 20u);  // 125 asked, 20 at most
    ASSERT_EQ(Haptics::pulses.size(), 5u);
    EXPECT_EQ(Haptics::pulses[0].strength, 50);
    EXPECT_EQ(Haptics::pulses[0].style, Haptics::Style::Rigid);

    Haptics::pulses.clear();
    slider->AnimateTo(100, 0, 1, [&] { ++done; });
    // About halfway through the fall, so the label must show a number strictly between the old and
    // the new value.
    Run(0.5f);
    const int shown = std::stoi(slider->stageScore->text);
    EXPECT_LT(shown, 250);
    EXPECT_GT(shown, 100);
    Run(0.6f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(slider->stageScore->text, "100");
    EXPECT_TRUE(Haptics::pulses.empty());
    // Still the 20 from the rise: the fall neither adds trophies nor clears the old ones.
    EXPECT_EQ(trophies->items.size(), 20u);
}

TEST_F(ProsperityRoadViewTest, CellsShowTheViewOfTheirStyleAtItsHeight) {
    ProsperityMainCell* cell = ProsperityMainCell::Build(canvas_->GetTransform());
    const struct {
        // One cell is bound to each case in turn, so every case also checks that nothing is left
        // over from the one before. An unknown style falls back to ViewRwd, and a stage view
        // without rewards has a height of its own.
        const char* style;
        int32_t rewards;
        const char* view;
        float height;
    } cases[] = {
        {"ViewRwd", 2, "ViewRwd", ProsperityMainCell::kRwdHeight},
        {"Nonesuch", 1, "ViewRwd", ProsperityMainCell::kRwdHeight},
        {"ViewBanner", 1, "ViewBanner", ProsperityMainCell::kBannerHeight},
        {"ViewStage", 1, "ViewStage", ProsperityMainCell::kStageHeight},
        {"ViewStage", 0, "ViewStage", ProsperityMainCell::kStageHeightWithoutRwd},
    };
    for (const auto& c : cases) {
        auto vm = std::make_shared<ProsperityCellData>();
        vm->Reward = MakeRange(100, 1, c.rewards);
        vm->Style->StyleId = c.style;
        cell->Bind(vm);
        ASSERT_NE(cell->View, nullptr);
        EXPECT_EQ(cell->View->Name(), c.view) << c.style;
        EXPECT_FLOAT_EQ(cell->layoutElement->preferredHeight(), c.height) << c.style << " " << c.rewards;
        int shown = 0;
        // The cell keeps the views it has made in this dictionary and switches between them, so
        // exactly one may be active after a bind.
        for (auto& [id, view] : cell->cellViewAsset.cellViewDict) shown += view->GetGameObject()->ActiveSelf();
        EXPECT_EQ(shown, 1);
        if (auto* stage = dynamic_cast<ProsperityMainCellViewStage*>(cell->View)) {
            EXPECT_EQ(stage->resCards->GetGameObject()->ActiveSelf(), c.rewards > 0);
        }
        if (auto* rwd = dynamic_cast<ProsperityMainCellViewRwd*>(cell->View)) {
            ASSERT_TRUE(rwd->rewardsView->pool);
            // The first case takes two items from the pool and the second only one. The count
            // matches only if a new bind gives the earlier items back.
            EXPECT_EQ(rwd->rewardsView->pool->TakenCount(), size_t(c.rewards));
            // The ticket shows the range's prog, which is 100 here.
            EXPECT_EQ(rwd->ticketView->ticketIdText->text, "100");
        }
        // The count is checked again after 1.5 s, so that views finishing at once must not call
        // back a second time and the ticket view must have called back by then.
        int ran = 0;
        cell->PlayClaim([&] { ++ran; });
        if (std::string(c.view) != "ViewRwd") {
            EXPECT_EQ(ran, 1) << "banner and stage views finish at once";
        }
        Run(1.5f);
        EXPECT_EQ(ran, 1) << c.style;
    }
    // A progress no stage holds hides the badge; a stage shows it.
    auto vm = std::make_shared<ProsperityCellData>();
    // -5 lies below the first stage, while 150 falls in stage 2. The same data object is bound
    // again with a new range, so the badge has to come back as well as go away.
    vm->Reward = MakeRange(-5, 1);
    cell->Bind(vm);
    EXPECT_FALSE(cell->View->stageView->stageDisplayItem->GetGameObject()->ActiveSelf());
    vm->Reward = MakeRange(150, 1);
    cell->Bind(vm);
    EXPECT_TRUE(cell->View->stageView->stageDisplayItem->GetGameObject()->ActiveSelf());
    engine::DestroyImmediate(cell->GetGameObject());
}

TEST_F(ProsperityRoadViewTest, TheBackgroundsMarkersSitWhereTheCellsMarkersSit) {
    auto& params = panel->adapter->_Params;
    // The two paddings differ, so mixing them up would move the nodes.
    params.padding.end = 40;
    params.padding.start = 30;
    params.spacing = 10;
    const auto layout = panel->roadBg->BuildLayout({MakeRange(0, 1), MakeRange(100, 2), MakeRange(300, 3)});
    const double h = ProsperityMainCell::kRwdHeight, anchor = h / 2;
    ASSERT_EQ(layout.Nodes.size(), 3u);
    // Positions count upward from the bottom of the list, where the lowest range sits, so the end
    // padding comes first. Node n is at 40 + n * (h + 10) + h / 2, in the middle of its row, and
    // the full height adds three rows, two gaps and both paddings.
    EXPECT_DOUBLE_EQ(layout.Nodes[0].Position, 40 + anchor);
    EXPECT_DOUBLE_EQ(layout.Nodes[1].Position, 40 + h + 10 + anchor);
    EXPECT_DOUBLE_EQ(layout.Nodes[2].Position, 40 + 2 * (h + 10) + anchor);
    EXPECT_DOUBLE_EQ(layout.Height, 40 + 3 * h + 2 * 10 + 30);
    EXPECT_TRUE(layout.Fills.empty());
    // Every row takes its view's height before it is ever bound.
    panel->Show(Vm(0));
    EXPECT_FLOAT_EQ(panel->adapter->ItemSize(2), ProsperityMainCell::kRwdHeight);
}

TEST_F(ProsperityRoadViewTest, ColourBandsFollowTheirFillsAndKeepAColourTheyCannotRead) {
    auto* area = engine::GameObject::Create("Bands", canvas_->GetTransform())->AddComponent<ProsperityMainBgFillArea>();
    // The same area first gets a layout without fills and then one with a band, so an empty layout
    // must not stop it from working afterwards.
    area->Apply(RoadLayout{});
    EXPECT_TRUE(area->bands.empty()) << "the road's own layout carries no fills";
    RoadLayout layout;
    auto colors = std::make_shared<::Core::Model::Prosperity::ProsperityRoadColorCfg>();
    colors->DarkAreaColor = "#FF0000";
    colors->LightAreaColor = "not a colour";
    // The first two numbers are the band's offset and height, as the rectangle's position and size
    // below show.
    layout.Fills.push_back({120, 300, colors});
    area->Apply(layout);
    ASSERT_EQ(area->bands.size(), 1u);
    ProsperityMainBgFill* band = area->bands[0];
    EXPECT_EQ(band->fillRect->anchoredPosition, (engine::Vector2{0, 120}));
    EXPECT_EQ(band->fillRect->sizeDelta, (engine::Vector2{0, 300}));
    EXPECT_FLOAT_EQ(band->darkArea->color.r, 1);
    EXPECT_FLOAT_EQ(band->darkArea->color.g, 0);
    // Green tells the cases apart: white has 1, while the dark area's red would have 0.
    EXPECT_FLOAT_EQ(band->lightArea->color.g, 1) << "unchanged white";
}

}  // namespace
