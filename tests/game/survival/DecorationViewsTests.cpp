// Decoration views on the manual clock: the ruined building's prompt rises while the player is
// near and goes when it leaves (a quick leave turns back from where the rise got to), the trigger
// popup hands only the player to its decoration, the animal animator's hashes.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/ui/DecorationEntity.h"

namespace {

// Holds one ruin and the frame loop that drives it. SetUp wires the ruin's fields by hand, lets it
// settle and adds a player and a worker. The tests call enter and exit on the ruin directly, so no
// collider takes part, and time moves only through Seconds. What they read afterwards is the state
// reached at that exact moment of the animation.
class RuinChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("Ruin");
        ruin = go->AddComponent<BuildingDecorationRuinChange>();
        ruin->hammerObj = engine::GameObject::Create("Hammer", go->GetTransform())->GetTransform();
        ruin->interactPoint = engine::GameObject::Create("Point", go->GetTransform())->GetTransform();
        ruin->canvasGroup = engine::GameObject::Create("Prompt", go->GetTransform())->AddComponent<engine::ui::CanvasGroup>();
        ruin->showObj = engine::GameObject::Create("Shown", go->GetTransform());
        ruin->showCanvasGroup = ruin->showObj->AddComponent<engine::ui::CanvasGroup>();
        ruin->Init();
        // The 0.6 s is longer than the 0.55 s the tests grant a full rise or return, so anything
        // Init sets moving has ended before a test reads its starting values.
        Seconds(0.6f);
        player = engine::GameObject::Create("P")->AddComponent<CharacterPlayer>();
        npc = engine::GameObject::Create("N")->AddComponent<CharacterNPC>();
    }
    // Ticks once with no time, then cuts the span into steps of 0.01 s. The added 0.5 rounds to
    // the nearest step, so a product just below a whole number does not lose one: 0.05 s gives
    // 5.5, cut to 5 ticks.
    void Seconds(float s) {
        frames->Tick(0.0f);
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) frames->Tick(0.01f);
    }
    float HammerY() const { return ruin->hammerObj->Position().y; }
    std::unique_ptr<engine::Player> frames;
    BuildingDecorationRuinChange* ruin = nullptr;
    CharacterPlayer* player = nullptr;
    CharacterNPC* npc = nullptr;
};

TEST_F(RuinChangeTest, HiddenAtInitShownWhileThePlayerIsNear) {
    EXPECT_FLOAT_EQ(HammerY(), 0);
    EXPECT_FLOAT_EQ(ruin->interactPoint->LocalScale().x, 0);
    EXPECT_FALSE(ruin->showObj->ActiveSelf());
    EXPECT_FLOAT_EQ(ruin->canvasGroup->alpha, 0);
    ruin->OnActorEnter(npc);  // not the player: nothing
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(HammerY(), 0);
    ruin->OnActorEnter(player);
    Seconds(0.2f);
    // At 0.2 s only the prompt is fading in. The object is switched on in a later step, which has
    // to fall between 0.2 s and 0.35 s after the enter.
    EXPECT_FALSE(ruin->showObj->ActiveSelf());  // the prompt first
    EXPECT_GT(ruin->canvasGroup->alpha, 0.5f);
    Seconds(0.1f);
    EXPECT_NEAR(ruin->canvasGroup->alpha, 1, 1e-4f);
    Seconds(0.05f);
    EXPECT_TRUE(ruin->showObj->ActiveSelf());
    Seconds(0.2f);
    // By now 0.2 + 0.1 + 0.05 + 0.2 = 0.55 s have passed since the enter, and the hammer rests two
    // units below its starting height.
    EXPECT_NEAR(HammerY(), -2, 1e-4f);
    EXPECT_NEAR(ruin->showCanvasGroup->alpha, 1, 1e-4f);
    EXPECT_NEAR(ruin->interactPoint->LocalScale().x, 1, 1e-4f);
    ruin->OnActorExit(player);
    // The way back gets the same 0.55 s, after which each value is at its starting state again,
    // including the object being switched off.
    Seconds(0.55f);
    EXPECT_NEAR(HammerY(), 0, 1e-4f);
    EXPECT_NEAR(ruin->interactPoint->LocalScale().x, 0, 1e-4f);
    EXPECT_FALSE(ruin->showObj->ActiveSelf());
    EXPECT_NEAR(ruin->showCanvasGroup->alpha, 0, 1e-4f);
}

TEST_F(RuinChangeTest, AQuickLeaveTurnsBackFromWhereTheRiseGotTo) {
    ruin->OnActorEnter(player);
    Seconds(0.1f);
    const float reached = HammerY();
    // Stops here if the hammer has not moved yet, since the checks below need room between the
    // reached height and 0.
    ASSERT_LT(reached, 0);
    ruin->OnActorExit(player);
    // This is 0.35 s after the enter. A rise still running would have gone on below the reached
    // height, while a return that had jumped to its end would read 0, so the two checks together
    // pin the hammer to the way back.
    Seconds(0.25f);
    EXPECT_GT(HammerY(), reached);  // on its way back, not to -2
    EXPECT_LT(HammerY(), 0);
    Seconds(0.3f);
    EXPECT_NEAR(HammerY(), 0, 1e-4f);
    // The total is now 0.65 s since the enter, past the point where an undisturbed rise switches
    // the object on, so its being off shows that the step was cancelled and not merely late.
    EXPECT_FALSE(ruin->showObj->ActiveSelf());  // the killed rise never showed it
}

// Counts the calls it receives in place of animating, so that the test sees exactly what the popup
// passes on.
class CountingDecoration : public DecorationEntity {
public:
    int enters = 0, exits = 0;
    void OnActorEnter(Character*) override { ++enters; }
    void OnActorExit(Character*) override { ++exits; }
};

TEST(DecorationTriggerPopupTest, OnlyThePlayerReachesTheDecoration) {
    engine::Player frames(std::make_shared<engine::ManualClock>());
    auto* root = engine::GameObject::Create("Decoration");
    auto* decoration = root->AddComponent<CountingDecoration>();
    // The area sits under the decoration's object, and the popup is never told which decoration it
    // serves. It has to find it by itself, which the check on Decoration() confirms.
    auto* area = engine::GameObject::Create("Area", root->GetTransform());
    auto* relay = area->AddComponent<TriggerRelay>();
    auto* popup = area->AddComponent<DecorationTriggerPopup>();
    EXPECT_EQ(popup->Decoration(), decoration);
    auto* player = engine::GameObject::Create("P")->AddComponent<CharacterPlayer>();
    auto* npc = engine::GameObject::Create("N")->AddComponent<CharacterNPC>();
    // Events go in at the relay, as a trigger area would send them, and pass through the popup
    // before they reach the decoration.
    relay->Enter(npc);
    relay->Stay();
    relay->Exit(npc);
    // One sum covers both counters because neither ever goes down, so 0 means no enter and no exit
    // came through for the worker.
    EXPECT_EQ(decoration->enters + decoration->exits, 0);
    relay->Enter(player);
    relay->Exit(player);
    EXPECT_EQ(decoration->enters, 1);
    EXPECT_EQ(decoration->exits, 1);
}

TEST(AnimalAnimTest, TriggersAndSpeedGoToItsAnimator) {
    auto* go = engine::GameObject::Create("Cow");
    auto* anim = go->AddComponent<AnimalAnim>();
    // The keys must be the hashes of exactly these names. A misspelt name would still give a valid
    // number, so comparing with StringToHash is what catches it.
    EXPECT_EQ(anim->MoveHashKey, engine::Animator::StringToHash("Move"));
    EXPECT_EQ(anim->Idle01HashKey, engine::Animator::StringToHash("Idle01"));
    EXPECT_EQ(anim->RunHashKey, engine::Animator::StringToHash("Run"));
    anim->SetSpeed(2);  // no animator: nothing
    anim->animator = go->AddComponent<engine::Animator>();
    anim->SetSpeed(1.5f);
    EXPECT_FLOAT_EQ(anim->animator->speed, 1.5f);
}

}  // namespace
