/*
 * Runs a CharacterAnim against a real Animator, on a player whose frames are ticked by hand. The
 * character sits on the root object and the animator with its CharacterAnim on a child. Requests
 * go in through the CharacterAnim, frames carry them on, and the tests read back animator
 * parameters, clip events or the requested state. Timings are taken from the game time, which the
 * ticks move forward.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterAnim.h"

namespace {

// Movement is a plain flag that answers both IsMoving and IsNavigating. Velocity stays zero even
// while moving, so the tests steer by the flag alone.
class Walker : public Character {
public:
    bool moving = false;
    int32_t Id() const override { return 1; }
    bool IsMoving() const override { return moving; }
    bool IsNavigating() const override { return moving; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {0, 0, 1}; }
};

// Mining has both a bool and a clip entry, Seeding only a bool. The attack speed test needs that
// difference.
std::shared_ptr<engine::AnimatorController> Controller() {
    auto c = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorControllerParameterType;
    c->parameters = {{"MoveState", T::Int}, {"MoveSpeed", T::Float}, {"Mining", T::Bool}, {"Seeding", T::Bool},
                     {"Sit", T::Trigger}, {"IdleB", T::Trigger}};
    c->layers = {"Base Layer", "FarmlandAction", "VehicleLayer"};
    engine::AnimationClip mining{"Mining", 1.2f, {{0.6f, "hit"}}};
    c->actionClips = {{"Mining", mining}};
    return c;
}

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* root = engine::GameObject::Create("walker");
        // The root stays inactive until the controller and all components are in place, so nothing
        // starts on a half-built character. Init follows once it is active.
        root->SetActive(false);
        auto* model = engine::GameObject::Create("model");
        model->GetTransform()->SetParent(root->GetTransform());
        animator = model->AddComponent<engine::Animator>();
        animator->SetController(Controller());
        anim = model->AddComponent<CharacterAnim>();
        walker = root->AddComponent<Walker>();
        root->SetActive(true);
        walker->Init();
    }
    ~AnimTest() override {
        // The player goes first, while the console is still off, so its shutdown stays silent too.
        player.reset();
        engine::Log::SetConsole(true);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) player->Tick(dt);
    }
    std::unique_ptr<engine::Player> player;
    engine::Animator* animator = nullptr;
    CharacterAnim* anim = nullptr;
    Walker* walker = nullptr;
};

TEST_F(AnimTest, SitWhileMovingKeepsMoveUntilTheCharacterStops) {
    walker->moving = true;
    anim->SetMoveState(MoveState::Sit);
    Frames(2);
    EXPECT_EQ(animator->GetInteger("MoveState"), 0);
    EXPECT_FALSE(animator->GetBool("Sit"));
    // Sit is not requested again: the earlier request was held back and takes effect in the first
    // frame after the stop.
    walker->moving = false;
    Frames(1);
    EXPECT_EQ(animator->GetInteger("MoveState"), 2);
    EXPECT_TRUE(animator->GetBool("Sit"));
}

TEST_F(AnimTest, MiningAtAttackSpeedTwoPlaysAtTwoPointFourAndHitsEveryHalfSecond) {
    walker->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::AttackSpeed)] = 2;
    // The base value has to be recomputed into the attributes before SetActionAnim works out the
    // speed.
    walker->Attributes().Recompute();
    std::vector<double> hits;
    anim->RegisterEventHandler("hit", [&] { hits.push_back(engine::Time::GameTime()); });
    std::vector<std::string> seen;
    anim->onTrigger.Add(engine::Delegate<void(const std::string&)>([&](const std::string& id) { seen.push_back(id); }));
    anim->SetActionAnim("Mining", true);
    // The 1.2 s clip times attack speed 2 gives 2.4, so one play lasts 1.2 / 2.4 = 0.5 s.
    EXPECT_FLOAT_EQ(anim->animatorSpeed(), 2.4f);
    Frames(2);  // the speed reaches the animator in the frame step
    const double start = engine::Time::GameTime();
    // Only hits is cleared, not seen. The sizes still match below because the two frames above
    // play about 0.08 s of the clip at most, too little to reach the event.
    hits.clear();
    // 1.2 s covers two plays of 0.5 s and the beginning of a third, which does not get to its hit.
    Frames(120, 0.01f);  // 1.2 s
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1] - hits[0], 0.5, 0.011);
    EXPECT_GE(hits[0], start);
    EXPECT_EQ(seen.size(), hits.size() + 0u);
    anim->SetActionAnim("Seeding", true);
    EXPECT_FALSE(animator->GetBool("Mining"));
    EXPECT_TRUE(animator->GetBool("Seeding"));
    EXPECT_FLOAT_EQ(anim->animatorSpeed(), 2.4f);  // no clip entry: speed left as it was
}

TEST_F(AnimTest, IdleVariantsComeAtSeededTimesBetweenFourAndEightSeconds) {
    // Returns the times of up to three state changes, giving up after 1800 frames of 0.1 s.
    // Reseeding on each call makes the random delays repeat.
    auto run = [&] {
        engine::Random::InitState(42);
        anim->StartIdleVariants(true);
        std::vector<double> at;
        MoveState last = anim->requestedState();
        for (int i = 0; i < 60 * 30; ++i) {
            Frames(1, 0.1f);
            if (anim->requestedState() != last || (at.empty() && anim->requestedState() != MoveState::Idle)) {
                at.push_back(engine::Time::GameTime());
                last = anim->requestedState();
            }
            if (at.size() >= 3) break;
        }
        return at;
    };
    const double t0 = engine::Time::GameTime();
    const auto a = run();
    ASSERT_FALSE(a.empty());
    EXPECT_GE(a[0] - t0, 4.0 - 1e-6);
    // A change is noticed only after a frame has run, so it may be read up to 0.1 s late.
    EXPECT_LE(a[0] - t0, 8.0 + 0.1 + 1e-6);
    const double t1 = engine::Time::GameTime();
    const auto b = run();
    ASSERT_FALSE(b.empty());
    // The second run starts at a later game time, so the delays since each start are compared, not
    // the times themselves.
    EXPECT_NEAR(b[0] - t1, a[0] - t0, 0.1 + 1e-6);
}

}  // namespace
