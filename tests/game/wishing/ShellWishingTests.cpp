// The shell-wishing panel: affordable wishes, the shown count, pre-rolled rewards revealed one
// per wish, the claim of a batch (when they run out or at the close), a refused claim, and a
// reward outside the pool.
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/RequestSender.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemAssets.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/RewardAnimator.h"
#include "game/wishing/ui/ShellWishingDialog.h"
#include "game/wishing/ui/ShellWishingEntry.h"
#include "game/wishing/ui/ShellWishingGuideDialog.h"
#include "game/wishing/ui/ShellWishingPanel.h"
#include "game/wishing/ui/ShellWishingPool.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "model/DrawArena.h"
#include "model/Social.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/WishingScenario.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "tests/ui/TapButton.h"
#include "engine/ui/EventHandlers.h"
#include "ui/widgets/AnimatedButton.h"

namespace homeland_test {
namespace {

using namespace Core::Model::DrawCard;

// Plays the wishing panel, its dialog and its entry against a counter model built in memory, with
// outgoing requests captured and answers fed in by hand. A wish spends shells, reveals the next
// pre-rolled reward and adds to a pending batch; a claim sends the size of that batch, and a reply
// settles it. The dialog fixture builds on the panel's and adds the configured counter, the
// templates and the real reward flight. The closing tests check the sandbox's own counter and the
// entry's progress animation without those fixtures.
constexpr int32_t kShell = 901;  // 9 * 100 + 1; cost: 10 shells per wish
constexpr int32_t kCoin = 101, kGem = 201, kStray = 701;

// Splits a key back into its two parts: 901 becomes id 9 and type 1. The pre-rolled rewards use
// this model type, while the pool and the flights use the protobuf item, so the tests compare the
// two by key.
std::shared_ptr<Core::Model::Component::Item::Item> Reward(int32_t key, int64_t count) {
    auto r = std::make_shared<Core::Model::Component::Item::Item>();
    r->id = key / 100;
    r->type = key % 100;
    r->count = count;
    return r;
}

class ShellWishingTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameMessageRouter::Instance().Init();
        MessageSendOptions options;
        // Each outgoing message is parsed and kept in sent instead of reaching a server. The
        // lambda holds the fixture's address, which is why TearDown resets the sender.
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req r;
            r.ParseFromString(bytes);
            sent.push_back(r);
        };
        RequestSender::Instance().SetOptions(options);
        // Both hooks are static and capture this fixture, so TearDown has to set them to null
        // before the fixture is gone.
        ShellWishingPanel::ShowShortage = [this](int32_t key, int64_t count) { shortages.emplace_back(key, count); };
        ShellWishingPanel::FlyResources = [this](const std::vector<public_::Item>& items) {
            for (const auto& i : items) flown.push_back(protocol::ItemKeyOf(i));
        };
        model.Data = std::make_shared<CounterRewardData>();
        model.Data->id = 4;
        // One inner list for each wish, revealed in this order. The coins go 5, 5, 7 over three
        // wishes, and the second list holds a key that the pool below does not have.
        for (auto rewards : std::vector<std::vector<std::pair<int32_t, int64_t>>>{
                 {{kCoin, 5}}, {{kGem, 1}, {kStray, 9}}, {{kCoin, 2}}}) {
            auto pre = std::make_shared<CounterPreReward>();
            for (auto [key, count] : rewards) pre->rewards.push_back(Reward(key, count));
            model.Data->preRewards.push_back(pre);
        }
        model.Info = std::make_shared<CounterRewardInfo>();
        model.Info->drawCost = protocol::ItemFromKey(kShell, 10);
        model.Rule = std::make_shared<CounterRewardRuleInfo>();
        // These counts of 1 do not enter what was won: after the first wish the coin stands at 5,
        // not 6.
        model.Rule->rewardPool = {protocol::ItemFromKey(kCoin, 1), protocol::ItemFromKey(kGem, 1)};
        // Counts wishes that went through; a click stopped by a shortage does not raise it.
        model.OnDone = [this] { ++wishes; };
        // The panel is only built here. Each test first gives shells and then calls Init, so the
        // wishes it can afford are known from the start.
        panel = ShellWishingPanel::Build(engine::GameObject::Create("ShellWishingPanel"));
    }
    void TearDown() override {
        ShellWishingPanel::ShowShortage = nullptr;
        ShellWishingPanel::FlyResources = nullptr;
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        HomelandFixture::TearDown();
    }
    int64_t Pool(int32_t key) {
        for (const auto& i : panel->poolItems)
            if (protocol::ItemKeyOf(i) == key) return i.count();
        // Sets a key outside the pool (-1) apart from a pool item with nothing won (0).
        return -1;
    }
    // Unwraps two layers: the outer request carries the claim as serialized bytes. Each claim read
    // this way is also checked for the counter id 4 set in SetUp.
    int64_t ClawCount(size_t i) {
        request::ClawCounterRewardReq req;
        EXPECT_TRUE(req.ParseFromString(sent.at(i).sendmsgreq().data()));
        EXPECT_EQ(req.id(), 4);
        return req.clawcnt();
    }
    // Sends an answer through the router with a code and no data. In these tests 1 grants the
    // claim and 40001 refuses it.
    void Reply(int32_t errCode) {
        ws_proto::GeneralMsgData m;
        m.set_event("claw.counter.reward");
        m.set_errcode(errCode);
        GameMessageRouter::Instance().OnMessage(m);
    }

    ShellWishingPanelData model;
    ShellWishingPanel* panel = nullptr;
    std::vector<ws_proto::Req> sent;
    std::vector<std::pair<int32_t, int64_t>> shortages;
    std::vector<int32_t> flown;
    int wishes = 0;
};

TEST_F(ShellWishingTest, AffordableWishesSaturate) {
    struct Case {
        int64_t owned, cost;
        int32_t wishes;
    };
    // Whole wishes only, so 25 / 10 gives 2. A zero cost gives 0 instead of dividing, a negative
    // holding gives 0, and 3,000,000,000 / 1 stops at the largest int32 value.
    for (const Case& c : std::vector<Case>{{25, 10, 2}, {9, 10, 0}, {5, 0, 0}, {3'000'000'000LL, 1, 2147483647}, {-5, 1, 0}})
        EXPECT_EQ(ShellWishingPanel::AffordableWishes(c.owned, c.cost), c.wishes) << c.owned << "/" << c.cost;
}

TEST_F(ShellWishingTest, TwentyFiveShellsPayForTwoWishes) {
    Give(kShell, 25);
    panel->Init(model);
    EXPECT_EQ(panel->affordableWishes, 2);
    // Index 1 while a wish can be paid for, 0 when not; it also picks the button's sprite.
    EXPECT_EQ(panel->wishButtonIndex, 1);
    panel->OnClaimClick();
    // 25 - 10: the panel takes the cost off the shown count at once, though no claim has been sent
    // yet.
    EXPECT_EQ(panel->claimableText->text, "x15");
    EXPECT_EQ(Pool(kCoin), 5);
    panel->OnClaimClick();
    EXPECT_EQ(panel->wishButtonIndex, 0);
    // The second pre-rolled reward: the gem counts; the stray key is neither counted nor flown.
    EXPECT_EQ(Pool(kGem), 1);
    EXPECT_EQ(flown, (std::vector<int32_t>{kCoin, kGem}));
    panel->OnClaimClick();
    // With 5 shells left the shortage names the full cost of 10, not the 5 that are missing.
    EXPECT_EQ(shortages, (std::vector<std::pair<int32_t, int64_t>>{{kShell, 10}}));
    EXPECT_EQ(wishes, 2);
    EXPECT_TRUE(sent.empty());  // one pre-rolled reward left: nothing claimed yet
    // Both wishes go out as one claim of 2, and the returned list holds the two pool items won,
    // coin and gem.
    auto won = panel->FinishWishes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ClawCount(0), 2);
    EXPECT_EQ(won.size(), 2u);
}

TEST_F(ShellWishingTest, TheLastPreRolledRewardClaimsAtOnceAndTheCloseNothingMore) {
    Give(kShell, 100);
    panel->Init(model);
    // 100 shells would pay for ten wishes, so the fourth click is stopped by the end of the
    // pre-rolled list and not by the cost.
    for (int i = 0; i < 4; ++i) panel->OnClaimClick();  // the fourth finds nothing pre-rolled
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ClawCount(0), 3);
    EXPECT_EQ(wishes, 3);
    // The batch was claimed with the third wish, so finishing must not send it a second time.
    panel->FinishWishes();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ShellWishingTest, ClosingAfterOneWishClaimsOneAndWithoutAWishNothing) {
    Give(kShell, 100);
    panel->Init(model);
    // Finishing with no wish made gives an empty list and leaves the panel usable: the click below
    // still wishes.
    EXPECT_TRUE(panel->FinishWishes().empty());
    EXPECT_TRUE(sent.empty());
    panel->OnClaimClick();
    panel->FinishWishes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ClawCount(0), 1);
}

TEST_F(ShellWishingTest, ARefusedClaimTakesItsBatchOutOfThePool) {
    Give(kShell, 100);
    panel->Init(model);
    panel->OnClaimClick();
    panel->FinishWishes();
    Reply(1);  // granted: the coins stay won
    EXPECT_EQ(panel->pendingWishes, 0);
    EXPECT_EQ(Pool(kCoin), 5);
    // The panel shares this data through its pointer, so the next wish reads the changed list,
    // whose first entry is now the gem with the stray key.
    model.Data->preRewards.erase(model.Data->preRewards.begin());  // the server's next batch
    panel->OnClaimClick();
    panel->FinishWishes();
    engine::LogCapture log;
    Reply(40001);
    // Only the refused batch is taken back: the gem falls from 1 to 0, while the 5 coins of the
    // granted batch stay.
    EXPECT_EQ(Pool(kGem), 0);
    EXPECT_EQ(Pool(kCoin), 5);
    // An item whose count is back at 0 is left out of the won list, so only the coin remains.
    auto won = panel->FinishWishes();
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(protocol::ItemKeyOf(won[0]), kCoin);
}

TEST_F(ShellWishingTest, AReplyThatDoesNotDecodeLeavesTheBatchAsItIs) {
    Give(kShell, 100);
    panel->Init(model);
    panel->OnClaimClick();
    panel->FinishWishes();
    ASSERT_EQ(sent.size(), 1u);
    engine::LogCapture log;
    ws_proto::GeneralMsgData truncated;
    truncated.set_event("claw.counter.reward");
    // The code says granted while the data cannot be parsed. The code alone must not settle the
    // batch, so the wish stays pending and its coins stay in the pool.
    truncated.set_errcode(1);
    truncated.set_data("\x0a\xff");
    GameMessageRouter::Instance().OnMessage(truncated);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "claw.counter.reward does not decode"));
    EXPECT_EQ(panel->pendingWishes, 1);
    EXPECT_EQ(Pool(kCoin), 5);
    panel->FinishWishes();
    EXPECT_EQ(sent.size(), 1u);  // the claim is still the one on its way
    // A later readable answer still settles the same claim.
    Reply(1);
    EXPECT_EQ(panel->pendingWishes, 0);
}

// The dialog over the configured counter: the pool's cells receive the flying rewards, the
// close hands over what was won.
class ShellWishingDialogTest : public ShellWishingTest {
protected:
    void SetUp() override {
        ShellWishingTest::SetUp();
        ShellWishingPanel::FlyResources = nullptr;  // the real flight, onto the pool's cells
        // The pipeline and the template have to be in place before Open asks for the dialog.
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        ShellWishingDialog::RegisterTemplate();
        animator = engine::GameObject::Create("RewardAnimator")->AddComponent<RewardAnimator>();
        // The third pre-rolled reward also holds an animal (type 2): it does not fly.
        model.Data->preRewards[2]->rewards.push_back(Reward(kAnimal, 1));
        // The rule is found by this number in the show-rule table filled below.
        model.Data->showRuleId = 7;
        model.Rule->rewardPool.push_back(protocol::ItemFromKey(kAnimal, 1));
        auto config = std::make_shared<DrawCardInfoBundle>();
        // The 1 ties the configured counter to its entry in claimCounterMap; the id sent in a
        // claim is the data's own, 4.
        model.Info->id = 1;
        config->counterReward.push_back(model.Info);
        config->counterRwdShowRule.Set(7, model.Rule);
        ClawMachine::SetDrawConfig(config);
        CounterReward::CounterData().claimCounterMap.SetItem(1, model.Data);
    }
    void TearDown() override {
        // Dialogs close first, while the counter and its configuration still exist; both are
        // shared state outside the fixture and are emptied for the next test.
        DialogUtil::CloseAll();
        CounterReward::CounterData().claimCounterMap.Clear();
        ClawMachine::SetDrawConfig(nullptr);
        ShellWishingTest::TearDown();
    }
    ShellWishingDialog* Open(bool withRule = true) {
        // No rule is stored under 8, so the lookup finds nothing. It has to change before the
        // dialog is shown.
        if (!withRule) model.Data->showRuleId = 8;
        auto ctx = std::make_shared<ShellWishingContext>();
        ctx->Title = "Well";
        ctx->RewardType = CounterRewardType::ShellWishing;
        ctx->OnDone = [this] { ++wishes; };
        // Keeps one list for each close, so the size of closed also tells how often the dialog
        // handed over rewards.
        ctx->OnRewards = [this](const std::vector<public_::Item>& items) { closed.push_back(items); };
        return DialogUtil::ShowDialog<ShellWishingDialog>(ctx, DialogShowOption::kStack);
    }
    // The cell texts in pool order: coin, gem, animal. A cell with nothing won shows an empty
    // text, not "0".
    std::vector<std::string> Counts(ShellWishingDialog* d) {
        std::vector<std::string> out;
        for (auto* cell : d->panel->wishingPool->Cells()) out.push_back(cell->countText->text);
        return out;
    }
    // Counts distinct operation ids. A repeated send of one claim carries the same id, so it
    // counts once even when sent holds it several times.
    size_t Operations() const {
        std::set<std::string> ops;
        for (const auto& r : sent) ops.insert(r.operation());
        return ops.size();
    }
    static constexpr int32_t kAnimal = 802;
    RewardAnimator* animator = nullptr;
    std::vector<std::vector<public_::Item>> closed;
};

TEST_F(ShellWishingDialogTest, WonRewardsLandOnThePoolsCellsAndTheCloseHandsThemOver) {
    Give(kShell, 100);
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleText->text, "Well");
    EXPECT_EQ(d->resImage->sprite->name, ItemAssets::IconKey(kShell));
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"", "", ""}));  // coin, gem, animal: none won yet
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/WishButton"));
    EXPECT_EQ(Counts(d)[0], "");  // the coins are still in the air
    EXPECT_GT(animator->FlyingIcons(), 0);
    // Enough time for the flight to land; a cell's count rises on landing, not on the tap.
    Run(3.0f, 0.1f);
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"5", "", ""}));
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/WishButton"));
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/WishButton"));  // the last pre-rolled reward: claimed at once
    EXPECT_EQ(Counts(d)[2], "1");  // the animal shows without a flight
    Run(3.0f, 0.1f);
    // The coins of the first and third wishes add up, 5 + 2 = 7.
    EXPECT_EQ(Counts(d), (std::vector<std::string>{"7", "1", "1"}));
    ASSERT_EQ(Operations(), 1u);  // unanswered, it may be sent again: one operation
    EXPECT_EQ(ClawCount(0), 3);
    EXPECT_EQ(wishes, 3);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "Close"));
    EXPECT_EQ(Operations(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    // Coin, gem and animal; the stray key is outside the pool and is not handed over.
    EXPECT_EQ(closed[0].size(), 3u);
    Run(0.5f);
    // The closed pool's cells take no more flights.
    const auto* targets = CollectTargetRegistry::Targets(kCoin);
    // No entry and an empty list both mean that nothing is registered for the coins.
    EXPECT_TRUE(!targets || targets->empty());
}

// Holding the wish button wishes on the kit's long click (from 0.5 s held); the release that
// ends the hold is no further wish; the next tap wishes again.
TEST_F(ShellWishingDialogTest, HoldingTheWishButtonWishesAndItsReleaseIsNoTap) {
    Give(kShell, 100);
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    engine::Transform* at = d->GetTransform()->Find("WishingPanel/WishButton");
    ASSERT_TRUE(at);
    auto* hold = at->GetGameObject()->GetComponent<Vantor::UI::Button::AnimatedButton>();
    ASSERT_TRUE(hold && hold->longClickable);
    // The pointer's events as the event system hands them to every handler of the button.
    engine::ui::PointerEventData press;
    hold->OnPointerDown(press);
    // 0.4 s is short of the 0.5 s that make a long click, so nothing is wished yet.
    Run(0.4f, 0.1f);
    EXPECT_EQ(wishes, 0);
    Run(0.2f, 0.08f);  // 0.48 s, 0.56 s: the long click comes on the frame after 0.5 s
    EXPECT_EQ(wishes, 1);
    hold->OnPointerUp(press);
    hold->OnPointerClick(press);
    // The release reaches two handlers, the animated button and the plain button's click. The
    // second would wish again if the hold did not swallow it.
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/WishButton"));  // the release's click
    EXPECT_EQ(wishes, 1);
    // A new press ends the swallowing, so the tap that follows counts.
    hold->OnPointerDown(press);
    hold->OnPointerUp(press);
    hold->OnPointerClick(press);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/WishButton"));  // a plain tap
    EXPECT_EQ(wishes, 2);
}

TEST_F(ShellWishingDialogTest, ClosingWithoutAWishHandsAnEmptyListAndSendsNothing) {
    Give(kShell, 100);
    // The rewards callback runs at the close even when there is nothing to hand over.
    Open()->Close();
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(closed[0].empty());
}

TEST_F(ShellWishingDialogTest, WithoutTheRuleOnlyTheTitleAndIconShowAndAWishDoesNothing) {
    Give(kShell, 100);
    auto* d = Open(false);
    EXPECT_EQ(d->titleText->text, "Well");
    EXPECT_EQ(d->resImage->sprite->name, ItemAssets::IconKey(kShell));
    EXPECT_TRUE(d->panel->poolItems.empty());
    // The shells held would do for ten wishes, so it is the absent rule that stops this click, and
    // no shortage is reported.
    d->panel->OnClaimClick();
    EXPECT_EQ(wishes, 0);
    EXPECT_TRUE(shortages.empty());
    d->Close();
    EXPECT_TRUE(sent.empty());
}

TEST_F(ShellWishingDialogTest, ShellsArrivingWhileOpenMakeAWishAffordable) {
    auto* d = Open();
    EXPECT_EQ(d->panel->wishButtonIndex, 0);
    EXPECT_EQ(d->panel->wishBtnImg->sprite->name, d->panel->wishBtnSprites[0]);
    // Exactly the cost of one wish. The open panel takes up the change by itself: button index,
    // sprite and count follow without a call from the test.
    Give(kShell, 10);
    EXPECT_EQ(d->panel->affordableWishes, 1);
    EXPECT_EQ(d->panel->wishBtnImg->sprite->name, d->panel->wishBtnSprites[1]);
    EXPECT_EQ(d->panel->claimableText->text, "x10");
}

// The entry: the counter's fill and the stored count; while shown it receives the flights of the
// counted resource and of the rewards, each landing redrawing it and running the waiting action.
TEST_F(ShellWishingDialogTest, TheEntryShowsTheCounterAndTakesFlightsOnlyWhileShown) {
    // A pending progress of 4 out of 10 gives the fill of 0.4 checked below.
    model.Rule->totalPg = 10;
    model.Data->pendingPg.SetValue(4);
    Give(kShell, 25);
    auto* go = engine::GameObject::Create("ShellWishingEntry");
    // Inactive while the component is added and its fields are set, because the entry registers as
    // a flight target on activation and needs both keys by then.
    go->SetActive(false);
    auto* entry = go->AddComponent<ShellWishingEntry>();
    entry->countRestType = kShell;
    entry->animRestType = kCoin;
    entry->resCount = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", go->GetTransform())->AddComponent<engine::ui::Text>());
    entry->resIcon = engine::Ref<engine::ui::Image>(engine::GameObject::Create("Icon", go->GetTransform())->AddComponent<engine::ui::Image>());
    EXPECT_EQ(CollectTargetRegistry::Find(kShell), nullptr);
    go->SetActive(true);
    EXPECT_EQ(CollectTargetRegistry::Find(kShell), entry);
    // One entry is the target for both keys, the counted resource and the reward.
    EXPECT_EQ(CollectTargetRegistry::Find(kCoin), entry);
    entry->OnModuleEnabled();
    EXPECT_FLOAT_EQ(entry->fill, 0.4f);
    EXPECT_EQ(entry->resCount->text, "25");
    EXPECT_EQ(entry->resIcon->sprite->name, ItemAssets::IconKey(kShell));
    Give(kShell, 5);
    int waited = 0;
    entry->pendingAction = [&waited] { ++waited; };
    // Redraws the count, 25 + 5 = 30, and runs the waiting action. The action is dropped once run,
    // so the second call leaves waited at 1.
    entry->RefreshNow();
    EXPECT_EQ(entry->resCount->text, "30");
    entry->RefreshNow();
    EXPECT_EQ(waited, 1);  // once
    go->SetActive(false);
    EXPECT_EQ(CollectTargetRegistry::Find(kShell), nullptr);
    model.Data->showRuleId = 99;  // no rule: an empty fill
    // The refresh also works on a hidden entry: with no rule under 99 the old fill of 0.4 falls to
    // 0.
    entry->RefreshAll();
    EXPECT_EQ(entry->fill, 0.0f);
}

TEST_F(ShellWishingDialogTest, TheRulesOpenOutsideTheStackFromThePanelAndOnItFromTheEntry) {
    auto* d = Open();
    ASSERT_TRUE(TapButton(d->GetGameObject(), "WishingPanel/Guide"));
    ShellWishingGuideDialog* rules = nullptr;  // out of the stack: found among the scene's objects
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (!rules) rules = root->GetComponentInChildren<ShellWishingGuideDialog>(true);
    EXPECT_NE(rules, nullptr);
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), d);
    // Empties the stack, so the top dialog checked next can only come from the entry's click.
    DialogUtil::CloseAll();
    auto* entry = engine::GameObject::Create("ShellWishingEntry")->AddComponent<ShellWishingEntry>();
    entry->OnClick();
    EXPECT_NE(dynamic_cast<ShellWishingGuideDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
}

}  // namespace
}  // namespace homeland_test

// The sandbox's well.
namespace {

TEST(WishingScenarioTest, GrantsWhatIsPaidAndPreRolledOnce) {
    sandbox::game::WishingScenario s;
    s.cost = protocol::ItemFromKey(901, 10);
    s.bag[901] = 25;
    s.pool = {protocol::ItemFromKey(101, 1)};
    s.preRolled = {{protocol::ItemFromKey(101, 5)}, {protocol::ItemFromKey(201, 1)}, {protocol::ItemFromKey(101, 2)}};
    request::ClawCounterRewardReq req;
    req.set_id(4);
    // 25 shells at 10 each pay for two, so the grant is cut to the first two lists, coin and gem.
    req.set_clawcnt(3);  // three asked, two paid for
    auto out = s.Handle("c_1", "claw.counter.reward", req.SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    response::ItemChangeInfo change;
    ASSERT_TRUE(change.ParseFromString(out[0].data()));
    EXPECT_EQ(change.changes_size(), 2);
    // The shells left over, 25 - 2 * 10 = 5.
    EXPECT_EQ(change.balance(0).count(), 5);
    EXPECT_EQ(s.bag[101], 5);
    EXPECT_EQ(s.bag[201], 1);
    EXPECT_EQ(s.preRolled.size(), 3u);  // the next list
    // The same call repeated brings no message, so one claim is not granted twice.
    EXPECT_TRUE(s.Handle("c_1", "claw.counter.reward", req.SerializeAsString()).empty());
    // Id 4 worked without being set on the scenario, while 5 is unknown to it and is answered with
    // an error code.
    req.set_id(5);
    EXPECT_EQ(s.Handle("c_2", "claw.counter.reward", req.SerializeAsString()).at(0).errcode(),
              sandbox::game::WishingScenario::kErrNoCounter);
}

}  // namespace

namespace {

TEST(ShellWishingEntryTest, AWrappedProgressRunsToTheEndThenFromEmpty) {
    // The player below brings its own clock. The inner block destroys that player before the saved
    // clock is put back.
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto* entry = engine::GameObject::Create("ShellWishingEntry")->AddComponent<ShellWishingEntry>();
        entry->SetFill(0.9f);
        // 1 of 10 is 0.1, below the current 0.9, so the bar is taken to have wrapped: it fills to
        // 1 first and then rises from 0 to 0.1.
        entry->AnimateProgress(1, 10);
        for (int i = 0; i < 4; ++i) player.Tick(0.05f);  // 0.2 s: at the end
        // The wide tolerance allows for the tick falling slightly to either side of the moment the
        // bar is full.
        EXPECT_NEAR(entry->fill, 1.0f, 0.03f);
        for (int i = 0; i < 5; ++i) player.Tick(0.05f);  // 0.45 s: at the new progress
        EXPECT_NEAR(entry->fill, 0.1f, 1e-4);
        // A zero or negative span gives an empty bar instead of a division.
        EXPECT_EQ(ShellWishingEntry::Progress(5, 0), 0.0f);  // no span: empty
        EXPECT_EQ(ShellWishingEntry::Progress(5, -3), 0.0f);
    }
    engine::Time::SetClock(saved);
}

}  // namespace
