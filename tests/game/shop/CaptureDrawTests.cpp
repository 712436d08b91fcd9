// The capture draw against the sandbox server's seeded draws: costs checked, one request per
// draw, results revealed in the reply's order then summarised; empty results and silence return
// to ready.
#include <gtest/gtest.h>

#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "model/DrawArena.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/CaptureDrawFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;
using State = CaptureGachaPanel::State;

// Runs the capture panel, its dialogs, the rates grid and the entry's red dot against an
// in-process shop. A click on the panel checks the cost and queues a request. Nothing answers
// until Serve passes that request to the server and Deliver routes the replies back, so a test can
// inspect the waiting state between the two calls. Both must set the balances before the click,
// because client and server keep separate ones. The panel made in SetUp is shared by the test
// body, the dialogs opened on it and the two callback counters. Tests that need only static
// helpers or single widgets build their own data and leave the panel alone.
class CaptureDrawTest : public CaptureDrawFixture {
protected:
    // The base goes first because it installs the draw config and the model rarities. It also
    // delivers the login pushes through this class's Deliver while panel is still null, so Deliver
    // must not touch the panel.
    void SetUp() override {
        CaptureDrawFixture::SetUp();
        panel = engine::GameObject::Create("CapturePanel")->AddComponent<CaptureGachaPanel>();
        // The two callbacks count what the panel reports to the machine: work begun, and work
        // ended with nothing to show. They capture this, so the panel must not outlive the
        // fixture.
        panel->onStartWork = [this] { ++started; };
        panel->onStopWithoutResult = [this] { ++stopped; };
    }
    // The reverse of SetUp: the panel goes while the draw config it works with is still in place,
    // then the base clears the config.
    void TearDown() override {
        engine::DestroyImmediate(panel->GetGameObject());
        CaptureDrawFixture::TearDown();
    }
    void Deliver(const std::vector<ws_proto::GeneralMsgData>& messages) override {
        for (const auto& m : messages) {
            router.OnMessage(m);
            if (m.event() == CaptureGachaPanel::kResultRoute) lastResult = m;
        }
    }
    // Sets the same count on the client, whose storage the click is checked against, and on the
    // server, which handles the draw. The count is absolute, not added: passing 0 empties the
    // holding.
    void Both(int32_t key, int64_t count) {
        Hold(key, count);
        server.Hold(key, count);
    }
    CaptureGachaPanel* panel = nullptr;
    ws_proto::GeneralMsgData lastResult;
    int started = 0, stopped = 0;
};

TEST_F(CaptureDrawTest, AShortCostFailsWithoutStartingTheMachine) {
    // Seven gems do not cover a single draw; the tests that expect a draw to start give 100.
    Both(ShopScenario::kGem, 7);
    EXPECT_FALSE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));
    // Serve loops only while the sender has something queued, so requests staying at 0 shows that
    // the refusal came before any request was made.
    Serve();
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(panel->GetState(), State::Ready);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_UI_Button_Fail"}));
    EXPECT_EQ(TipManager::Shown.back(), "label_resource_lack");  // nothing offers gems here
}

TEST_F(CaptureDrawTest, TenAnimalsAreRevealedInOrderThenSummarised) {
    // Ten tickets are exactly the price of the multiple draw, which is why the balance checked at
    // the end is 0.
    Both(ShopScenario::kDrawTicket, 10);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kMultiDraw)));
    EXPECT_FALSE(panel->OnCaptureClick(Draw(ShopScenario::kMultiDraw)));  // never while one waits
    Serve();
    EXPECT_EQ(requests, 1);
    ASSERT_EQ(panel->GetState(), State::Revealing);
    const auto& animals = server.Animals();
    ASSERT_EQ(animals.size(), 10u);
    // The first two reveals are closed one at a time, so CloseReveal has to move on to the next
    // animal in the reply and not end the sequence.
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(panel->CurrentReveal(), nullptr);
        EXPECT_EQ(panel->CurrentReveal()->id(), animals[i].id());
        panel->CloseReveal();
    }
    EXPECT_EQ(panel->CurrentReveal()->id(), animals[2].id());
    panel->SkipReveals();  // on the third: the summary follows once it closes
    panel->CloseReveal();
    ASSERT_EQ(panel->GetState(), State::Summary);
    // The expected rarity is worked out from the server's own animals, as the maximum over their
    // models, so the check does not lean on anything the panel computed.
    int32_t highest = 0;
    for (const auto& a : animals) highest = std::max(highest, ShopScenario::RarityOf(a.modelid()));
    EXPECT_EQ(panel->SummaryRarity(), highest);
    // The panel stays in Summary until it is closed; only then does it count as ready again.
    panel->CloseSummary();
    EXPECT_EQ(panel->GetState(), State::Ready);
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kDrawTicket), 0);  // the server's balance
}

// The second tap comes 0.1 s and then 0.5 s after the first and is refused both times, so the
// refusal depends on the draw still waiting and not on how quickly the taps follow each other.
TEST_F(CaptureDrawTest, TwoTapsOnADrawApartMakeOneRequest) {
    Both(ShopScenario::kGem, 100);
    // Requests add up over the loop: 1 after the first gap and 2 after the second. A second tap
    // that slipped through would push the count ahead of expected.
    int expected = 0;
    for (float gap : {0.1f, 0.5f}) {
        server.ScriptNextDraw(true, false);  // an empty result: back to ready for the next gap
        EXPECT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw))) << gap;
        player_->Tick(gap);
        EXPECT_FALSE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw))) << gap;  // one waits
        // Checked before Serve, while the first request is still in the queue; afterwards the
        // queue is empty and the check would say nothing.
        EXPECT_EQ(RequestSender::Instance().QueueLength(), 1u) << gap;
        Serve();
        EXPECT_EQ(requests, ++expected) << gap;
        EXPECT_EQ(panel->GetState(), State::Ready) << gap;
    }
}

TEST_F(CaptureDrawTest, AnEmptyResultAndSilenceReturnToReady) {
    Both(ShopScenario::kGem, 100);
    server.ScriptNextDraw(true, false);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));
    Serve();
    EXPECT_EQ(panel->GetState(), State::Ready);
    EXPECT_EQ(stopped, 1);

    // With these flags the server stays silent. Serve still acknowledges the request, so the queue
    // empties, but no result message arrives and the panel is left in Drawing.
    server.ScriptNextDraw(false, true);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));
    Serve();
    // Steps time until the panel gives up by itself. The limit of 30 ticks of 0.5 s, 15 s in all,
    // makes a panel that never gives up fail the next check instead of hanging the test.
    for (int i = 0; i < 30 && panel->GetState() == State::Drawing; ++i) player_->Tick(0.5f);
    EXPECT_EQ(panel->GetState(), State::Ready);
    // One stop from the empty result and one from the silence: both ways of ending without an
    // animal go through the same callback.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(TipManager::Shown.back(), "label_bad_network");
    EXPECT_FALSE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));  // the result may still come

    // The late result is revealed once; nothing was re-requested.
    response::AnimalInfoResp late;
    *late.add_animalinfo() = server.Animals().back();
    // The late result is built by hand and sent straight to the router, past Serve, so it cannot
    // raise the request count.
    ws_proto::GeneralMsgData msg;
    msg.set_event(CaptureGachaPanel::kResultRoute);
    msg.set_data(late.SerializeAsString());
    router.OnMessage(msg);
    ASSERT_EQ(panel->GetState(), State::Revealing);
    panel->CloseReveal();
    EXPECT_EQ(panel->GetState(), State::Ready);
    // The same message again. The draw it belonged to has been settled, so the panel must ignore
    // it and not open a second reveal.
    router.OnMessage(msg);
    EXPECT_EQ(panel->GetState(), State::Ready);
    // One request for each of the two accepted clicks; neither the timeout nor the late result
    // sent another.
    EXPECT_EQ(requests, 2);
}

}  // namespace
}  // namespace shop_test

#include "game/gacha/ui/GachaRates.h"

namespace shop_test {
namespace {

TEST_F(CaptureDrawTest, RatesGroupByRarityInRowsOfFour) {
    using namespace Core::Model::DrawCard;
    auto cfg = std::make_shared<DrawShowCfg>();
    auto pool = std::make_shared<DrawReward>();
    // The range starts at draw 1, and an end of -1 sets no upper limit: a count of 1 matches
    // below, while 0 falls before the start.
    pool->start = 1;
    pool->end = -1;
    for (int i = 0; i < 5; ++i) pool->reward.push_back(Item(10102, 1));   // rarity 1: 5
    for (int i = 0; i < 8; ++i) pool->reward.push_back(Item(20102, 1));   // rarity 2: 8
    pool->reward.push_back(Item(30102, 1));                               // rarity 3: not listed
    cfg->rewardPool.push_back(pool);
    auto prob = std::make_shared<DrawRewardProbability>();
    prob->start = 1;
    prob->end = -1;
    prob->rarityShow.emplace();
    // Groups follow the order of this list, so rarity 2 comes before rarity 1. Rarity 4 has a rate
    // but no item in the pool and gets no group, just as rarity 3 has an item but no rate.
    for (auto [rarity, p] : std::vector<std::pair<int32_t, float>>{{2, 0.5f}, {4, 1.0f}, {1, 12.5f}}) {
        auto r = std::make_shared<DrawRarityProbability>();
        r->rarity = rarity;
        r->probability = p;
        prob->rarityShow->push_back(r);
    }
    cfg->rewardProbability.push_back(prob);
    DrawCardInfo info;
    info.drawCnt = 1;
    GachaAnimalRatePanel::Headers headers;
    auto cells = GachaAnimalRatePanel::BuildCells(info, *cfg, headers);
    // Rarity 2: header row, 8 items, an empty row; rarity 1: header row, 4 + 1 items, 3 empty.
    ASSERT_EQ(cells.size(), size_t(4 + 8 + 4 + 4 + 5 + 3));
    EXPECT_EQ(headers.Count(), 2);
    // Headers are keyed by the index of the first cell of their header row. The first group fills
    // 4 + 8 + 4 = 16 cells, so the second header sits at 16.
    EXPECT_TRUE(headers.ContainsKey(0));
    EXPECT_TRUE(headers.ContainsKey(16));
    // Samples the edges of each block: 0-3 header, 4-11 items, 12-15 empty row, 16-19 header,
    // 20-24 items, 25-27 filling up the last row of four.
    for (size_t i : {0u, 3u, 12u, 15u, 16u, 25u, 27u}) EXPECT_FALSE(cells[i].Item) << i;
    for (size_t i : {4u, 11u, 20u, 24u}) EXPECT_TRUE(cells[i].Item) << i;
    EXPECT_EQ(GachaAnimalRatePanel::RateText(0.5f), "0.50%");
    EXPECT_EQ(GachaAnimalRatePanel::RateText(12.5f), "12.50%");

    auto& panel = *engine::GameObject::Create("Rates")->AddComponent<GachaAnimalRatePanel>();
    panel.groupHeaders = headers;
    panel.groupCtx = {{engine::Color::grey, "", ""}, {engine::Color::green, "", ""}};  // fewer contexts than rarities: clamped
    // The header at 0 belongs to the rarity 2 group, which ends up with the last of the two
    // contexts. Its rate is the group's probability passed through RateText.
    EXPECT_EQ(panel.HeaderOf(0).bgColor, engine::Color::green);
    EXPECT_EQ(panel.HeaderOf(0).Rate, "0.50%");

    info.drawCnt = 0;  // outside every range
    EXPECT_TRUE(GachaAnimalRatePanel::BuildCells(info, *cfg, headers).empty());
    // Puts the count back in range first, so that the empty answer below can come only from the
    // missing rarityShow.
    info.drawCnt = 1;
    prob->rarityShow.reset();
    EXPECT_TRUE(GachaAnimalRatePanel::BuildCells(info, *cfg, headers).empty());
}

}  // namespace
}  // namespace shop_test

#include "game/animals/ui/AnimalReveal.h"

namespace shop_test {
namespace {

// StarPops takes the stars already held, the stars reached and the number of star slots, and
// returns an entry for each star still to be animated.
TEST(AnimalRevealTest, StarsPopAfterTheOldOnesAndRowsFollowTheStatOrder) {
    auto pops = DrawCardAnimalView::StarPops(0, 3, 5);
    ASSERT_EQ(pops.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pops[size_t(i)].index, i);
        // Pops are 0.36 s apart after a lead of 0.1 s: 0.1, 0.46 and 0.82 for the three stars.
        EXPECT_FLOAT_EQ(pops[size_t(i)].at, 0.36f * float(i) + 0.1f);
    }
    auto upgrade = DrawCardAnimalView::StarPops(2, 3, 5);  // star - 1 held: only the last pops
    ASSERT_EQ(upgrade.size(), 1u);
    // Indices count from zero over all stars, not over the new ones: going from 2 to 3 stars pops
    // index 2.
    EXPECT_EQ(upgrade[0].index, 2);
    // Without star slots there is nothing to pop, even with nine stars reached.
    EXPECT_TRUE(DrawCardAnimalView::StarPops(0, 9, 0).empty());

    // One row per career of the order, absent careers 0; careers outside the order give none.
    auto rows = BaseAnimalAttrTab::Rows({{3, 30}, {1, 10}, {7, 70}}, {1, 2, 3});
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, int64_t>>{{1, 10}, {2, 0}, {3, 30}}));
}

}  // namespace
}  // namespace shop_test

#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "tests/ui/TapButton.h"

namespace shop_test {
namespace {

TEST_F(CaptureDrawTest, ThePackagedSummaryShowsEachModelAndItsConfirmCloses) {
    ActivityDialogTemplates::Install();
    Both(ShopScenario::kDrawTicket, 10);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kMultiDraw)));
    Serve();
    // The cast gives null when another kind of dialog, or none, is on top, so the assertion below
    // checks the type as well as the presence.
    auto* first = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(first, nullptr);
    // Skipping on the first reveal passes over the other nine and goes straight to the summary.
    first->OnSkipClick();
    ASSERT_EQ(panel->GetState(), State::Summary);
    auto* summary = dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->Items().size(), 10u);
    for (auto* item : summary->Items()) {
        ASSERT_TRUE(item->rewardItem);
        // Each entry stands for one drawn animal with a count of 1. Repeated models are not
        // merged, which is why ten animals give ten entries.
        EXPECT_EQ(item->rewardItem->Key(), item->ModelId);
        EXPECT_EQ(item->rewardItem->Item().count(), 1);
    }
    // Taps the button at its place in the hierarchy instead of calling Close, so the link from the
    // button to the dialog and on to the panel is tested too.
    ASSERT_TRUE(TapButton(summary->GetGameObject(), "UiRoot/Confirm"));
    EXPECT_EQ(panel->GetState(), State::Ready);
    EXPECT_EQ(dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
}

// Goes through the same states as the panel tests, but drives them by the dialogs' own handlers,
// so a dialog that fails to report back to the panel leaves the state behind.
TEST_F(CaptureDrawTest, EachAnimalHasItsResultDialogAndTheSummaryListsThemAll) {
    Both(ShopScenario::kDrawTicket, 10);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kMultiDraw)));
    Serve();
    const auto animals = server.Animals();
    ASSERT_EQ(animals.size(), 10u);
    for (size_t i = 0; i < 3; ++i) {
        // Looked up again on every pass, because confirming one animal's dialog brings up another
        // for the next animal.
        auto* dialog = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(dialog, nullptr) << i;
        ASSERT_FALSE(dialog->animals.empty());
        EXPECT_EQ(dialog->animals.front().id(), animals[i].id());
        EXPECT_EQ(dialog->animalView->Request().Animal.id(), animals[i].id());
        EXPECT_EQ(dialog->dialogContext->Rarity, static_cast<AnimalRarity>(ShopScenario::RarityOf(animals[i].modelid())));
        EXPECT_TRUE(dialog->skipBtn->ActiveSelf());  // a multiple draw can be skipped
        if (i < 2) {
            dialog->OnConfirmClick();
        } else {
            dialog->OnSkipClick();  // the summary follows this one
        }
    }
    ASSERT_EQ(panel->GetState(), State::Summary);
    auto* summary = dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Items().size(), 10u);
    // Closing the dialog has to finish the panel's summary as well; no CloseSummary is called
    // here.
    summary->Close();
    EXPECT_EQ(panel->GetState(), State::Ready);

    // One animal: no skip button, no summary.
    Both(ShopScenario::kGem, 100);
    ASSERT_TRUE(panel->OnCaptureClick(Draw(ShopScenario::kSingleDraw)));
    Serve();
    auto* single = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->skipBtn->ActiveSelf());
    single->OnConfirmClick();
    EXPECT_EQ(panel->GetState(), State::Ready);
    // The panel is Ready right after the single reveal, so a summary on top here would be one that
    // no state accounts for.
    EXPECT_EQ(dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
}

}  // namespace
}  // namespace shop_test

#include "engine/ui/Graphic.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace shop_test {
namespace {

TEST_F(ShopTest, RateCellsHeadersAndTabsShowTheirModels) {
    auto asset = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    // The plain shop fixture is used here, without the seeded model rarities, so the test sets its
    // own. Rarity 2 picks the sprite at index 2, named r2.
    asset->rarity = 2;
    ConfigTables::Res->assetsModel.Set(20102, asset);
    auto* go = engine::GameObject::Create("Cell");
    auto* cell = go->AddComponent<GachaAnimalItem>();
    cell->item = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go->GetTransform()));
    auto* frame = engine::GameObject::Create("Frame", go->GetTransform())->AddComponent<ResCardRarity>();
    frame->image = engine::Ref<engine::ui::Image>(frame->GetGameObject()->AddComponent<engine::ui::Image>());
    for (const char* name : {"r0", "r1", "r2"}) frame->sprites.push_back(std::make_shared<engine::ui::Sprite>(engine::ui::Sprite{name, {1, 1}, nullptr, {0.5f, 0.5f}, {}}));
    cell->rarity = engine::Ref<ResCardRarity>(frame);
    // The same cell is filled, emptied and filled again, as happens when a grid reuses its cells:
    // hiding it must not stop a later item from showing.
    for (bool withItem : {true, false, true}) {
        GachaRateItemData data;
        if (withItem) data.Item = Item(20102, 1);
        cell->Setup(data, 0);
        EXPECT_EQ(go->ActiveSelf(), withItem);
        EXPECT_EQ(go->GetComponent<engine::ui::LayoutElement>()->ignoreLayout, !withItem) << "an empty cell takes no place";
    }
    EXPECT_EQ(cell->item->Key(), 20102);
    EXPECT_EQ(frame->image->sprite->name, "r2");

    auto* header = engine::GameObject::Create("Header")->AddComponent<GachaRateGroup>();
    header->bg = engine::Ref<engine::ui::Image>(header->GetGameObject()->AddComponent<engine::ui::Image>());
    header->title = engine::Ref<engine::ui::Text>(engine::GameObject::Create("T", header->GetTransform())->AddComponent<engine::ui::Text>());
    header->rate = engine::Ref<engine::ui::Text>(engine::GameObject::Create("R", header->GetTransform())->AddComponent<engine::ui::Text>());
    header->Setup({engine::Color::green, "Epic", "0.50%"});
    EXPECT_EQ(header->bg->color, engine::Color::green);
    EXPECT_EQ(header->title->text, "Epic");
    EXPECT_EQ(header->rate->text, "0.50%");

    auto* tab = engine::GameObject::Create("Tab")->AddComponent<GachaTabItem>();
    // The order matters: entry 0 is the background shown when selected, entry 1 the one shown
    // otherwise.
    for (const char* name : {"On", "Off"}) tab->bgs.emplace_back(engine::GameObject::Create(name, tab->GetTransform()));
    for (bool selected : {true, false}) {
        tab->SetSelected(selected);
        EXPECT_EQ(tab->bgs[0]->ActiveSelf(), selected);
        EXPECT_EQ(tab->bgs[1]->ActiveSelf(), !selected);
    }
}

}  // namespace
}  // namespace shop_test

#include "game/gacha/ui/CaptureDrawRoad.h"

namespace shop_test {
namespace {

// The road acts as the player. Each Step looks at what is on screen and acts on it, so the loop
// must serve requests and advance time between steps for anything new to appear.
TEST_F(CaptureDrawTest, TheRoadPlaysADrawOfTenThroughItsDialogsAsAPlayerWould) {
    Both(ShopScenario::kDrawTicket, 10);
    CaptureDrawRoad road;
    ASSERT_TRUE(road.Start(ShopScenario::kMultiDraw));
    EXPECT_FALSE(road.Start(ShopScenario::kMultiDraw));  // one waits
    bool done = false;
    // At most 2000 frames of 0.05 s, 100 s of game time, so a road that gets stuck ends in the
    // failure message below and not in an endless loop.
    for (int frame = 0; frame < 2000 && !done; ++frame) {
        Serve();
        player_->Tick(0.05f);
        done = road.Step();
    }
    ASSERT_TRUE(done) << int(road.Panel()->GetState()) << " " << road.Lines().size() << " " << requests;
    const auto& animals = server.Animals();
    ASSERT_EQ(road.AnimalIds().size(), animals.size());
    for (size_t i = 0; i < animals.size(); ++i) EXPECT_EQ(road.AnimalIds()[i], animals[i].id()) << i;
    const auto& lines = road.Lines();
    // One line for the draw, one for each animal and one for the summary: 1 + 10 + 1 = 12.
    ASSERT_EQ(lines.size(), 1 + animals.size() + 1);
    EXPECT_EQ(lines.front(), "draw " + std::to_string(ShopScenario::kMultiDraw));
    // Calling rfind with position 0 tests only whether the line starts with this text, so the rest
    // of the line may change freely.
    EXPECT_EQ(lines[1].rfind("animal 1/10: id " + std::to_string(animals[0].id()), 0), 0u) << lines[1];
    EXPECT_EQ(lines.back().rfind("summary: 10 animals, highest rarity ", 0), 0u) << lines.back();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(road.Panel()->GetState(), State::Ready);

    // Silence: back to ready without a result; the road says so.
    Both(ShopScenario::kGem, 100);
    server.ScriptNextDraw(false, true);
    ASSERT_TRUE(road.Start(ShopScenario::kSingleDraw));
    done = false;
    // 400 frames of 0.05 s give 20 s, which must stay longer than the time the panel waits for a
    // silent server.
    for (int frame = 0; frame < 400 && !done; ++frame) {
        Serve();
        player_->Tick(0.05f);
        done = road.Step();
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(road.Lines().back(), "no result: back to ready");
}

}  // namespace
}  // namespace shop_test

#include "engine/ui/Text.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/gacha/ui/CaptureViews.h"

namespace shop_test {
namespace {

TEST_F(CaptureDrawTest, TheDialogOpensThePanelsButtonsHidesTheInterfaceWhileDrawingAndAsksForTheTip) {
    // Fixes the label's text so that the captions below can be compared exactly.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_gacha", "Capture");
    auto button = [](const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* b = go->AddComponent<CaptureBtn>();
        b->btnText = engine::Ref<engine::ui::Text>(go->AddComponent<engine::ui::Text>());
        return b;
    };
    // The panel was added as a bare component, so the parts a layout would normally supply are
    // made and attached by hand.
    panel->captureSingle = engine::Ref<CaptureBtn>(button("Single"));
    panel->captureMulti = engine::Ref<CaptureBtn>(button("Multi"));
    panel->resGroup = engine::Ref<engine::GameObject>(engine::GameObject::Create("ResGroup"));
    panel->captureBtnContent = engine::Ref<engine::GameObject>(engine::GameObject::Create("Buttons"));
    int entered = 0;
    // Plays the machine's part: it reports its entry finished at once. Without the call to
    // OnMachineEntered the resource group would stay hidden.
    panel->onEnter = [&entered, this] {
        ++entered;
        EXPECT_FALSE(panel->resGroup->ActiveSelf());  // hidden while the machine enters
        panel->OnMachineEntered();
    };
    // The template hands the fixture's own panel to the dialog, so the dialog's opening and
    // closing can be observed on panel.
    engine::Template::Register("Dialog/CaptureGachaDialog", [this](engine::GameObject& r) {
        r.AddComponent<CaptureGachaDialog>()->capturePanel = engine::Ref<CaptureGachaPanel>(panel);
    });
    auto* dialog = DialogUtil::ShowDialog<CaptureGachaDialog>(std::make_shared<CaptureGachaContext>());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(panel->resGroup->ActiveSelf());
    EXPECT_EQ(panel->captureSingle->btnText->text, "<allcaps>Capture</allcaps>");
    EXPECT_EQ(panel->captureMulti->btnText->text, "<allcaps>Capture</allcaps> x10");

    Both(ShopScenario::kGem, 100);
    panel->captureSingle->OnBtnClick();
    EXPECT_EQ(panel->GetState(), State::Drawing);
    // Checked before Serve, because the reply that starts the reveal also brings the buttons back.
    EXPECT_FALSE(panel->captureBtnContent->ActiveSelf());
    Serve();
    EXPECT_EQ(panel->GetState(), State::Revealing);
    EXPECT_TRUE(panel->captureBtnContent->ActiveSelf());
    panel->CloseReveal();

    int tips = 0, removed = 0;
    EventHandler<EventShowProsperityTip> onTip([&tips](const EventShowProsperityTip&) { ++tips; });
    bus.Subscribe(onTip);
    panel->onCloseContent = [&removed] { ++removed; };
    dialog->OnCloseClick();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(tips, 1);
    // The handler and its counter are locals, so the subscription has to end before they go out of
    // scope.
    bus.Unsubscribe(onTip);
}

}  // namespace
}  // namespace shop_test

#include "game/gacha/ui/CaptureGachaEntry.h"

namespace shop_test {
namespace {

TEST_F(CaptureDrawTest, TheEntrysRedDotFollowsItemChangesOnlyWhileShown) {
    Both(ShopScenario::kGem, 0);
    Both(ShopScenario::kDrawTicket, 0);
    auto* go = engine::GameObject::Create("CaptureEntry");
    // The object is inactive while the component is added and the red dot attached, so the entry
    // is first shown with its reference already set.
    go->SetActive(false);
    auto* entry = go->AddComponent<CaptureGachaEntry>();
    entry->redDot = engine::Ref<engine::GameObject>(engine::GameObject::Create("RedDot", go->GetTransform()));
    go->SetActive(true);
    EXPECT_FALSE(entry->redDot->ActiveSelf());
    // The message carries only the event and no data: the entry must work out the dot from the
    // held items, not from the message.
    ws_proto::GeneralMsgData change;
    change.set_event(CaptureGachaEntry::kItemChangeRoute);
    Hold(ShopScenario::kGem, 100);
    router.OnMessage(change);
    EXPECT_TRUE(entry->redDot->ActiveSelf());
    go->SetActive(false);
    // The holding drops to zero while the entry is hidden. An entry still listening would turn the
    // dot off, so a dot that stays on shows that it stopped.
    Hold(ShopScenario::kGem, 0);
    router.OnMessage(change);
    EXPECT_TRUE(entry->redDot->ActiveSelf()) << "not after it is hidden";
    // Showing the entry works the dot out afresh, which makes up for changes missed while it was
    // hidden.
    go->SetActive(true);
    EXPECT_FALSE(entry->redDot->ActiveSelf());
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace shop_test

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/gacha/ui/GachaRates.h"

namespace shop_test {
namespace {

TEST_F(CaptureDrawTest, TheRatesDialogHeadsEachGroupsFirstRowWithItsBandAndHeight) {
    using namespace Core::Model::DrawCard;
    engine::Template::Register("GachaRateGroup", [](engine::GameObject& r) {
        engine::ui::RectTransform::Of(&r);
        auto* group = r.AddComponent<GachaRateGroup>();
        auto* layout = r.AddComponent<engine::ui::LayoutElement>();
        // This height becomes that of the grid rows that carry a header: 60, against 160 for the
        // other rows.
        layout->m_PreferredHeight = 60;
        group->groupLayout = engine::Ref<engine::ui::LayoutElement>(layout);
        group->title = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Title", r.GetTransform())->AddComponent<engine::ui::Text>());
        group->rate = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Rate", r.GetTransform())->AddComponent<engine::ui::Text>());
    });
    engine::Template::Register("GachaRateRow", [](engine::GameObject& r) { engine::ui::RectTransform::Of(&r); });
    // This is the shared rule object inside the config, not a copy of it, so the pools and rates
    // set below are what the dialog reads.
    auto rule = *ClawMachine::DrawConfig()->drawShowCfg.Find(ShopScenario::kDrawShowRule);
    auto pool = std::make_shared<DrawReward>();
    // Starts at 0 and not at 1, so that a draw count of zero falls in range too.
    pool->start = 0;
    pool->end = -1;
    for (int i = 0; i < 8; ++i) pool->reward.push_back(Item(20102, 1));
    for (int i = 0; i < 5; ++i) pool->reward.push_back(Item(10102, 1));
    rule->rewardPool = {pool};
    auto prob = std::make_shared<DrawRewardProbability>();
    prob->start = 0;
    prob->end = -1;
    prob->rarityShow.emplace();
    for (auto [model, p] : std::vector<std::pair<int32_t, float>>{{20102, 0.5f}, {10102, 12.5f}}) {
        auto r = std::make_shared<DrawRarityProbability>();
        // The rarity is looked up from the model, so the rate is certain to match the group its
        // items fall into.
        r->rarity = ItemAssets::Rarity(model);
        r->probability = p;
        prob->rarityShow->push_back(r);
    }
    rule->rewardProbability = {prob};

    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureGachaDialog>();
    capture->ShowRate();
    auto* rates = dynamic_cast<CaptureGachaRateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(rates, nullptr);
    for (int i = 0; i < 3; ++i) player_->Tick(0.05f);
    GachaAnimalRatePanel* grid = rates->animalPanel.Get();
    ASSERT_NE(grid, nullptr);
    // 8 of one rarity: header row, two full rows, an empty row; 5 of the other: header, 4 + 1.
    ASSERT_EQ(grid->GetItemsCount(), 7);
    // Returns a row's header only if the row is on screen and the header is active. A header that
    // is present but hidden counts as none.
    auto header = [&](int row) -> GachaRateGroup* {
        auto* h = grid->GetBaseItemViewsHolderIfVisible(row);
        if (!h || !h->root || h->root->GetTransform()->ChildCount() == 0) return nullptr;
        auto* g = h->root->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<GachaRateGroup>();
        return g && g->GetGameObject()->ActiveSelf() ? g : nullptr;
    };
    struct Row {
        int index;
        const char* rate;  // none: no header shown
        float height;
    };
    // Rows 0 and 4 are the header rows. Row 3 is the empty row between the groups and keeps the
    // full height of 160 although it shows nothing.
    for (const Row& r : {Row{0, "0.50%", 60}, Row{1, nullptr, 160}, Row{3, nullptr, 160}, Row{4, "12.50%", 60}, Row{5, nullptr, 160}}) {
        GachaRateGroup* g = header(r.index);
        EXPECT_EQ(g != nullptr, r.rate != nullptr) << r.index;
        if (g && r.rate) { EXPECT_EQ(g->rate->text, r.rate) << r.index; }
        EXPECT_FLOAT_EQ(grid->ItemSize(r.index), r.height) << r.index;
    }
    // Every row is made from the layout's row template.
    for (int row = 0; row < 6; ++row)
        if (auto* h = grid->GetBaseItemViewsHolderIfVisible(row)) { EXPECT_EQ(h->root->Name(), "GachaRateRow(Clone)") << row; }
    // Empty cells take no place and hide; prize cells show.
    int shown = 0, empty = 0;
    for (auto* cell : grid->VisibleCells()) {
        // ItemIndex counts cells through the whole grid, not within a row, so it indexes the item
        // list directly.
        const bool hasItem = (*grid->GetItems())[size_t(cell->ItemIndex)].Item.has_value();
        EXPECT_EQ(cell->root->GetComponent<engine::ui::LayoutElement>()->ignoreLayout, !hasItem) << cell->ItemIndex;
        (hasItem ? shown : empty)++;
    }
    // The bounds are loose because only cells on screen are counted. More than 8 prizes means the
    // second group is showing too, and more than 4 empty cells is more than one header row.
    EXPECT_GT(shown, 8);
    EXPECT_GT(empty, 4);
    engine::DestroyImmediate(capture->GetGameObject());
}

}  // namespace
}  // namespace shop_test
