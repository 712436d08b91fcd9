// A bird beside the race track: idles, chirps for passing racers, flies off once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/race/RaceAssets.h"
#include "game/race/TrackBuilder.h"
#include "game/kit/AudioController.h"
#include "game/birds/BirdChhirpCheck.h"

namespace {

using engine::Vector3;

// Checks how a bird reacts to passing colliders and how it picks its idle animations. SetUp
// instantiates the bird from its registered template, so the animator, colliders and chirp check
// come from there and not from the test. Results are read from the bird's public state, from the
// triggers set on its animator and from the list of sounds the audio controller has played. That
// list belongs to a shared instance, so it is cleared both before and after a test. Flight is
// stepped with the manual clock, 0.02 s a tick.
class TrackBirdTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        RaceAssets::RegisterTemplates();
        AudioController::Instance().played.clear();
        bird = engine::Instantiate("Turbo_Bird_1")->GetComponent<TurboBirdView>();
        bird->Init({0, 0, 0});
    }
    void TearDown() override {
        AudioController::Instance().played.clear();
        player.reset();
        engine::Log::SetConsole(true);
    }
    engine::Collider* Passer(const char* tag) {
        auto* go = engine::GameObject::Create(tag);
        go->SetTag(tag);
        return go->AddComponent<engine::BoxCollider>();
    }
    int Played(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this counts names that begin with
        // the prefix. The comparison adds 0 or 1.
        for (const auto& s : AudioController::Instance().played) n += s.name.rfind(prefix, 0) == 0;
        return n;
    }
    // The one trigger of the animator that is set, or "" (none or several).
    std::string SetTrigger() const {
        std::string set;
        int n = 0;
        for (const auto& p : bird->anim->parameters())
            if (p.boolValue) set = p.name, ++n;
        return n == 1 ? set : "";
    }
    std::unique_ptr<engine::Player> player;
    TurboBirdView* bird = nullptr;
};

TEST_F(TrackBirdTest, RacersOfEitherKindMakeItChirpOthersDoNot) {
    auto* check = bird->GetGameObject()->GetComponentInChildren<BirdChhirpCheck>();
    ASSERT_NE(check, nullptr);
    struct Case {
        const char* tag;
        int chirps;
    } cases[] = {{"Player", 1}, {"Turbo_AI", 1}, {"Gold", 0}, {"Untagged", 0}};
    for (const auto& c : cases) {
        // The chirp counter keeps growing over the cases, so the difference is compared.
        const int before = bird->chirps;
        check->OnTriggerEnter(Passer(c.tag));
        EXPECT_EQ(bird->chirps - before, c.chirps) << c.tag;
    }
    // One sound for each of the two racer tags. The prefix leaves the variant of the chirp open.
    EXPECT_EQ(Played("SFX_Bird_Chirp_"), 2);
    EXPECT_FALSE(bird->flown);  // chirping is not taking off
}

TEST_F(TrackBirdTest, IdlesPickNeitherJumpNorFlyAndRunSlowExceptAroundASpin) {
    // Indexed by the numeric value of animState below, so the order must match the enum from its
    // first idle up to Spin.
    const char* names[] = {"Idle_A", "Idle_B", "Eat", "Clicked", "Spin"};
    ASSERT_NE(bird->anim, nullptr);
    // A fixed seed makes the 200 picks the same on every run.
    engine::Random::InitState(4);
    for (int i = 0; i < 200; ++i) {
        bird->PickIdle();
        EXPECT_LE(static_cast<int>(bird->animState), static_cast<int>(TurboBirdAnimState::Spin));
        // Full speed holds for a spin and also for the idle that follows one. Otherwise the speed
        // is 0.15.
        const bool spin = bird->animState == TurboBirdAnimState::Spin || bird->lastAnimState == TurboBirdAnimState::Spin;
        EXPECT_FLOAT_EQ(bird->animatorSpeed, spin ? 1.0f : 0.15f);
        // The template's animator plays it: its trigger alone is set, at that speed.
        EXPECT_EQ(SetTrigger(), names[static_cast<int>(bird->animState)]);
        EXPECT_FLOAT_EQ(bird->anim->speed, bird->animatorSpeed);
    }
}

TEST_F(TrackBirdTest, FliesOffOnceWithItsColliderOff) {
    auto* racer = Passer("Player");
    // The racer stands behind the bird on z, so away from it means towards +z.
    racer->GetTransform()->SetPosition({0, 0, -2});
    bird->OnTriggerEnter(racer);
    EXPECT_TRUE(bird->flown);
    EXPECT_EQ(bird->animState, TurboBirdAnimState::Fly);
    EXPECT_EQ(SetTrigger(), "Fly");
    EXPECT_FLOAT_EQ(bird->anim->speed, 1);
    EXPECT_FALSE(bird->GetComponent<engine::Collider>()->Enabled());
    // A second entry must not start another flight, which the single fly sound below shows.
    bird->OnTriggerEnter(racer);
    EXPECT_EQ(Played("SFX_Bird_Fly"), 1);
    // Along its rising curve it keeps facing away from the racer, level.
    for (int i = 0; i < 10; ++i) player->Tick(0.02f);
    const Vector3 early = bird->GetTransform()->Forward();
    // The facing is compared at 0.2 s and at 2.2 s, so a bird that turned along its curve would
    // fail.
    for (int i = 0; i < 100; ++i) player->Tick(0.02f);
    const Vector3 later = bird->GetTransform()->Forward();
    EXPECT_GT(bird->GetTransform()->Position().y, 1);
    EXPECT_NEAR(later.y, 0, 1e-4);
    // The cosine of 70 degrees is about 0.34, so the widest allowed turn still passes 0.3.
    EXPECT_GT(later.z, 0.3f);  // away from the racer, turned by at most 70 degrees
    EXPECT_NEAR((later - early).magnitude(), 0, 1e-4);
    // 10, 100 and 290 ticks add up to 400, or 8 s of flight.
    for (int i = 0; i < 290; ++i) player->Tick(0.02f);
    EXPECT_FALSE(bird->GetGameObject()->ActiveSelf());  // gone at the end of its flight
}

}  // namespace
