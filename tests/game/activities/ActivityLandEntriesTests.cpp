/*
 * Exercises the home screen's entries for the running activity land: the go button with its
 * countdown and rank, and the rank badge that flying stars land on. Tests put lands into the user
 * data by key, build an entry by hand or take it from the packaged home screen, and call Init.
 * Server time comes from now_ and animations move through player ticks, so both are under the
 * test's control. Changes to a land's rank are expected to reach the entries through their own
 * listeners, from Init until Release.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/core/Template.h"
#include "engine/render/EffectJournal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIShiny.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/guide/OperationsLands.h"
#include "game/app/GameData.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "engine/ui/Button.h"
#include "model/Operations.h"
#include "model/UserData.h"

namespace {

using ::Core::Model::WorldOperations::OperationsLandData;

class ActivityLandEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock in force before the test is kept here, so that TearDown can put it back once
        // the player is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        TimeKit::ResetHooks();
        // Reads now_ at each call, so assigning the member changes which lands are running.
        TimeKit::SetupServerTimeGetter([this] { return now_; });
        GameData::SetUser(std::make_shared<::Core::Model::Base::UserData>());
        TipManager::Reset();
        CollectTargetRegistry::Clear();
        // The countdown checks go through DefaultCenter(), so every test gets a center of its own.
        engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
    }
    void TearDown() override {
        player_.reset();
        GameData::Reset();
        TimeKit::ResetHooks();
        TipManager::Reset();
        CollectTargetRegistry::Clear();
        // One test switches vibration on; turning it off here keeps that from leaking into later
        // tests.
        GameOptions::Instance().vibrateOn = false;
        engine::Time::SetClock(saved_);
    }
    // Using a key again replaces the land stored under it, which tests use to change a land's
    // times. An end of -1 means open-ended, and an empty island list is allowed.
    std::shared_ptr<OperationsLandData> Land(int32_t key, int64_t start, int64_t end, std::vector<int32_t> islands = {3001}) {
        auto land = std::make_shared<OperationsLandData>();
        land->startTime = start;
        land->endTime = end;
        land->islandId = std::move(islands);
        GameData::User().operationsLand->activityLands.SetItem(key, land);
        return land;
    }
    // Builds the entry with the parts these tests read and leaves Init to the caller, so a test
    // can still set fields first. The shine and the icon stay unset.
    ActivityLandGoEntry* MakeGo() {
        auto* go = engine::GameObject::Create("Go");
        auto* e = go->AddComponent<ActivityLandGoEntry>();
        e->time = engine::GameObject::Create("Time", go->GetTransform())->AddComponent<engine::ui::Text>();
        e->rankText = engine::GameObject::Create("Rank", go->GetTransform())->AddComponent<engine::ui::Text>();
        e->goText = engine::GameObject::Create("GoLabel", go->GetTransform());
        e->rankRoot = engine::GameObject::Create("RankRoot", go->GetTransform());
        return e;
    }

    int64_t now_ = 10'000;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

}  // namespace

TEST_F(ActivityLandEntriesTest, CurrentLandIsTheFirstRunningOne) {
    std::shared_ptr<OperationsLandData> found;
    // With no land in the user data the lookup reports false.
    EXPECT_FALSE(OperationsLands::TryGetCurrent(found));
    Land(1, 1'000, 9'000);                // ended
    Land(2, 20'000, -1);                  // not started
    auto open = Land(3, 5'000, -1, {});   // open-ended
    ASSERT_TRUE(OperationsLands::TryGetCurrent(found));
    // The very object from the user data is returned, so later changes to its rank are seen
    // through it.
    EXPECT_EQ(found, open);
    // Land 3 was made with an empty island list, for which the id is 0.
    EXPECT_EQ(OperationsLands::FirstIslandId(*found), 0);
    now_ = 9'000;  // the end itself is outside
    // Lands 1 and 3 both run at 9'000 now. Land 1 has island 3001 and land 3 has none, so the id
    // below shows that land 1 was chosen.
    Land(1, 1'000, 9'001);
    ASSERT_TRUE(OperationsLands::TryGetCurrent(found));
    EXPECT_EQ(OperationsLands::FirstIslandId(*found), 3001);
}

TEST_F(ActivityLandEntriesTest, NoOpenLandHidesTheGoEntryAndTheBadgeShowsADash) {
    // It ended at 9'000 and the clock stands at 10'000.
    Land(1, 1'000, 9'000);
    auto* go = MakeGo();
    go->Init();
    EXPECT_FALSE(go->GetGameObject()->ActiveSelf());
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<ActivityLandRankEntry>();
    badge->rankText = engine::GameObject::Create("Text", badge->GetGameObject()->GetTransform())->AddComponent<engine::ui::Text>();
    badge->Init();
    EXPECT_EQ(badge->rankText->text, "-");
    // Zero is the state without a rank, so it gives a dash and not "#0".
    EXPECT_EQ(ActivityLandRankEntry::RankText(0), "-");
    EXPECT_EQ(ActivityLandRankEntry::RankText(12), "#12");
}

TEST_F(ActivityLandEntriesTest, RankTurningPositiveSwitchesTheGoLabelToTheRank) {
    // The end lies 3 hours and 5 minutes after now_, so 11'100 seconds are left.
    auto land = Land(1, 1'000, 10'000 + 3 * 3600 + 300);
    auto* go = MakeGo();
    go->Init();
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<ActivityLandRankEntry>();
    badge->rankText = engine::GameObject::Create("Text", badge->GetGameObject()->GetTransform())->AddComponent<engine::ui::Text>();
    badge->Init();
    EXPECT_TRUE(go->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(go->goText->ActiveSelf());
    EXPECT_FALSE(go->rankRoot->ActiveSelf());
    EXPECT_EQ(go->time->text, TimeKit::TimeLeftFormat(3 * 3600 + 300));
    EXPECT_TRUE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandGoEntry::kCountDownKey));
    // No Refresh is called: the new value alone has to update both the go entry and the badge.
    land->rank.SetValue(3);
    EXPECT_FALSE(go->goText->ActiveSelf());
    EXPECT_TRUE(go->rankRoot->ActiveSelf());
    EXPECT_EQ(go->rankText->text, "#3");
    EXPECT_EQ(badge->rankText->text, "#3");
    // Release has two effects to check: the countdown is removed from the center, and the rank
    // listener is detached.
    go->Release();
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandGoEntry::kCountDownKey));
    land->rank.SetValue(5);  // released: no longer listening
    EXPECT_EQ(go->rankText->text, "#3");
}

// The go button the player meets: the packaged home screen holds it in its left panel; opening
// the screen with a running land shows it with the time left, without one it stays hidden; a tap
// before the land's configuration is in shows the loading tip.
TEST_F(ActivityLandEntriesTest, TheHomeScreenCarriesTheGoButtonOfTheRunningLand) {
    // Both passes use key 1, so the second land replaces the first. The ended land comes first,
    // with its end at 9'000 against a clock of 10'000.
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        // The list of shown tips is static, so the size check below needs it empty in each pass.
        TipManager::Shown.clear();
        Land(1, 1'000, running ? 10'000 + 3 * 3600 + 300 : 9'000);
        CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
        ASSERT_TRUE(canvas);
        auto* go = canvas->GetComponentInChildren<ActivityLandGoEntry>(true);
        ASSERT_TRUE(go && go->time && go->goText && go->rankRoot && go->icon && go->rankText);
        EXPECT_EQ(go->moduleType, ModuleType::ActivityLand);
        canvas->Init();
        EXPECT_EQ(go->GetGameObject()->ActiveSelf(), running);
        if (running) {
            EXPECT_EQ(go->time->text, TimeKit::TimeLeftFormat(3 * 3600 + 300));
            go->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
            ASSERT_EQ(TipManager::Shown.size(), 1u);
            EXPECT_EQ(TipManager::Shown[0], engine::Localization::Get("label_loading"));
        }
        canvas->Release();
        // The screen is destroyed at once, so the next pass starts without the old one.
        engine::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(ActivityLandEntriesTest, RefreshOnAnotherLandMovesTheRankCallback) {
    auto first = Land(1, 1'000, 20'000);
    auto* go = MakeGo();
    go->Init();
    // The first land leaves the table, but the test still holds it, so its rank can change after
    // the entry should have let go of it.
    GameData::User().operationsLand->activityLands.SetItem(1, std::make_shared<OperationsLandData>());  // the first ends
    auto second = Land(2, 1'000, 30'000);
    go->Refresh();
    // A callback left on the first land would write "#9" into the label here.
    first->rank.SetValue(9);
    EXPECT_NE(go->rankText->text, "#9");
    second->rank.SetValue(2);
    EXPECT_EQ(go->rankText->text, "#2");
}

TEST_F(ActivityLandEntriesTest, OpenEndedLandShowsNoCountDown) {
    Land(1, 1'000, -1);
    auto* go = MakeGo();
    // A leftover text makes sure that Init clears the label, and that it was not merely empty from
    // the start.
    go->time->text = "stale";
    go->Init();
    EXPECT_EQ(go->time->text, "");
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandGoEntry::kCountDownKey));
}

TEST_F(ActivityLandEntriesTest, TapBeforeTheLandsConfigurationShowsOneLoadingTip) {
    Land(1, 1'000, 20'000);
    auto* go = MakeGo();
    go->Init();
    go->OnClick();
    // The second tap follows without a tick in between and must not add another tip.
    go->OnClick();
    ASSERT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_EQ(TipManager::Shown[0], engine::Localization::Get("label_loading"));
    // The tap goes no further than the tip: no change of land is under way and no current land has
    // been recorded.
    EXPECT_FALSE(go->Changing());
    EXPECT_EQ(GameData::User().landPool->currentLandId.Find(3), nullptr);
}

TEST_F(ActivityLandEntriesTest, FlyingStarsRestartTheBadgesPunchEachTime) {
    // The pulses are counted at the end, so vibration has to be on.
    GameOptions::Instance().vibrateOn = true;
    Haptics::pulses.clear();
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<ActivityLandRankEntry>();
    badge->Init();
    // Init has registered the badge as the place where this resource lands.
    ASSERT_EQ(CollectTargetRegistry::Find(ActivityLandRankEntry::kStarExp), badge);
    engine::tween::SequencePtr first;
    // Three stars arrive 0.1 s apart, each while the punch of the one before is still running. The
    // first sequence is kept to see what becomes of it.
    for (int i = 0; i < 3; ++i) {
        badge->CaptureTarget();
        if (i == 0) first = badge->Punch();
        player_->Tick(0.1f);
    }
    EXPECT_FALSE(first->IsActive());  // restarted, not stacked
    EXPECT_TRUE(badge->Punch()->IsActive());
    player_->Tick(0.1f);
    EXPECT_GT(badge->GetGameObject()->GetTransform()->LocalScale().x, 1.0f);
    // 60 frames of 0.01 s are enough for the last punch to finish. The scale must then be back at
    // 1; a punch started from an already enlarged badge could leave it too big.
    for (int i = 0; i < 60; ++i) player_->Tick(0.01f);
    EXPECT_FLOAT_EQ(badge->GetGameObject()->GetTransform()->LocalScale().x, 1.0f);
    // One pulse for each of the three captures.
    EXPECT_EQ(Haptics::pulses.size(), 3u);
    badge->Release();
    // The registry holds a plain pointer to the badge, so Release must take it out.
    EXPECT_EQ(CollectTargetRegistry::Find(ActivityLandRankEntry::kStarExp), nullptr);
    Haptics::pulses.clear();
}

TEST_F(ActivityLandEntriesTest, TheGoEntrysShineRunsFromItsBeginningWhileActive) {
    auto* go = MakeGo();
    auto* shiny = engine::GameObject::Create("Shine", go->GetGameObject()->GetTransform())->AddComponent<engine::ui::UIShiny>();
    go->shiny = engine::Ref<engine::ui::UIShiny>(shiny);
    // A value in the middle of the sweep shows that activation resets the effect to 0 and does not
    // resume from 0.6.
    shiny->effectFactor = 0.6f;
    go->GetGameObject()->SetActive(false);
    EXPECT_FALSE(shiny->isPlaying);
    go->GetGameObject()->SetActive(true);
    EXPECT_TRUE(shiny->isPlaying);
    EXPECT_EQ(shiny->effectFactor, 0.0f);
    // Only the activation counts as a play; wiring the shine up before did not start one.
    EXPECT_EQ(shiny->plays, 1);
    go->GetGameObject()->SetActive(false);
    EXPECT_FALSE(shiny->isPlaying);
}

// The star effect is made once under the badge's target from "UI_Icon_Start" and played at each
// flight's start; while the asset is missing nothing plays, and the next flight tries again.
TEST_F(ActivityLandEntriesTest, EachFlightPlaysTheStarEffectMadeOnceFromItsAsset) {
    engine::EffectJournal::Clear();
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<ActivityLandRankEntry>();
    auto* target = engine::GameObject::Create("Res", badge->GetGameObject()->GetTransform());
    badge->resRectTransform = engine::Ref<engine::Transform>(target->GetTransform());
    badge->Init();
    // The missing asset can be checked only while no earlier test in this process has registered
    // the template, so this part is skipped otherwise.
    if (!engine::Template::IsRegistered(ActivityLandRankEntry::kStarEffect)) {  // registered once per process
        badge->CaptureTarget();
        EXPECT_EQ(badge->StarEffect(), nullptr);
        EXPECT_TRUE(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect).empty());
    }

    if (!engine::Template::IsRegistered(ActivityLandRankEntry::kStarEffect))
        engine::Template::Register(ActivityLandRankEntry::kStarEffect, [](engine::GameObject& root) {
            engine::GameObject::Create("Sparks", root.GetTransform())->AddComponent<engine::ParticleSystem>()->loop = false;
        });
    // Three flights share one effect object, which the particle system count below confirms.
    for (int i = 0; i < 3; ++i) {
        badge->CaptureTarget();
        player_->Tick(0.1f);
    }
    engine::GameObject* star = badge->StarEffect();
    ASSERT_TRUE(star);
    EXPECT_EQ(star->GetTransform()->Parent(), target->GetTransform());
    EXPECT_EQ(target->GetComponentsInChildren<engine::ParticleSystem>(true).size(), 1u) << "made once";
    EXPECT_TRUE(star->GetComponentInChildren<engine::ParticleSystem>(true)->isPlaying);
    const auto played = engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect);
    // Exactly three entries: one for every flight of the loop and none for the earlier flight
    // without the asset.
    EXPECT_EQ(played, std::vector<std::string>(3, ActivityLandRankEntry::kStarEffect));
    badge->Release();
    engine::EffectJournal::Clear();
}
