// The battle-pass tier list on the sandbox's ten-tier pass: row heights, claims by tap, the
// level-up chain (also with rows off screen) and a purchase unlocking the paid cells.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/kit/ui/TipManager.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/battlepass/ui/BattlePassPayDialog.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/battlepass/ui/BattlePassRewardPanel.h"
#include "game/battlepass/ui/BpRewardItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"

namespace activity_test {
namespace {

// The RectTransform is added here, so callers can fetch it from the new child without a null
// check, as MakePanel does for its viewport.
engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent->GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// Builds small code-made versions of the cell and the tier row, with the references that the tests
// read. Tests of the packaged dialog load its own templates in addition.
void RegisterTemplates() {
    engine::Template::Register("BpCell", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* cell = root.AddComponent<BpRewardItem>();
        cell->lockObj = engine::Ref<engine::GameObject>(Child("Lock", &root));
        cell->canClaimObj = engine::Ref<engine::GameObject>(Child("CanClaim", &root));
    });
    engine::Template::Register("BpTierRow", [](engine::GameObject& root) {
        auto* rt = root.AddComponent<engine::ui::RectTransform>();
        // The height of 100 is just a starting value: the tests expect the list to resize rows to
        // 663 or 464.
        rt->sizeDelta = {1080, 100};
        auto* row = root.AddComponent<BpTierReward>();
        row->endObj = engine::Ref<engine::GameObject>(Child("End", &root));
        row->fillImage = engine::Ref<engine::GameObject>(Child("Fill", &root));
        row->activetTerBg = engine::Ref<engine::GameObject>(Child("ActiveBg", &root));
        row->descObj = engine::Ref<engine::GameObject>(Child("Desc", &root));
        row->alreadyBuy = engine::Ref<engine::GameObject>(Child("AlreadyBuy", &root));
        auto* mask = Child("Mask", &root);
        // The level-up test reads this group's alpha to tell when a row has unlocked.
        row->unlockMask = engine::Ref<engine::ui::CanvasGroup>(mask->AddComponent<engine::ui::CanvasGroup>());
        row->normalContainer = engine::Ref<engine::Transform>(Child("Paid", &root)->GetTransform());
        row->tokenContainer = engine::Ref<engine::Transform>(Child("Free", &root)->GetTransform());
        auto* textParent = Child("TierTextRoot", &root);
        row->tierText = engine::Ref<engine::ui::Text>(Child("TierText", textParent)->AddComponent<engine::ui::Text>());
        // Both entries name the same cell template, so free and paid cells have the same parts
        // here.
        row->displayTemplates = {"BpCell", "BpCell"};
    });
}

// Runs the tier list against the sandbox server on a manual clock. Tests set the experience with
// Exp, build a list with MakePanel, then move time with Run or single ticks. Server messages are
// passed on by hand, so a test decides when the client learns of a change.
class BpPanelTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // Screen and canvas get the same size, 1080 by 1920.
        engine::Screen::SetResolution(1080, 1920);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        RegisterTemplates();
        ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                             "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                         std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
        ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
        // Starts each test from displayed level 0, whatever an earlier test stored for "bp7".
        ActivityBpUtils::SetDisplayedLv("bp7", 0);
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas_->AddComponent<engine::ui::RectTransform>();
    }
    void TearDown() override {
        // Covers the object made last by MakePanel. Tests that instantiate other objects destroy
        // those themselves, and a test that destroys the panel early must clear or replace this
        // pointer.
        if (panelGo_) engine::DestroyImmediate(panelGo_);
        DialogUtil::Destroy();
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    // Takes the total wanted, not an increment: the server is given the difference from its
    // present value. From 0, Exp(600) adds 600. The resulting change message goes straight to the
    // client's activity data.
    void Exp(int64_t exp) { ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(exp - server.PassExp())); }
    // Builds a list whose visible height is viewportHeight, which decides how many rows are bound
    // at once. It also sets panelGo_ and adapter, so Row() works only after this call.
    BattlePassRewardPanel* MakePanel(float viewportHeight) {
        panelGo_ = engine::GameObject::Create("RewardPanel", canvas_->GetTransform());
        auto* rt = panelGo_->AddComponent<engine::ui::RectTransform>();
        // With both anchors on one point, sizeDelta is the panel's actual size.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {1080, viewportHeight};
        auto* vp = Child("Viewport", panelGo_)->GetComponent<engine::ui::RectTransform>();
        // Anchors spread over the parent with a zero sizeDelta make the viewport fill the panel,
        // so its height equals viewportHeight.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        adapter = panelGo_->AddComponent<BattlePassAdapter>();
        adapter->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        adapter->_Params.ItemPrefab = engine::Template::Get("BpTierRow");
        adapter->_Params.defaultItemSize = 464;
        auto* panel = panelGo_->AddComponent<BattlePassRewardPanel>();
        panel->adapter = engine::Ref<BattlePassAdapter>(adapter);
        return panel;
    }
    void Run(float seconds) {
        // Advances in frames of 1/60 second so that tweens and scrolling go through their
        // intermediate states. The small tolerance keeps float rounding from adding a frame:
        // Run(0.1f) makes 6 ticks.
        for (float t = 0; t < seconds - 1e-5f; t += 1.0f / 60) player_->Tick(1.0f / 60);
    }
    // Null while the level's row is not bound, that is, scrolled out of view; tests check for this
    // before they use the row.
    BpTierReward* Row(int lv) { return adapter->VisibleRow(lv); }

    sandbox::game::ActivityScenario server;
    BattlePassAdapter* adapter = nullptr;
    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* panelGo_ = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// Checks the layout of the first row against the others, then follows one claim from tap to
// request to server reply, and taps again to show that a claimed cell sends nothing.
TEST_F(BpPanelTest, RowsLayOutByLevelAndTapsClaimOnlyClaimable) {
    Exp(600);
    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    // The row heights before row 3 add up to 663 + 2 * 464 = 1591, so a viewport of 1900 lets that
    // row be bound while the list stands at the top.
    auto* panel = MakePanel(1900);
    panel->SetData(ActivityBpUtils::CreateViewModel("bp7"), false, 0, nullptr);
    // SetData scrolls towards the reached level, so the list is brought back to the top before the
    // first rows are read.
    adapter->ScrollTo(0);
    ASSERT_NE(Row(0), nullptr);
    EXPECT_FLOAT_EQ(adapter->ItemSize(0), 663);
    EXPECT_FLOAT_EQ(adapter->ItemSize(1), 464);
    // The first row's container sits 100 below half the row's height, at 231.5, while the next
    // row's sits at exactly half of 464, which is 232.
    EXPECT_FLOAT_EQ(Row(0)->tokenContainer->GetGameObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y, 663 / 2.0f - 100);
    EXPECT_FLOAT_EQ(Row(1)->normalContainer->GetGameObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y, 232);
    EXPECT_TRUE(Row(0)->descObj->ActiveSelf());
    EXPECT_FALSE(Row(1)->descObj->ActiveSelf());
    EXPECT_EQ(Row(1)->tierText->text, "1");

    // Row 3's paid reward: stage 4 of the paid track.
    ASSERT_NE(Row(3), nullptr);
    ASSERT_FALSE(Row(3)->Cells(BpRewardTrack::Advance).empty());
    Row(3)->Cells(BpRewardTrack::Advance)[0]->OnClickEvent();
    ASSERT_EQ(sent.size(), 1u);
    request::ActivityClaimParamReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(req.claimtype(), public_::Claim_PayTask);
    EXPECT_EQ(req.paytaskclaim().payrwdtype(), 2);
    // Stages count from 1 and rows from 0, so row 3 claims stage 4. Reward type 2 stands for the
    // paid track here.
    EXPECT_EQ(req.paytaskclaim().claimstage(), 4);

    // The server answers a claim with several kinds of message; the change message is the one that
    // updates the activity data.
    for (auto& m : server.Claim("op", sent[0].sendmsgreq().data()))
        if (m.event() == "game.activity.center.change") ActivityMgr::HandleActivityCenterDataChange(m);
    // The panel is driven without its screen here, so the test hands it a fresh view model itself;
    // the row then shows the new state.
    panel->UpdateData(ActivityBpUtils::CreateViewModel("bp7"));
    EXPECT_EQ(Row(3)->Cells(BpRewardTrack::Advance)[0]->Status(), RewardClaimState::Claimed);
    Row(3)->Cells(BpRewardTrack::Advance)[0]->OnClickEvent();
    EXPECT_EQ(sent.size(), 1u);
}

// Spoils a bound row's height and marks its holder for rebuild; the height must come back at once,
// without a tick. Level 0 and level 1 are both tried because their heights differ.
TEST_F(BpPanelTest, ARebuiltRowRecomputesItsHeight) {
    Exp(600);
    MakePanel(1900)->SetData(ActivityBpUtils::CreateViewModel("bp7"), false, 0, nullptr);
    adapter->ScrollTo(0);
    for (int lv : {0, 1}) {
        BpTierHolder* holder = adapter->GetItemViewsHolderIfVisible(lv);
        ASSERT_TRUE(holder && holder->cell);
        // The row's height lives on its content if it has one, otherwise on the row itself. The
        // code-made template sets no content, so the second case applies.
        auto* rt = holder->cell->content ? holder->cell->content.Get() : holder->cell->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        rt->sizeDelta.y = 10;
        holder->MarkForRebuild();
        EXPECT_FLOAT_EQ(rt->sizeDelta.y, lv == 0 ? 663 : 464) << lv;
    }
}

// Plays the whole level-up in single frames and notes when each row's mask reaches zero alpha, to
// check the order, the timing, the final scroll position and the single completion call.
TEST_F(BpPanelTest, LevelUpUnlocksRowsInTurnWhileScrolling) {
    Exp(600);  // level 6 of 10, displayed 0: rows 2 to 5 unlock
    auto* panel = MakePanel(1400);
    auto model = ActivityBpUtils::CreateViewModel("bp7");
    ASSERT_EQ(model->Lv, 6);
    int completions = 0;
    panel->SetData(model, true, 1.0f, [&] { ++completions; });
    // The tiers are flagged as animating as soon as SetData returns, before the one-second delay
    // has begun to run.
    for (auto& t : model->TierModels) EXPECT_TRUE(t->IsInAnim);

    // Unlock times: when each row's mask has faded out.
    std::vector<std::pair<int, float>> unlocked;
    float t = 0;
    // Four seconds cover the delay, the chain and its end; the checks below need all of it to be
    // over.
    while (t < 4.0f) {
        player_->Tick(1.0f / 60);
        t += 1.0f / 60;
        for (int lv = 2; lv <= 5; ++lv) {
            auto* row = Row(lv);
            // A mask stays at zero once faded, so without this check a row would be added again on
            // later frames.
            const bool seen = std::any_of(unlocked.begin(), unlocked.end(), [lv](auto& p) { return p.first == lv; });
            // A row that is not bound gives null and is skipped, so a time is recorded only while
            // the row can be seen.
            if (row && !seen && row->unlockMask->alpha <= 0.0f) unlocked.emplace_back(lv, t);
        }
    }
    ASSERT_EQ(unlocked.size(), 4u);
    for (size_t i = 0; i < unlocked.size(); ++i) EXPECT_EQ(unlocked[i].first, static_cast<int>(i) + 2);
    // The delay of 1.0 passed to SetData comes first, then two fixed phases: 1.0 + 0.3 + 0.4667 =
    // 1.7667. The first mask is expected to be gone 0.2 later, at about 1.967 seconds, give or
    // take three frames.
    const float chainStart = 1.0f + 0.3f + 0.4667f;
    EXPECT_NEAR(unlocked[0].second, chainStart + 0.2f, 0.05f);
    // The rows must unlock one after another: a chain that ran its last steps together would fail
    // this gap.
    EXPECT_GT(unlocked[3].second, unlocked[2].second + 0.15f);
    EXPECT_EQ(completions, 1);
    for (auto& tier : model->TierModels) EXPECT_FALSE(tier->IsInAnim);
    ASSERT_NE(Row(5), nullptr);
    // Row 5 is the last one reached at level 6, so it carries the end marker, back at its full
    // scale after the animation.
    EXPECT_TRUE(Row(5)->endObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Row(5)->endObj->GetTransform()->LocalScale().x, 1.0f);
    // The list can't scroll past its content, so the target is the start of row 5 or the largest
    // possible offset, whichever is smaller.
    EXPECT_NEAR(adapter->ScrollOffset(), std::min(adapter->ItemStart(5), adapter->ContentSize() - adapter->ViewportSize()), 1.0f);
}

// The chain must not stall on a row that has no view: the step completes in the model, and the row
// shows the result when it is bound later.
TEST_F(BpPanelTest, ScrollTakesRowTimeAndOffScreenStepsCompleteAtOnce) {
    Exp(600);
    auto* panel = MakePanel(300);  // about one row on screen: the chain meets rows not yet bound
    auto model = ActivityBpUtils::CreateViewModel("bp7");
    int completions = 0;
    panel->SetData(model, true, 0.0f, [&] { ++completions; });
    // Stops 0.05 seconds before the chain starts at 0.7667, when the list should still rest at row
    // 1.
    Run(0.3f + 0.4667f - 0.05f);
    EXPECT_NEAR(adapter->ScrollOffset(), adapter->ItemStart(1), 1.0f);
    // Going from row 1 to row 5 takes four times kScrollPerRow. After half of that the list must
    // still be more than 100 short of its target, which rules out a jump.
    Run(0.05f + 4 * BattlePassRewardPanel::kScrollPerRow / 2);
    EXPECT_LT(adapter->ScrollOffset(), adapter->ItemStart(5) - 100);
    // The second half of the scroll plus half a second to spare, by which time the list has
    // arrived.
    Run(4 * BattlePassRewardPanel::kScrollPerRow / 2 + 0.5f);
    EXPECT_NEAR(adapter->ScrollOffset(), adapter->ItemStart(5), 1.0f);
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    for (auto& tier : model->TierModels) EXPECT_FALSE(tier->IsInAnim);
    // Rows bound now show their reached state.
    adapter->ScrollTo(4);
    player_->Tick(1.0f / 60);
    ASSERT_NE(Row(4), nullptr);
    // The mask object is switched off as well, not just faded, on a row bound after its level was
    // reached.
    EXPECT_FALSE(Row(4)->unlockMask->GetGameObject()->ActiveSelf());
}

// Callers rely on the completion call, for example to let input through again. It must therefore
// come once even if the panel is destroyed half a second into the one-second delay, and must not
// come a second time when the remaining time runs out.
TEST_F(BpPanelTest, DestroyedDuringLevelUpStillCompletesOnce) {
    Exp(600);
    auto* panel = MakePanel(1400);
    int completions = 0;
    panel->SetData(ActivityBpUtils::CreateViewModel("bp7"), true, 1.0f, [&] { ++completions; });
    Run(0.5f);
    engine::DestroyImmediate(panelGo_);
    // Keeps TearDown from destroying the same object again.
    panelGo_ = nullptr;
    Run(3.0f);
    EXPECT_EQ(completions, 1);
}

// Without animation SetData goes straight to its scroll position. The test then checks that a
// purchase unlocks cells already on screen and that ResetTiers puts a row back to its locked look.
TEST_F(BpPanelTest, SameLevelScrollsAndPurchaseUnlocksVisiblePaidCells) {
    Exp(600);
    auto* panel = MakePanel(1400);
    panel->SetData(ActivityBpUtils::CreateViewModel("bp7"), false, 0, nullptr);
    // Places the end of the last reached row 60 percent down the viewport: with a height of 1400,
    // the start of row 6 lies 840 below the top, so row 5 is in view.
    EXPECT_NEAR(adapter->ScrollOffset(), adapter->ItemStart(6) - 0.6f * adapter->ViewportSize(), 1.0f);
    auto* row = Row(5);
    ASSERT_NE(row, nullptr);
    auto* paid = row->Cells(BpRewardTrack::Advance)[0];
    EXPECT_TRUE(paid->lockObj->ActiveSelf());
    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    // The same cell pointer is read before and after, so the lock must vanish on the existing
    // cell, and without a tick.
    panel->PlayAdvanceUnlock();
    EXPECT_FALSE(paid->lockObj->ActiveSelf());

    // The range includes its upper end: row 5 gets its mask back and its fill returns to zero.
    panel->ResetTiers(4, 5);
    EXPECT_TRUE(row->unlockMask->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(row->fillAmount, 0.0f);
}

// The pass screen over the tier list.
class BpScreenTest : public BpPanelTest {
protected:
    // Screen and list share one object, panelGo_, so destroying it removes both, and calling this
    // again builds a new pair.
    BattlePassPanel* MakeScreen() {
        auto* list = MakePanel(1400);
        auto* screen = panelGo_->AddComponent<BattlePassPanel>();
        screen->rewardPanel = engine::Ref<BattlePassRewardPanel>(list);
        screen->panelCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(panelGo_->AddComponent<engine::ui::CanvasGroup>());
        screen->levelText = engine::Ref<engine::ui::Text>(Child("Level", panelGo_)->AddComponent<engine::ui::Text>());
        screen->progText = engine::Ref<engine::ui::Text>(Child("Prog", panelGo_)->AddComponent<engine::ui::Text>());
        screen->levelSlider = engine::Ref<WrappedSlider>(Child("Slider", panelGo_)->AddComponent<WrappedSlider>());
        return screen;
    }
};

// Follows the two stages of a level-up on the screen: first the bar, then the tier list. Input
// stays blocked through both, while the stored values are updated at the very start.
TEST_F(BpScreenTest, LevelUpBlocksInputRunsTheBarAndStoresTheShownLevel) {
    Exp(650);  // level 6, 50 of 100 inside it
    ActivityBpUtils::SetDisplayedLv("bp7", 0);
    ActivityBpUtils::SetDisplayedLvProExp("bp7", 20);
    auto* screen = MakeScreen();
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    EXPECT_FALSE(screen->panelCanvasGroup->blocksRaycasts);
    // The screen starts from the values shown last time, level 0 with 20 of 100, and animates from
    // there.
    EXPECT_EQ(screen->levelText->text, "0");
    EXPECT_EQ(screen->progText->text, "20/100");
    // Stored as soon as Show runs, not when the animation ends. The stored level counts from 0, so
    // level 6 is kept as 5.
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLv("bp7"), 5);
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLvProExp("bp7"), 50);
    Run(0.5f);
    // The bar started at 20 of 100, which is 0.2, and must be on its way but not yet full after
    // half a second.
    EXPECT_GT(screen->levelSlider->value(), 0.2f);
    EXPECT_LT(screen->levelSlider->value(), 1.0f);
    Run(0.7f);  // the bar ends and settles on the level
    EXPECT_EQ(screen->levelText->text, "6");
    EXPECT_EQ(screen->progText->text, "50/100");
    EXPECT_EQ(screen->particlePlays, 1);
    EXPECT_FALSE(screen->panelCanvasGroup->blocksRaycasts);  // until the list's animation ends
    Run(3.0f);
    EXPECT_TRUE(screen->panelCanvasGroup->blocksRaycasts);

    // Opened again at the same level: nothing animates, the shown values stay.
    engine::DestroyImmediate(panelGo_);
    screen = MakeScreen();
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    EXPECT_TRUE(screen->panelCanvasGroup->blocksRaycasts);
    EXPECT_EQ(screen->levelText->text, "6");
    EXPECT_EQ(ActivityBpUtils::GetDisplayedLv("bp7"), 5);
}

// Here the screen itself must react to server messages: a purchase refreshes its view model and
// cells without a call from the test. After that, one real claim reply is sent along with two that
// must be ignored.
TEST_F(BpScreenTest, SyncsUnlockPaidCellsOnceAndClaimRepliesShowOnlyTheirPass) {
    Exp(600);
    // Level 6 is stored as 5, so this counts as already shown and no level-up runs; row 5 can be
    // read right after Show.
    ActivityBpUtils::SetDisplayedLv("bp7", 5);
    auto* screen = MakeScreen();
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    auto* row = Row(5);
    ASSERT_NE(row, nullptr);
    auto* paid = row->Cells(BpRewardTrack::Advance)[0];
    EXPECT_TRUE(paid->lockObj->ActiveSelf());
    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    EXPECT_EQ(screen->ViewModel()->PaidState, 1);
    EXPECT_FALSE(paid->lockObj->ActiveSelf());
    EXPECT_EQ(paid->Status(), RewardClaimState::CanClaim);

    std::vector<std::vector<public_::Item>> boxes;
    // A static hook holding a reference to a local list, so it is cleared again before the test
    // ends.
    BattlePassPanel::ShowRewardBox = [&](const std::vector<public_::Item>& items) { boxes.push_back(items); };
    ws_proto::GeneralMsgData reply;
    paid->OnClickEvent();
    ASSERT_EQ(sent.size(), 1u);
    for (auto& m : server.Claim("op", sent[0].sendmsgreq().data())) {
        // The activity data is updated before the screen gets the message, so a reply is handled
        // against the new claim state.
        if (m.event() == "game.activity.center.change") ActivityMgr::HandleActivityCenterDataChange(m);
        BattlePassPanel::DispatchGeneralMsg(m);
        if (m.event() == "game.activity.claim") {
            reply = m;
            response::ActivityClaimResp other;
            ASSERT_TRUE(other.ParseFromString(m.data()));
            // A copy of the real reply that differs only in its pass id; the open screen must not
            // show rewards for it.
            other.set_actid("another_pass");
            auto foreign = m;
            foreign.set_data(other.SerializeAsString());
            BattlePassPanel::DispatchGeneralMsg(foreign);
            // The event name is still that of a claim but the data can't be parsed: the screen
            // must drop it without showing a box.
            auto broken = m;
            broken.set_data("\xff\xff");
            BattlePassPanel::DispatchGeneralMsg(broken);
        }
    }
    BattlePassPanel::ShowRewardBox = nullptr;
    // Three claim messages were dispatched, and one box is the proof that the foreign and the
    // broken one were dropped.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].size(), 1u);
    // Without a box of its own the panel shows the reply through the common reward presentation.
    int presented = 0;
    // The presenter also captures a local by reference and is removed right after the dispatch.
    RewardPresenter::SetPresenter([&](const std::vector<public_::Item>& items, const auto&, const std::string&) {
        presented += static_cast<int>(items.size());
    });
    BattlePassPanel::DispatchGeneralMsg(reply);
    RewardPresenter::SetPresenter(nullptr);
    EXPECT_EQ(presented, 1);
    // The cell is fetched again from the row, so the check holds even if the refresh replaced it.
    EXPECT_EQ(Row(5)->Cells(BpRewardTrack::Advance)[0]->Status(), RewardClaimState::Claimed);
}

// The client does not hold back a second tap while the first is unanswered. The server decides: it
// grants once, and its refusal must not open a second box.
TEST_F(BpScreenTest, TwoQuickTapsSendTwoClaimsTheServerGrantsOneAndOneBoxShows) {
    Exp(600);
    ActivityBpUtils::SetDisplayedLv("bp7", 5);
    auto* screen = MakeScreen();
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    auto* free = Row(5)->Cells(BpRewardTrack::Normal)[0];
    ASSERT_EQ(free->Status(), RewardClaimState::CanClaim);
    free->OnClickEvent();
    free->OnClickEvent();  // before the first reply
    ASSERT_EQ(sent.size(), 2u);
    // Identical requests: nothing in the payload tells the second tap from the first.
    EXPECT_EQ(sent[0].sendmsgreq().data(), sent[1].sendmsgreq().data());

    std::vector<std::vector<public_::Item>> boxes;
    BattlePassPanel::ShowRewardBox = [&](const std::vector<public_::Item>& items) { boxes.push_back(items); };
    const int grantsBefore = server.GrantCount();
    std::vector<int32_t> codes;
    for (size_t i = 0; i < sent.size(); ++i)
        for (auto& m : server.Claim("op" + std::to_string(i), sent[i].sendmsgreq().data())) {
            if (m.event() == "game.activity.center.change") ActivityMgr::HandleActivityCenterDataChange(m);
            if (m.event() == "game.activity.claim") codes.push_back(m.errcode());
            BattlePassPanel::DispatchGeneralMsg(m);
        }
    BattlePassPanel::ShowRewardBox = nullptr;
    // Counted as a difference, so grants made earlier in the scenario don't matter.
    EXPECT_EQ(server.GrantCount() - grantsBefore, 1);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], sandbox::game::ActivityScenario::kErrNotClaimable);  // the second finds the tier claimed
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Row(5)->Cells(BpRewardTrack::Normal)[0]->Status(), RewardClaimState::Claimed);
}

// Uses the packaged dialog in place of the code-made templates and taps by screen position, so the
// template's references, layout and ray-cast targets are tested together.
TEST_F(BpScreenTest, ThePackagedPassListsItsTiersAndATapOnAPaidRewardClaimsIt) {
    ActivityDialogTemplates::Install();
    ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged("Dialog/BattlePassDialog_7"));
    Exp(600);
    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    ActivityBpUtils::SetDisplayedLv("bp7", 5);
    // ClickAt needs an event system; it is made for this test alone and destroyed at its end.
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto* go = engine::Instantiate(engine::Template::Get("Dialog/BattlePassDialog_7"), canvas_->GetTransform());
    auto* screen = go->GetComponent<BattlePassDialog>()->battlePassPanel.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->rewardPanel);
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    // Gives the new dialog a few frames to bind and lay out its rows before they are read.
    Run(0.1f);
    BattlePassAdapter* list = screen->rewardPanel->adapter.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->ItemSize(0), 663);
    EXPECT_FLOAT_EQ(list->ItemSize(1), 464);
    BpTierReward* row = nullptr;
    // Takes the first bound row with a claimable paid reward. Which rows are bound depends on the
    // packaged layout, so none is assumed; null rows and empty tracks are ruled out before the
    // first cell is read.
    for (int lv = 0; lv < 10 && !row; ++lv)
        if (auto* r = list->VisibleRow(lv); r && !r->Cells(BpRewardTrack::Advance).empty() &&
                                            r->Cells(BpRewardTrack::Advance)[0]->Status() == RewardClaimState::CanClaim)
            row = r;
    ASSERT_NE(row, nullptr) << engine::ui::DumpTree({go});
    // The clone's name shows that the rows come from the package's own row template.
    EXPECT_NE(engine::ui::DumpTree({go}).find("BpTierReward(Clone)"), std::string::npos);

    // A tap at the paid reward's place, found by ray cast.
    auto* cell = row->Cells(BpRewardTrack::Advance)[0];
    auto* privileges = cell->GetGameObject()->GetComponent<BpRewardPrivilegesWidget>();
    ASSERT_TRUE(privileges && privileges->bpExInfo && privileges->exText);
    EXPECT_FALSE(privileges->bpExInfo->ActiveSelf());  // no privilege text for its reward
    // The packaged cell shows its item and plays its marks through its animation bar.
    ASSERT_TRUE(cell->reward && cell->claimedMark && cell->bpAnimationFuncBar);
    EXPECT_EQ(cell->reward->Item().id(), cell->Model()->StageInfo.rewards(0).id());
    EXPECT_TRUE(cell->bpAnimationFuncBar->canClaimObj->ActiveSelf());  // claimable
    // Aims at the centre of the cell. If something else lay on top and took the tap, the request
    // checked below would be missing or different.
    const auto rect = cell->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    ASSERT_TRUE(events->ClickAt({rect.x + rect.width / 2, rect.y + rect.height / 2})) << engine::ui::DumpTree({go});
    ASSERT_EQ(sent.size(), 1u);
    request::ActivityClaimParamReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(req.claimtype(), public_::Claim_PayTask);
    EXPECT_EQ(req.paytaskclaim().payrwdtype(), 2);
    // These objects are not held in panelGo_, so the fixture's TearDown would not destroy them.
    engine::DestroyImmediate(go);
    engine::DestroyImmediate(events->GetGameObject());
}

// The packaged pass's buttons: an unbought pass's row opens the pay dialog, the extra row explains a bought pass with nothing to claim (its
// cell shows one portion, locked), the intro opens the pass's rules, the close runs the close action.
TEST_F(BpScreenTest, ThePackagedPassesButtonsReachTheExtraRowTheRulesAndTheClose) {
    ActivityDialogTemplates::Install();
    ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged("Dialog/BattlePassDialog_7"));
    engine::Localization::SetText("en", "label_ui_bp_bonus_tier", "Reach the last tier");
    TipManager::Reset();
    auto* go = engine::Instantiate(engine::Template::Get("Dialog/BattlePassDialog_7"), canvas_->GetTransform());
    auto* screen = go->GetComponent<BattlePassDialog>()->battlePassPanel.Get();
    ASSERT_NE(screen, nullptr);
    // Not bought: a row's buy button opens the pass's pay dialog.
    screen->Show(ActivityBpUtils::CreateViewModel("bp7"), nullptr);
    Run(0.1f);
    BpTierReward* row = screen->rewardPanel->adapter->VisibleRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(TapButton(row->GetGameObject(), "Buy"));
    // The cast gives null if another kind of dialog is on top, so this checks the dialog's type as
    // well as its presence.
    auto* pay = dynamic_cast<BattlePassPayDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(pay, nullptr);
    // Closed so that the later check for the rules dialog finds nothing else on top.
    pay->Close();

    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    ASSERT_TRUE(screen->extraRewardPanel);
    ASSERT_TRUE(screen->extraRewardPanel->aniItem);
    int closes = 0;
    auto model = ActivityBpUtils::CreateViewModel("bp7");
    public_::Item coins;
    coins.set_id(1);
    coins.set_count(50);
    // The extra reward is set by hand on the model: one portion of 50 and none to claim. The cell
    // then shows 50 and stays locked.
    model->ExItems = {coins};
    model->ExtraCnt = 0;
    screen->Show(model, [&closes] { ++closes; });
    Run(0.1f);
    EXPECT_EQ(screen->extraRewardPanel->aniItem->Status(), RewardClaimState::Locked);
    EXPECT_EQ(screen->extraRewardPanel->aniItem->Model()->StageInfo.rewards(0).count(), 50);
    // What follows expects no request at all, so earlier ones are cleared first.
    sent.clear();
    ASSERT_TRUE(TapButton(go, "Panel/ExtraReward"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Reach the last tier"});

    ASSERT_TRUE(TapButton(go, "Panel/Intro"));  // the packaged rules of the pass's type
    auto* rules = dynamic_cast<ActivityGuideDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(TapButton(go, "Panel/Close"));
    EXPECT_EQ(closes, 1);
    engine::DestroyImmediate(go);
}

// Records the frame on which each line first has a scale above zero, and tries to close the dialog
// on each frame until shortly before the intro ends.
TEST_F(BpPanelTest, PrivilegeLinesStartInTurnAndCloseWaitsForThem) {
    auto* go = engine::GameObject::Create("Privileges", canvas_->GetTransform());
    auto* dialog = go->AddComponent<BattlePassPrivilegesDialog>();
    for (int i = 0; i < 6; ++i) dialog->introContent.emplace_back(Child("Line", go)->GetTransform());
    dialog->Show();
    // A value of -1 means not started, so each line's first visible frame is stored once.
    std::vector<float> starts(6, -1);
    float t = 0;
    while (t < 1.6f) {
        player_->Tick(1.0f / 60);
        t += 1.0f / 60;
        for (int i = 0; i < 6; ++i)
            if (starts[i] < 0 && dialog->introContent[i]->LocalScale().x > 0) starts[i] = t;
        // The last line starts 1.35 after the first, so up to 1.45 the intro still counts as
        // running and Close must leave the dialog active.
        if (t < 1.45f) {
            dialog->Close();  // refused while the intro runs
            ASSERT_TRUE(go->ActiveSelf());
        }
    }
    // The first line leads by 0.45, the next ones follow 0.15 apart, and the last waits 0.45
    // again: 0.9 + 0.45 = 1.35.
    const float expected[] = {0, 0.45f, 0.6f, 0.75f, 0.9f, 1.35f};
    // Times from the first line (tweens begin on the frame after they are made).
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(starts[i] - starts[0], expected[i], 1.5f / 60) << i;
    EXPECT_TRUE(dialog->IntroDone());
    engine::DestroyImmediate(go);
}

// Goes through the three outcomes of a tap on the extra reward: with portions to claim it sends a
// request, on a bought pass without any it shows a tip, and on an unbought pass it opens the pay
// dialog.
TEST_F(BpPanelTest, ExtraRewardShowsPortionsAndClaimsOrExplains) {
    // A bare dialog is enough, as the test only counts the dialogs on the stack.
    engine::Template::Register("Dialog/BattlePassPayDialog_7", [](engine::GameObject& root) { root.AddComponent<Dialog<BattlePassPayContext>>(); });
    engine::Localization::SetText("en", "label_ui_bp_bonus_tier", "Reach the last tier");
    TipManager::Reset();
    auto* go = engine::GameObject::Create("Extra", canvas_->GetTransform());
    auto* panel = go->AddComponent<BattlePassExtraRewardPanel>();
    panel->aniItem = engine::Ref<BpRewardItem>(Child("Cell", go)->AddComponent<BpRewardItem>());
    panel->lockObj = engine::Ref<engine::GameObject>(Child("Lock", go));
    auto model = ActivityBpUtils::CreateViewModel("bp7");
    public_::Item coins;
    coins.set_id(1);
    coins.set_count(50);
    model->ExItems = {coins};
    struct Case {
        int32_t extra;
        int32_t paid;
        int64_t shown;
        RewardClaimState state;
    };
    // Three portions of 50 make 150. The next case must show 50 again, so the panel may not change
    // the model's own items when it multiplies; with nothing to claim it still shows one portion.
    for (const Case& c : {Case{3, 1, 150, RewardClaimState::CanClaim}, Case{0, 1, 50, RewardClaimState::Locked},
                          Case{0, 0, 50, RewardClaimState::Locked}}) {
        model->ExtraCnt = c.extra;
        model->PaidState = c.paid;
        panel->SetData(model);
        EXPECT_EQ(panel->aniItem->Status(), c.state);
        EXPECT_EQ(panel->aniItem->Model()->StageInfo.rewards(0).count(), c.shown);
        // The lock depends on the purchase alone: the bought pass with nothing to claim has a
        // locked cell but no lock object.
        EXPECT_EQ(panel->lockObj->ActiveSelf(), c.paid == 0);
        sent.clear();
        const size_t dialogs = DialogUtil::Stack().size();
        panel->OnClickExtraReward();
        if (c.extra > 0) {
            ASSERT_EQ(sent.size(), 1u);
            request::ActivityClaimParamReq req;
            ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
            EXPECT_EQ(req.paytaskclaim().payrwdtype(), 5);
            // The extra reward has its own reward type, 5, and no stage, so the stage is sent as
            // 0.
            EXPECT_EQ(req.paytaskclaim().claimstage(), 0);
        } else if (c.paid) {
            EXPECT_TRUE(sent.empty());
            // The whole list is compared, so the claim in the case before must not have shown a
            // tip.
            EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Reach the last tier"});
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(DialogUtil::Stack().size(), dialogs + 1);
        }
    }
    engine::DestroyImmediate(go);
}

// Follows the dialog from opening to destruction: it hosts the pass screen, answers the purchase
// of its own goods with the privileges dialog, ignores other goods, and stops listening once it is
// gone.
TEST_F(BpPanelTest, DialogHostsThePassAndOpensPrivilegesForItsGoodsOnly) {
    engine::Template::Register("Dialog/BattlePassDialog_7", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* dialog = root.AddComponent<BattlePassDialog>();
        dialog->battlePassPanel = engine::Ref<BattlePassPanel>(root.AddComponent<BattlePassPanel>());
        // The level text is the one reference this panel gets, so showing the pass must also work
        // with the list, the bar and the canvas group unset.
        dialog->battlePassPanel->levelText = engine::Ref<engine::ui::Text>(Child("Level", &root)->AddComponent<engine::ui::Text>());
    });
    engine::Template::Register("Dialog/BattlePassPrivilegesDialog_7", [](engine::GameObject& root) { root.AddComponent<BattlePassPrivilegesDialog>(); });
    Exp(250);
    // 250 experience is level 2, stored as 1.
    ActivityBpUtils::SetDisplayedLv("bp7", 1);  // shown before: no level-up
    auto context = std::make_shared<BattlePassContext>();
    context->viewModel = ActivityBpUtils::CreateViewModel("bp7");
    auto* dialog = DialogUtil::ShowDialog<BattlePassDialog>(context, DialogShowOption::kStack, ActivityBpUtils::GetBpDialogNameByActId("bp7"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->battlePassPanel->levelText->text, "2");
    // The payment service's confirmation, as published when the server verified a purchase.
    ShopHelper::OnPurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId + 1);
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(BattlePassPrivilegesDialog)));
    ShopHelper::OnPurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId);
    EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(BattlePassPrivilegesDialog)));
    Run(2);  // its lines have shown: it may close
    DialogUtil::CloseDialog<BattlePassPrivilegesDialog>();
    // Closing may need further frames to finish, so some time passes before the dialog is expected
    // to be gone.
    Run(0.1f);
    ASSERT_FALSE(DialogUtil::IsDialogShowing(typeid(BattlePassPrivilegesDialog)));
    // The panel's Close has to reach the dialog that hosts it, which stops showing at once.
    dialog->battlePassPanel->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(BattlePassDialog)));
    Run(0.1f);  // the closed dialog is destroyed, and no longer listens
    ShopHelper::OnPurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId);
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(BattlePassPrivilegesDialog)));
}

}  // namespace
}  // namespace activity_test
