// Pooled effects on the manual clock: instances handed out per name and recycled after their
// duration under a stocker, re-used most recently recycled first; placement in the world or under
// a parent, the scale factor over the template's scale, and unknown names giving nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/NamedTemplatePool.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/EffectPlayer.h"
#include "game/kit/EffectPool.h"

namespace {

using engine::Vector3;

// The effect pool and the player instance are shared by the whole process, so the pool is cleared
// on both sides of every test. Otherwise idle effects from one test would be handed out in the
// next and upset the identity and count checks.
class EffectPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        loop_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        NamedTemplatePool<BaseEffect>::Clear(true);
        engine::Template::Register("Splash", [](engine::GameObject& root) {
            // A scale other than 1 lets the tests tell a factor applied to the template's scale
            // from one that replaces it.
            root.GetTransform()->SetLocalScale({2, 2, 2});
            root.AddComponent<BaseEffect>()->duration = 1;
        });
        // Keeps the default duration, which is why tests wait 2.1 seconds for this effect and not
        // 1.1.
        engine::Template::Register("Glow", [](engine::GameObject& root) { root.AddComponent<BaseEffect>()->global = true; });
        // Registered but without a BaseEffect, for the case where a template exists and still
        // yields no effect.
        engine::Template::Register("NotAnEffect", [](engine::GameObject&) {});
    }
    void TearDown() override {
        NamedTemplatePool<BaseEffect>::Clear(true);
        loop_.reset();
        engine::Log::SetConsole(true);
    }
    void Run(float seconds) {
        // Steps of 0.05 seconds; the slack keeps rounding in the sum from adding a tick.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) loop_->Tick(0.05f);
    }
    EffectPlayer& player = EffectPlayer::Instance();
    std::unique_ptr<engine::Player> loop_;
};

TEST_F(EffectPlayerTest, EffectsComeBackAfterTheirDurationAndTheLastRecycledIsUsedFirst) {
    BaseEffect* a = player.PlayAt("Splash", {1, 0, 0}, 1, engine::Quaternion::identity);
    BaseEffect* b = player.PlayAt("Splash", {2, 0, 0}, 1, engine::Quaternion::identity);
    ASSERT_TRUE(a && b);
    // The first is still playing, so the second request cannot reuse it and needs a new object.
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->GetTransform()->Position().x, 1);
    Run(0.5f);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    // Brings the total to 1.1 seconds, past the duration of 1, so both are switched off and
    // parked.
    Run(0.6f);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), NormalEffectStocker::Root());
    EXPECT_EQ(NamedTemplatePool<BaseEffect>::IdleCount("Splash"), 2u);
    // b recycled after a in the same frame: b comes out first.
    BaseEffect* c = player.PlayAt("Splash", {0, 0, 0}, 1, engine::Quaternion::identity);
    BaseEffect* d = player.PlayAt("Splash", {0, 0, 0}, 1, engine::Quaternion::identity);
    EXPECT_EQ(c, b);
    EXPECT_EQ(d, a);
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
    // Reuse also takes the effect out from under the stocker; left there, it would not be free in
    // the world.
    EXPECT_EQ(c->GetTransform()->Parent(), nullptr);
    // A global effect parks under the global stocker.
    BaseEffect* glow = player.PlayAt("Glow", {}, 1, engine::Quaternion::identity);
    ASSERT_NE(glow, nullptr);
    Run(2.1f);
    EXPECT_EQ(glow->GetTransform()->Parent(), GlobalEffectStocker::Root());
}

// A scene load takes the scene's parked effects with it and keeps the global ones; the pool then
// makes the scene's effects anew.
TEST_F(EffectPlayerTest, ASceneLoadTakesItsParkedEffectsAndKeepsTheGlobalOnes) {
    engine::SceneManager::RegisterScene("EffectsNext", [](engine::Scene&) {});
    BaseEffect* splash = player.PlayAt("Splash", {}, 1, engine::Quaternion::identity);
    BaseEffect* glow = player.PlayAt("Glow", {}, 1, engine::Quaternion::identity);
    ASSERT_TRUE(splash && glow);
    Run(2.1f);  // both parked
    // The raw pointers may dangle after the load. These references turn false when their object is
    // destroyed, so they can still be tested.
    engine::Ref<BaseEffect> parkedSplash(splash), parkedGlow(glow);
    engine::SceneManager::LoadScene("EffectsNext");
    Run(0.1f);
    EXPECT_FALSE(parkedSplash);
    EXPECT_TRUE(parkedGlow);
    // Not compared with the old splash pointer: that object is gone, and a new one could happen to
    // get the same address.
    BaseEffect* again = player.PlayAt("Splash", {}, 1, engine::Quaternion::identity);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
    EXPECT_EQ(player.PlayAt("Glow", {}, 1, engine::Quaternion::identity), glow);
}

TEST_F(EffectPlayerTest, TheScaleFactorMultipliesTheTemplatesScaleEachTime) {
    BaseEffect* e = player.PlayAt("Splash", {}, 0.5f, engine::Quaternion::identity);
    ASSERT_NE(e, nullptr);
    // Factor 0.5 times the template's 2.
    EXPECT_FLOAT_EQ(e->GetTransform()->LocalScale().x, 1);
    Run(1.1f);
    BaseEffect* again = player.PlayAt("Splash", {}, 3, engine::Quaternion::identity);
    ASSERT_EQ(again, e);
    // 3 times the template's 2. Multiplying the scale left by the previous play would compound the
    // factors with each reuse.
    EXPECT_FLOAT_EQ(again->GetTransform()->LocalScale().x, 6);  // not 3 x 1
}

TEST_F(EffectPlayerTest, StopHandsTheEffectBackAndTheSpeedReachesEveryParticleSystem) {
    // Two particle systems on child objects, so a speed that reached only one of them would show.
    engine::Template::Register("Sparks", [](engine::GameObject& root) {
        auto* e = root.AddComponent<BaseEffect>();
        e->duration = 1;
        for (const char* name : {"Core", "Trail"})
            e->particles.emplace_back(engine::GameObject::Create(name, root.GetTransform())->AddComponent<engine::ParticleSystem>());
    });
    BaseEffect* e = player.PlayAt("Sparks", {}, 1, engine::Quaternion::identity);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsGlobal());
    e->SetSimulationSpeed(2.5f);
    for (const auto& p : e->particles) EXPECT_FLOAT_EQ(p->simulationSpeed, 2.5f);
    // Played again before its end: the count starts over.
    Run(0.8f);
    // Without the restart the effect would end 1 second after the first play. With it, 0.8 seconds
    // later it is still on, and 1.1 seconds after the second play it is off.
    e->Play();
    Run(0.8f);
    EXPECT_TRUE(e->GetGameObject()->ActiveSelf());
    Run(0.3f);
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    // Stop recycles through the action the pool set, or one set in its place.
    BaseEffect* again = player.PlayAt("Sparks", {}, 1, engine::Quaternion::identity);
    ASSERT_EQ(again, e);
    // Stop recycles at once: the idle count is right without another tick.
    e->Stop();
    EXPECT_EQ(NamedTemplatePool<BaseEffect>::IdleCount("Sparks"), 1u);
    // Takes the only idle instance out again, so e is in play when its recycle action is replaced.
    player.PlayAt("Sparks", {}, 1, engine::Quaternion::identity);
    int stopped = 0;
    e->SetRecycleAction([&stopped](BaseEffect*) { ++stopped; });
    e->Stop();
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(e->GetGameObject()->ActiveSelf());  // the action alone decides
    // The action captures a local by reference and the effect outlives this function, so it must
    // be removed before returning.
    e->SetRecycleAction(nullptr);
}

// Under an active parent the position is an offset that moves along with it. With an inactive
// parent the effect would be hidden, so it is placed loose at the spot the offset gives. Without a
// parent the position is taken as a world position.
TEST_F(EffectPlayerTest, AnAttachedEffectFollowsItsParentUnlessTheParentIsOff) {
    auto* parent = engine::GameObject::Create("Rod")->GetTransform();
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    BaseEffect* e = player.PlayAttached("Splash", {0, 1, 0}, parent, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTransform()->Parent(), parent);
    parent->SetPosition({7, 0, 0});
    // The offset lies along y, the axis the parent is turned around, so the effect's x is simply
    // the parent's 7.
    EXPECT_NEAR(e->GetTransform()->Position().x, 7, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(e->GetTransform()->Rotation(), parent->Rotation()), 0, 1e-2f);

    auto* off = engine::GameObject::Create("Off")->GetTransform();
    off->SetPosition({0, 0, 9});
    off->GetGameObject()->SetActive(false);
    BaseEffect* loose = player.PlayAttached("Splash", {0, 0, 1}, off, 1);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetTransform()->Parent(), nullptr);
    // The parent's z of 9 plus the offset of 1.
    EXPECT_NEAR(loose->GetTransform()->Position().z, 10, 1e-4f);
    EXPECT_TRUE(loose->GetGameObject()->ActiveInHierarchy());

    BaseEffect* world = player.PlayAttached("Splash", {3, 0, 0}, nullptr, 1);
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->GetTransform()->Position().x, 3);
}

// BaseEffect::Play gives an object even for a name without a registered template, unlike PlayAt.
// Over a long session such names must neither create an object per play nor let the list of plays
// grow without limit.
TEST_F(EffectPlayerTest, AnUntemplatedNamePlayedAllSessionKeepsReusingItsObjectAndTheRecordStaysBounded) {
    // The record is static, so plays from other tests would spoil the size and order checks.
    EffectPool::played.clear();
    BaseEffect* first = BaseEffect::Play("Land_VFX_2101", {0, 0.5f, 0}, nullptr, 1);
    ASSERT_NE(first, nullptr);
    BaseEffect* second = BaseEffect::Play("Land_VFX_2101", {0, 0.5f, 0}, nullptr, 1);
    EXPECT_NE(first, second);  // both still playing
    for (int i = 0; i < 600; ++i) {
        // Longer than the duration, so the previous play has ended and an idle object is there to
        // reuse.
        Run(first->duration + 0.1f);
        // The loop index goes in as x, which lets the checks below recognise single plays in the
        // record.
        BaseEffect* again = BaseEffect::Play("Land_VFX_2101", {static_cast<float>(i), 0, 0}, nullptr, 2);
        EXPECT_TRUE(again == first || again == second) << i;
        EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
        ASSERT_FLOAT_EQ(again->elapsed, 0) << i;  // a reused one gets its whole duration again
    }
    EXPECT_EQ(EffectPool::played.size(), EffectPool::kPlayedKept);
    EXPECT_FLOAT_EQ(EffectPool::played.back().position.x, 599);
    EXPECT_FLOAT_EQ(EffectPool::played.back().scale, 2);
    // The 90 dropped entries are the two plays before the loop and those with index 0 to 87, so 88
    // is the oldest left.
    EXPECT_FLOAT_EQ(EffectPool::played.front().position.x, 88);  // 602 plays, the latest 512 kept
    EffectPool::played.clear();
}

TEST_F(EffectPlayerTest, UnknownNamesGiveNoEffectAndRecyclingNothingIsLogged) {
    engine::LogCapture log;
    EXPECT_EQ(player.PlayAt("NoSuchEffect", {}, 1, engine::Quaternion::identity), nullptr);
    EXPECT_EQ(player.PlayAttached("NoSuchEffect", {}, nullptr, 1), nullptr);
    EXPECT_EQ(player.PlayAt("NotAnEffect", {}, 1, engine::Quaternion::identity), nullptr);
    EXPECT_EQ(WaterEffects::BigSplash({}), nullptr);
    // Recycling null is survived and leaves an error naming the effect.
    EffectPool::Instance().Recycle("Splash", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "回收失败， 待回收的资源空， 名字为 Splash"));
}

}  // namespace
