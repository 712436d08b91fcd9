// Battle-pass reward cells on the sandbox's pass: claim, nothing, the tier hint, the pay dialog.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/battlepass/ui/BpRewardItem.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace activity_test {
namespace {

// Adds nothing to its base: it only gives the registered template a component, whose dialogContext
// the test reads to see what the pay dialog was opened with.
class PayDialog : public Dialog<BattlePassPayContext> {};

// The sandbox server's messages are handed to ActivityMgr by hand, so a cell's state changes only
// when a test applies a message and then builds or updates a cell from a new view model.
class BpCellTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // Saved before the player is built on its own manual clock; TearDown puts it back after
        // the player is gone, so later tests get the clock they started with.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // The 7 ending this template name and the label key below is the templateType that the
        // table gives bp7; the three have to agree for the dialog and the hint to be found.
        engine::Template::Register("Dialog/BattlePassPayDialog_7", [](engine::GameObject& root) { root.AddComponent<PayDialog>(); });
        engine::Localization::SetText("en", "label_ui_bp_des_tier_7", "Reach the tier first");
        TipManager::Reset();
        ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                             "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                         std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
        ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
        ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(350));
    }
    void TearDown() override {
        DialogUtil::Destroy();
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    // The cell of a tier and track, built from a fresh view model.
    BpRewardItem* Cell(int tier, bool paid) {
        // Kept in the fixture so that the models behind the newest cell stay alive. The tier is a
        // zero-based index into TierModels.
        model = ActivityBpUtils::CreateViewModel("bp7");
        auto reward = paid ? model->TierModels[tier]->Advance : model->TierModels[tier]->Normal;
        auto* cell = engine::GameObject::Create("Cell")->AddComponent<BpRewardItem>();
        // Wired before SetData, because the tests read the lock's active state as soon as the cell
        // is built.
        cell->lockObj = engine::Ref<engine::GameObject>(engine::GameObject::Create("Lock", cell->GetTransform()));
        cell->SetData(reward, reward->StageInfo.rewards(0));
        cell->ClickAction = BpRewardItem::ClaimAction(cell, tier, 1);
        return cell;
    }

    sandbox::game::ActivityScenario server;
    std::shared_ptr<BpViewModel> model;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(BpCellTest, ClicksByStateAndPurchase) {
    // A paid reward of an unbought pass opens the pay dialog.
    auto* paid = Cell(2, true);
    EXPECT_TRUE(paid->lockObj->ActiveSelf());
    paid->OnClickEvent();
    ASSERT_EQ(DialogUtil::Stack().size(), 1u);
    // The cast is unchecked: it relies on PayDialog being the component the template adds, and on
    // the size check above for index 0.
    EXPECT_EQ(static_cast<PayDialog*>(DialogUtil::Stack()[0])->dialogContext->ActId, "bp7");
    EXPECT_TRUE(sent.empty());

    // A locked free reward (tier 5 at 350 experience) shows the tier hint, once within 2 s.
    auto* locked = Cell(5, false);
    locked->OnClickEvent();
    // The manual clock is not advanced between the two clicks, so the second falls within the 2 s.
    // Shown is compared as a whole list, so a repeated tip would fail.
    locked->OnClickEvent();
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Reach the tier first"});

    // A purchase yields several messages, each applied in turn. The same tier and track is then
    // built again, since the earlier cell still holds the reward from before the purchase.
    for (auto& m : server.PurchaseVerified(sandbox::game::ActivityScenario::kPassGoodsId)) ActivityMgr::HandleActivityCenterDataChange(m);
    auto* claimable = Cell(2, true);
    EXPECT_FALSE(claimable->lockObj->ActiveSelf());
    EXPECT_EQ(claimable->Status(), RewardClaimState::CanClaim);
    claimable->OnClickEvent();
    // A count of one also shows that the pay dialog and hint clicks sent no request.
    ASSERT_EQ(sent.size(), 1u);
    request::ActivityClaimParamReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(req.claimtype(), public_::Claim_PayTask);
    EXPECT_EQ(req.paytaskclaim().payrwdtype(), public_::RewardType_Pay);
    // Stages count from 1: index 2 in TierModels is claimed as stage 3.
    EXPECT_EQ(req.paytaskclaim().claimstage(), 3);

    // The server is given the very bytes the cell sent, and only the change events among its
    // answers go to the activity manager.
    for (auto& m : server.Claim("op", sent[0].sendmsgreq().data()))
        if (m.event() == "game.activity.center.change") ActivityMgr::HandleActivityCenterDataChange(m);
    auto fresh = ActivityBpUtils::CreateViewModel("bp7");
    // The same cell is updated instead of rebuilt, so it keeps its ClickAction; the next click
    // shows that the action goes by the current state, not the one at its creation.
    claimable->UpdateModel(fresh->TierModels[2]->Advance);
    EXPECT_EQ(claimable->Status(), RewardClaimState::Claimed);
    EXPECT_FLOAT_EQ(claimable->claimedFill, 1.0f);
    claimable->OnClickEvent();  // claimed: the action sends nothing
    EXPECT_EQ(sent.size(), 1u);
}

// The privilege line beside a cell follows each reward the cell is given: the reward's own text
// shown, hidden for a reward without one (the key itself is never shown), untouched without a line.
TEST_F(BpCellTest, ThePrivilegeLineShowsTheTextOfEachRewardShown) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<BpRewardItem>();
    // Sits on the cell's own object and is never passed to the cell, which has to find it there
    // when SetData runs.
    auto* widget = cell->GetGameObject()->AddComponent<BpRewardPrivilegesWidget>();
    widget->bpExInfo = engine::Ref<engine::GameObject>(engine::GameObject::Create("ExInfo", cell->GetTransform()));
    widget->exText = engine::Ref<engine::ui::Text>(
        engine::GameObject::Create("Text", widget->bpExInfo->GetTransform())->AddComponent<engine::ui::Text>());
    auto item = [](int32_t id, int32_t type) {
        public_::Item i;
        i.set_id(id);
        i.set_type(type);
        i.set_count(1);
        return i;
    };
    const auto skin = item(7, 3), coins = item(1, 1), blank = item(9, 3);
    engine::Localization::SetText("en", "label_bp_privileges_" + std::to_string(protocol::ItemKeyOf(skin)), "Golden hat");
    // Two ways of having no text are covered: blank has a label that is empty, coins has no label
    // set at all.
    engine::Localization::SetText("en", "label_bp_privileges_" + std::to_string(protocol::ItemKeyOf(blank)), "");
    struct Case {
        public_::Item reward;
        bool shown;
        const char* text;  // the line's text after the reward
    };
    // One cell takes these in order. Hiding leaves the old text in place, so coins still reads
    // "Golden hat"; the second skin shows that a hidden line comes back.
    const Case cases[] = {{skin, true, "Golden hat"}, {coins, false, "Golden hat"}, {skin, true, "Golden hat"}, {blank, false, "Golden hat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(protocol::ItemKeyOf(c.reward));
        cell->SetData(nullptr, c.reward);
        EXPECT_EQ(widget->bpExInfo->ActiveSelf(), c.shown);
        EXPECT_EQ(widget->exText->text, c.text);
    }
    // Without its line the widget changes nothing.
    engine::GameObject* line = widget->bpExInfo.Get();
    widget->bpExInfo = {};
    // The blank case left the line hidden. It is switched on so that coins, which hid it in the
    // loop, would be caught hiding it again.
    line->SetActive(true);
    cell->SetData(nullptr, coins);
    EXPECT_TRUE(line->ActiveSelf());
}

}  // namespace
}  // namespace activity_test
