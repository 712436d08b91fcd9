// The tile counter: it lands the flying tile items (key 1004) while registered; an arrival with
// the count unchanged changes nothing, a changed count is shown with the effect and the player's
// "Bubble" on the next arrival or refresh.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ui/TileProgress.h"
#include "model/Land.h"

namespace {

// Just enough of a game to hold a role manager. It makes no land data, because the tests put the
// land straight into HomelandContext and never enter the game.
class CounterGame : public CoreGame {
public:
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override { return nullptr; }
};

class TileProgressTest : public ::testing::Test {
protected:
    // The order matters: the land with its count, the game and the character must be in place
    // before the counter's Init at the end, which shows the count and registers the counter as a
    // target.
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The context is static, so its former values are kept and put back in TearDown.
        savedLand = HomelandContext::LandDetail;
        savedGame = HomelandContext::Game;
        CollectTargetRegistry::Clear();
        land = std::make_shared<LandDetail>();
        land->Data = std::make_shared<homeland_model::LandDetailData>();
        land->Data->pgCnt.SetValue(3);
        HomelandContext::LandDetail = land;
        auto* root = engine::GameObject::Create("Game");
        game = root->AddComponent<CounterGame>();
        game->roleManager = root->AddComponent<RoleManager>();
        character = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
        game->roleManager->player = character;
        HomelandContext::Game = game;
        auto* go = engine::GameObject::Create("TileProgress");
        counter = go->AddComponent<TileProgress>();
        counter->iconRect = go->AddComponent<engine::ui::RectTransform>();
        counter->levelText = engine::GameObject::Create("Level", go->GetTransform())->AddComponent<engine::ui::Text>();
        counter->uiParticle = engine::GameObject::Create("Burst", go->GetTransform())->AddComponent<engine::ParticleSystem>();
        counter->Init();
    }
    void TearDown() override {
        CollectTargetRegistry::Clear();
        HomelandContext::LandDetail = savedLand;
        HomelandContext::Game = savedGame;
        frames.reset();
    }
    // Adds 1 for each sound with that name, since the comparison's bool counts as 0 or 1.
    int Bubbles() const {
        int n = 0;
        for (const auto& s : character->soundsPlayed) n += s == "Bubble";
        return n;
    }
    std::unique_ptr<engine::Player> frames;
    std::shared_ptr<LandDetail> savedLand, land;
    IHomelandGame* savedGame = nullptr;
    CounterGame* game = nullptr;
    CharacterPlayer* character = nullptr;
    TileProgress* counter = nullptr;
};

TEST_F(TileProgressTest, OnlyAChangedCountIsShownWithItsEffectAndSound) {
    EXPECT_EQ(counter->levelText->text, "3");
    ASSERT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), counter);
    int reached = 0, refreshed = 0;
    counter->OnRefreshed = [&] { ++refreshed; };
    // An arrival is answered in any case: the callback runs and the refresh is reported once each.
    // Only the effect and the sound depend on a changed count.
    counter->Receive([&] { ++reached; });  // arrived, count unchanged
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(counter->uiParticle->playCount, 0);
    EXPECT_EQ(Bubbles(), 0);

    // Setting the value does not notify the counter, so the text still shows 3 until something
    // makes it read the count again.
    land->Data->pgCnt.SetValue(5);  // changed while nothing refreshed the counter
    EXPECT_EQ(counter->levelText->text, "3");
    // Three ways of reading the count again, with the number of OnRefreshed calls each should
    // cause. The arrival passes a null callback, which Receive has to accept; CaptureTarget
    // updates the display but reports nothing.
    const struct {
        const char* how;
        std::function<void()> act;
        int refreshes;
    } ways[] = {
        {"arrival", [&] { counter->Receive(nullptr); }, 1},
        {"refresh", [&] { counter->RefreshNow(); }, 1},
        {"silent refresh", [&] { counter->CaptureTarget(); }, 0},
    };
    // Starts at the value already set above, so the first pass goes from 3 to 5 and the next two
    // show 6 and 7. Each pass thus meets a changed count.
    int64_t count = 5;
    int effects = 0;
    for (const auto& w : ways) {
        land->Data->pgCnt.SetValue(count);
        const int before = refreshed;
        w.act();
        EXPECT_EQ(counter->levelText->text, std::to_string(count)) << w.how;
        // The effect must start once per pass, so the play count runs 1, 2, 3. The sound is held
        // to the same number.
        EXPECT_EQ(counter->uiParticle->playCount, ++effects) << w.how;
        EXPECT_EQ(Bubbles(), effects) << w.how;
        EXPECT_EQ(refreshed - before, w.refreshes) << w.how;
        // Stops the effect so the next pass begins with it at rest; the play count carries on.
        counter->uiParticle->Stop();
        ++count;
    }
}

TEST_F(TileProgressTest, AReleasedCounterReceivesNoTileItems) {
    // After Release the lookup may give null or another target, just not this counter. A second
    // Init must register it again, so closing and reopening works.
    counter->Release();
    EXPECT_NE(CollectTargetRegistry::Find(TileProgress::kTileKey), counter);
    counter->Init();
    EXPECT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), counter);
}

// A screen destroyed without being closed (its scene unloaded) leaves no counter behind for a
// later flight to reach.
TEST_F(TileProgressTest, ADestroyedCounterLeavesTheRegistry) {
    ASSERT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), counter);
    // Destroyed without calling Release, so the counter has to take itself out of the registry as
    // it goes.
    engine::DestroyImmediate(counter->GetGameObject());
    // The object is gone; clearing the pointer keeps later code from using it.
    counter = nullptr;
    const auto* targets = CollectTargetRegistry::Targets(TileProgress::kTileKey);
    // No list for the key and an empty list are equally good: either way there is nothing left to
    // reach.
    EXPECT_TRUE(!targets || targets->empty());
}

}  // namespace
