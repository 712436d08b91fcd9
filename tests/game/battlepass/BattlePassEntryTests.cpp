// The pass's entry button: the experience before the last battle, then after 0.2 s the gain tip
// and the flight, the count reaching the pass's experience; hidden without a pass; experience
// landing counts the level text and bar up, sparkles and pulses; a tap opens the pass's dialog.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RecordedUiEffects.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/items/ResGetTipEvent.h"
#include "game/battlepass/ui/BattlePassEntry.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/items/RewardAnimator.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

class BpEntryTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // One activity is configured, bp7 of template type 7; that 7 comes back in the red dot key
        // and in the dialog's template name below. The detail table stays empty.
        ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                             "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                         std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    BattlePassEntry* Entry() {
        auto* object = engine::GameObject::Create("BpEntry");
        auto* text = engine::GameObject::Create("Prog", object->GetTransform())->AddComponent<engine::ui::Text>();
        auto* bar = engine::GameObject::Create("Bar", object->GetTransform())->AddComponent<engine::ui::Image>();
        // The object is off while the component is added and its fields are set, so that the entry
        // first comes up with text and bar in place; switching it on is what starts it.
        object->SetActive(false);
        auto* entry = object->AddComponent<BattlePassEntry>();
        entry->currencyText = text;
        entry->sliderImage = bar;
        object->SetActive(true);
        return entry;
    }

    sandbox::game::ActivityScenario server;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(BpEntryTest, ShowsTheBattlesExperienceAfterTheDelay) {
    ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
    ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(230));
    // The gain is noted before the entry is made: the entry starts at 230 - 30 = 200, the first
    // point of a level 100 long, hence 0/100, and later counts up to 30/100.
    ActivityBpUtils::SetTempGetExp("bp7", 30);
    auto& tips = Record<ResGetTipEvent>();

    auto* entry = Entry();
    EXPECT_EQ(entry->ActId, "bp7");
    EXPECT_EQ(entry->Item->count(), 200);
    EXPECT_EQ(entry->currencyText->text, "0/100");
    // Showing the entry uses the noted gain up, so the next showing has none and brings no tip.
    EXPECT_EQ(ActivityBpUtils::GetTempGetExp("bp7"), 0);
    // 19 ticks make 0.19 s, just short of the delay of 0.2 s; three more make 0.22 s, clear of the
    // border and its rounding.
    for (int i = 0; i < 19; ++i) player_->Tick(0.01f);
    EXPECT_TRUE(tips.empty());
    for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].Amount, 30);
    EXPECT_FLOAT_EQ(tips[0].Scale, 1.3f);
    EXPECT_EQ(RewardAnimator::IconCountOf(30), 5);
    EXPECT_EQ(entry->Item->count(), 230);  // no animator here: landed at once
    EXPECT_EQ(entry->currencyText->text, "30/100");
    EXPECT_FLOAT_EQ(entry->sliderImage->fillAmount, 0.3f);

    // Shown again without a battle: the pass's experience at once, no tip.
    entry->GetGameObject()->SetActive(false);
    entry->GetGameObject()->SetActive(true);
    // 0.3 s is longer than the delay, so a second tip would have come by now.
    player_->Tick(0.3f);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(entry->Item->count(), 230);
}

TEST_F(BpEntryTest, TheEntrysDotFollowsThePassesDot) {
    ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
    auto* object = engine::GameObject::Create("BpEntry");
    object->SetActive(false);
    auto* dotObject = engine::GameObject::Create("Dot", object->GetTransform());
    auto* dot = dotObject->AddComponent<RedDotInstance>();
    dot->redDotUI = engine::Ref<engine::GameObject>(engine::GameObject::Create("Mark", dotObject->GetTransform()));
    auto* entry = object->AddComponent<BattlePassEntry>();
    // The dot is given over before the object is switched on, as the entry sets the node when it
    // comes up.
    entry->bpRedDot = engine::Ref<RedDotInstance>(dot);
    object->SetActive(true);
    EXPECT_EQ(dot->Node(), ActivityBpUtils::GetRedDotKey(7));
    // Two empty keys would be equal too, so the key is checked on its own.
    EXPECT_FALSE(dot->Node().empty());
}

TEST_F(BpEntryTest, WithoutAPassTheEntryHides) {
    // The activity is in the config tables but no sync has come from the server, so the entry
    // switches its own object off again.
    auto* entry = Entry();
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
}

// The pass's dialog as the tap opens it.
class ProbeBpDialog : public Dialog<BattlePassContext> {};

TEST_F(BpEntryTest, LandingExperienceCountsTheLevelUpSparklesAndPulses) {
    ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
    // No battle gain is noted here, so the entry shows the 200 at once, 0 into the level from 200
    // to 300.
    ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(200));
    auto* entry = Entry();
    EXPECT_EQ(entry->currencyText->text, "0/100");
    auto root = engine::GameObject::Create("EffectRoot", entry->GetTransform());
    Haptics::pulses.clear();
    const bool vibrate = GameOptions::Instance().vibrateOn;
    // The switch is a shared setting: its old value is kept above and put back after the last
    // pulse check.
    GameOptions::Instance().vibrateOn = true;

    // No effect root: a gain only counts and pulses. Then a root but no template: still counts.
    ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(40));
    // CaptureTarget plays the gain landing on the entry; the data change goes before it so that
    // there is a new total to count up to.
    entry->CaptureTarget();
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        player_->Tick(0.01f);
        // A text is noted only when it differs from the one before, so more than 3 entries prove
        // steps between 0/100 and 40/100.
        if (texts.empty() || texts.back() != entry->currencyText->text) texts.push_back(entry->currencyText->text);
    }
    EXPECT_EQ(texts.back(), "40/100");
    EXPECT_GT(texts.size(), 3u);  // rolled through values between
    EXPECT_FLOAT_EQ(entry->sliderImage->fillAmount, 0.4f);
    EXPECT_EQ(Haptics::pulses.size(), 1u);
    entry->effectRootTrans = engine::Ref<engine::Transform>(root->GetTransform());
    ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(10));
    entry->CaptureTarget();
    // The effect root is set but the template is not registered yet, so nothing is made under it,
    // and the landing still pulses.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);

    // With the template: made once under the root at the effect's scale, played at each gain.
    engine::Template::Register(BattlePassEntry::kGainEffect, [](engine::GameObject& r) {
        // The effect does not recycle itself, so it stays under the root for both gains, and a
        // child count of 1 shows that the second made no new one.
        r.AddComponent<BaseEffect>()->isAutoRecycle = false;
        auto* sparks = engine::GameObject::Create("Sparks", r.GetTransform());
        sparks->AddComponent<engine::ParticleSystem>();
        sparks->AddComponent<engine::ui::UIParticle>()->particles =
            engine::Ref<engine::ParticleSystem>(sparks->GetComponent<engine::ParticleSystem>());
    });
    for (int gain = 0; gain < 2; ++gain) {
        ActivityMgr::HandleActivityCenterDataChange(server.AddPassExp(5));
        entry->CaptureTarget();
        for (int i = 0; i < 60; ++i) player_->Tick(0.01f);
    }
    ASSERT_EQ(root->GetTransform()->ChildCount(), 1);
    engine::Transform* effect = root->GetTransform()->GetChild(0);
    EXPECT_FLOAT_EQ(effect->LocalScale().x, 1.5f);
    auto* sparks = effect->GetGameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
    EXPECT_EQ(sparks->playCount, 1);
    EXPECT_TRUE(sparks->isPlaying);
    // 200 + 40 + 10 + 5 + 5 = 260, which is 60 into the level; the four landings gave one pulse
    // each.
    EXPECT_EQ(entry->currencyText->text, "60/100");
    EXPECT_EQ(Haptics::pulses.size(), 4u);
    EXPECT_EQ(Haptics::pulses[0].strength, 10);
    GameOptions::Instance().vibrateOn = false;  // the switch off: no pulse
    entry->CaptureTarget();
    EXPECT_EQ(Haptics::pulses.size(), 4u);
    GameOptions::Instance().vibrateOn = vibrate;

    // 50 into a level 200 long (350 in 300..500): a quarter of the bar.
    entry->ShowLevelProgress(50, 200);
    EXPECT_EQ(entry->currencyText->text, "50/200");
    EXPECT_FLOAT_EQ(entry->sliderImage->fillAmount, 0.25f);
    entry->ShowLevelProgress(0, 0);  // an open span fills the bar
    EXPECT_FLOAT_EQ(entry->sliderImage->fillAmount, 1.0f);
}

TEST_F(BpEntryTest, ATapOpensTheDialogOfThePassesActivityType) {
    ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    // The dialog is found by a template name ending in the activity's template type, 7. The probe
    // class makes the cast below fail for a dialog from another template.
    engine::Template::Register("Dialog/BattlePassDialog_7", [](engine::GameObject& r) { r.AddComponent<ProbeBpDialog>(); });
    auto* entry = Entry();
    entry->OnClick();
    auto* dialog = dynamic_cast<ProbeBpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->dialogContext);
    EXPECT_TRUE(dialog->dialogContext->viewModel);
    DialogUtil::CloseAll();
}

}  // namespace
}  // namespace activity_test
