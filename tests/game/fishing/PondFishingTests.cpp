// Pond fishing on the packaged land 1001 on the manual clock: a pond with three units of fish 1701
// holds three fish; a cast draws which nibble bites; the player's tap inside the two-second window
// lands the fish as one crop update of one unit and the converted item flies; a tap too late fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/app/GameOptions.h"
#include "game/fishing/PondFish.h"
#include "game/fishing/ui/PondFishingGame.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/kit/Haptics.h"
#include "game/fishing/FishRodController.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/RandomArea.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/fishing/ui/FishPondTipIconController.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "game/survival/TriggerRelay.h"
#include "protocol/model/ItemKey.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kPond = 420;

class PondFishingTest : public HomelandSceneTest {
protected:
    PondFishingTest() {
        auto& land = **user->landPool->detailMap.Find(kLand);
        SeedElement(land, kPond, 1, 1);
        SurvivalAssets::RegisterTemplates();
        // The player holding tools in its left hand.
        engine::DestroyImmediate(player->GetGameObject());
        auto* go = engine::GameObject::Create("Player");
        go->SetActive(false);
        auto* hand = engine::GameObject::Create("HandLeft", go->GetTransform());
        go->AddComponent<CharacterToolHolder>()->handLeft = hand->GetTransform();
        player = go->AddComponent<CharacterPlayer>();
        player->id = kPlayer;
        go->SetActive(true);
        Haptics::pulses.clear();
        GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
    }
    ~PondFishingTest() override { GameOptions::Instance().vibrateOn = false; }
    void Cast() {
        pond = View<CropFishPondEntity>(kPond);
        ASSERT_NE(pond, nullptr);
        pond->OnInteract(player);
        player->ToolHolder()->ShowTool(203);
        pond->SetBiting(true);
    }
    // Frames until the catch window opens (false after a minute).
    bool UntilBite() {
        for (int i = 0; i < 60 * 60; ++i) {
            if (pond->Fishing.catchWindowOpen) return true;
            Frames(1);
        }
        return false;
    }
    CropFishPondEntity* pond = nullptr;
};

TEST_F(PondFishingTest, ATapInsideTheWindowLandsTheFishAsOneCropUpdate) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    ASSERT_NE(pond, nullptr);
    ASSERT_TRUE(pond->CanHarvest());
    ASSERT_EQ(pond->FishCount(), 3);
    for (PondFish* f : pond->Fishing.fish) EXPECT_EQ(f->itemKey, 1701);
    Cast();
    const int32_t biteAt = pond->Fishing.biteAt;
    EXPECT_GE(biteAt, 3);
    EXPECT_LE(biteAt, 5);
    ASSERT_TRUE(UntilBite());
    EXPECT_EQ(pond->Fishing.nibbles, biteAt);
    EXPECT_EQ(player->soundsPlayed.back(), "SmallPloof");
    PondFish* hooked = pond->Fishing.hooked;
    ASSERT_NE(hooked, nullptr);
    EXPECT_EQ(hooked->state, PondFishState::Bite);
    // At 1.99 s the tap still counts.
    while (pond->Fishing.catchTimer + 1.0f / 60.0f < 1.99f) Frames(1);
    engine::InputDriver input;
    input.Down({10, 10});
    Frames(1);
    EXPECT_FALSE(pond->Fishing.catchWindowOpen);
    auto crops = OperationsOf(public_::ElementOperateCropUpdate);
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_EQ(crops[0].operatemap().at(kPond).influencemap().at(0), 1);
    EXPECT_EQ(pond->FishCount(), 2);
    ASSERT_EQ(pond->Fishing.results.size(), 1u);
    EXPECT_EQ(pond->Fishing.results[0], EmojiKind::Win);
    // The jump ends 1 to 2 units from the landing spot within 45 degrees of x, in 1701's pose.
    Seconds(2);
    ASSERT_TRUE(hooked->landedAt.has_value());
    const engine::Vector3 off = *hooked->landedAt - pond->fishLandingPos->Position();
    const float r = std::sqrt(off.x * off.x + off.z * off.z);
    EXPECT_GE(r, 0.999f);
    EXPECT_LE(r, 2.001f);
    EXPECT_LE(std::abs(std::atan2(off.z, off.x)) * 180 / 3.14159265f, 45.01f);
    ASSERT_EQ(pond->Fishing.flown.size(), 1u);
    EXPECT_EQ(protocol::ItemKeyOf(pond->Fishing.flown[0]), 4101);  // converted
    EXPECT_EQ(Held(4101), 1);
}

TEST_F(PondFishingTest, ATapInTheFramePassingTwoSecondsFails) {
    Enter();
    Cast();
    ASSERT_TRUE(UntilBite());
    while (pond->Fishing.catchTimer + 1.0f / 60.0f <= 2.0f) Frames(1);
    engine::InputDriver input;
    input.Down({10, 10});
    Frames(1);
    EXPECT_FALSE(pond->Fishing.catchWindowOpen);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateCropUpdate).empty());
    ASSERT_EQ(pond->Fishing.results.size(), 1u);
    EXPECT_EQ(pond->Fishing.results[0], EmojiKind::Fail);
    EXPECT_EQ(pond->FishCount(), 3);
    EXPECT_EQ(Haptics::pulses.size(), 20u);  // the window's rumble: 20 pulses over 2 s
}

TEST_F(PondFishingTest, BiteChanceFollowsTheFishCountAndTheFisher) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    PondFishingGame& game = pond->Fishing;
    PondFish* one = game.fish.front();
    auto* npcObject = engine::GameObject::Create("Npc");
    auto* npc = npcObject->AddComponent<CharacterNPC>();
    const struct {
        Character* fisher;
        size_t fish;
        int32_t chance;
    } cases[] = {{player, 1, 40}, {player, 10, 58}, {npc, 10, 29}, {player, 31, 100}};
    const auto saved = game.fish;
    for (const auto& c : cases) {
        game.SetFisher(c.fisher);
        game.fish.assign(c.fish, one);
        EXPECT_EQ(one->BiteChance(), c.chance) << c.fish;
    }
    game.fish = saved;
    game.ClearFisher();
}

TEST_F(PondFishingTest, AProductStageAddsOnlyTheMissingFish) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    pond->Fishing.SpawnFish();
    pond->Fishing.SpawnFish();
    EXPECT_EQ(pond->FishCount(), 3);
    const int32_t saved = PondFishingGame::MaxFish;
    PondFishingGame::MaxFish = 3;
    pond->Fishing.fish.pop_back();  // one caught
    pond->Fishing.SpawnFish();
    EXPECT_EQ(pond->FishCount(), 3);
    PondFishingGame::MaxFish = saved;
    // An answer counting more taken than the pond held leaves none to add.
    std::shared_ptr<homeland_model::ProductStageData> stage;
    ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(kPond, stage) && stage);
    for (auto& [key, info] : stage->productInfoMap)
        if (info) info->productCnt.SetValue(info->allProductCnt.Value() + 2);
    pond->Fishing.fish.clear();
    pond->Fishing.SpawnFish();
    EXPECT_EQ(pond->FishCount(), 0);
}

TEST_F(PondFishingTest, ANonPlayerFishersLateResultAfterItLeftIsDropped) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    auto* npcObject = engine::GameObject::Create("Npc");
    auto* npc = npcObject->AddComponent<CharacterNPC>();
    npc->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::FishingRate)] = 1;  // always catches
    PondFishingGame& game = pond->Fishing;
    game.SetFisher(npc);
    game.StartCast();
    game.biteAt = 1;
    ASSERT_TRUE(game.OnNibble(game.fish.front()));
    EXPECT_FALSE(game.catchWindowOpen);
    game.ClearFisher();
    Seconds(3);
    EXPECT_EQ(game.harvestsSent, 0);
    EXPECT_TRUE(game.results.empty());
    EXPECT_EQ(game.FishCount(), 3);
    // Staying, it lands the fish within 2 s.
    game.SetFisher(npc);
    game.StartCast();
    game.biteAt = 1;
    ASSERT_TRUE(game.OnNibble(game.fish.front()));
    Seconds(2.1f);
    EXPECT_EQ(game.harvestsSent, 1);
    ASSERT_EQ(game.results.size(), 1u);
    EXPECT_EQ(game.results[0], EmojiKind::Win);
}

TEST_F(PondFishingTest, LeavingMidBiteAbortsClosesThePromptAndBringsTheTipBack) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    TriggerRelay* relay = pond->GetGameObject()->GetComponentInChildren<TriggerRelay>(true);
    ASSERT_NE(relay, nullptr);
    relay->Enter(player);
    EXPECT_TRUE(DialogUtil::IsDialogShowing<FarmEnterDialog>());
    EXPECT_FALSE(pond->fishPondTipIcon->bubbleTipDisplay->Shown());
    Cast();
    ASSERT_TRUE(UntilBite());
    relay->Exit(player);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<FarmEnterDialog>());
    EXPECT_TRUE(pond->fishPondTipIcon->bubbleTipDisplay->Shown());  // fish remain
    Seconds(3);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateCropUpdate).empty());
}

// The tip bubble's own wider area: the player inside shows it while the pond has fish; a pond
// without fish keeps it hidden; another character changes nothing; leaving hides it.
TEST_F(PondFishingTest, TheTipBubbleShowsWhileThePlayerIsNearAPondWithFish) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    ASSERT_NE(pond, nullptr);
    FishPondTipIconController* tip = pond->fishPondTipIcon;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->triggerRadius, 5.0f);
    auto* area = tip->GetGameObject()->GetComponent<TriggerRelay>();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(pond->FishCount(), 0);
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    struct Case {
        const char* name;
        bool fish;
        Character* who;
        bool shown;
    } cases[] = {{"player, fish", true, player, true}, {"player, no fish", false, player, false}, {"npc, fish", true, npc, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PondFish*> kept;
        if (!c.fish) kept.swap(pond->Fishing.fish);
        area->Enter(c.who);
        EXPECT_EQ(tip->bubbleTipDisplay->Shown(), c.shown);
        area->Exit(c.who);
        EXPECT_FALSE(tip->bubbleTipDisplay->Shown());
        if (!c.fish) kept.swap(pond->Fishing.fish);
    }
    engine::DestroyImmediate(npc->GetGameObject());
}

// The rod's cast and lift: the swing on the cast, a soft pulse and "Splash1" when the float lands,
// the same pulse and "Sploosh" when the rod is lifted.
TEST_F(PondFishingTest, TheRodsCastAndLiftSoundAndPulseForThePlayer) {
    Enter();
    pond = View<CropFishPondEntity>(kPond);
    ASSERT_NE(pond, nullptr);
    player->ToolHolder()->ShowTool(203);
    auto* fishing = ActionBasic::Find<ActionFishing>();
    ASSERT_NE(fishing, nullptr);
    auto played = [this](const char* name) {
        return std::count(player->soundsPlayed.begin(), player->soundsPlayed.end(), name);
    };
    fishing->OnAnimEvent(player, pond->interactable, "beforeattack");
    EXPECT_EQ(played("FishingRodSwing"), 1);
    EXPECT_EQ(played("Splash1"), 0);
    const size_t before = Haptics::pulses.size();
    Seconds(1);  // the float has landed
    EXPECT_EQ(played("Splash1"), 1);
    EXPECT_EQ(Haptics::pulses.size(), before + 1);
    fishing->OnAnimEvent(player, pond->interactable, "afterattack");
    EXPECT_EQ(played("Sploosh"), 1);
    EXPECT_EQ(Haptics::pulses.size(), before + 2);
}

}  // namespace
}  // namespace homeland_views_test
