// A winding-down effect on the manual clock: recycled at once without the delay; with it its
// emission, trail time and main colour alpha go to zero over the wind-down before the object goes,
// a play restores what was captured per material, repeated recycles do not restart the wind-down.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/items/SimulateEffect.h"

namespace {

class SimulateEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        root = engine::GameObject::Create("Effect");
        main = engine::Shader::PropertyToID("_Main_Tex_Color");
        tint = engine::Shader::PropertyToID("_TintColor");
        sparks = System("Sparks", 30, 4);
        glow = System("Glow", 5, 0);
        trail = engine::GameObject::Create("Trail", root->GetTransform())->AddComponent<engine::TrailRenderer>();
        trail->time = 0.8f;
        // The first glowing system has the main colour and the float, the second only the colour.
        auto& a = sparks->GetComponent<engine::Renderer>()->OwnMaterial();
        a.SetColor(main, {1, 0.5f, 0.25f, 0.9f});
        a.SetFloat("_Float15", 3);
        a.SetColor(tint, {1, 1, 1, 0.4f});
        glow->GetComponent<engine::Renderer>()->OwnMaterial().SetColor(main, {0.2f, 0.2f, 0.2f, 0.6f});
        effect = root->AddComponent<SimulateEffect>();
        effect->particleSystems = {sparks, glow};
        effect->alphaParticleSystems = {sparks, glow};
        effect->trailRenders = {trail};
        effect->Capture();
    }
    engine::ParticleSystem* System(const char* name, float rate, float distanceRate) {
        auto* go = engine::GameObject::Create(name, root->GetTransform());
        go->AddComponent<engine::Renderer>();
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->emission.rateOverTime = rate;
        p->emission.rateOverDistance = distanceRate;
        return p;
    }
    engine::Material& Mat(engine::ParticleSystem* p) { return *p->GetComponent<engine::Renderer>()->material; }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frames->Tick(1.0f / 60);
    }
    std::unique_ptr<engine::Player> frames;
    engine::GameObject* root = nullptr;
    engine::ParticleSystem *sparks = nullptr, *glow = nullptr;
    engine::TrailRenderer* trail = nullptr;
    SimulateEffect* effect = nullptr;
    int32_t main = 0, tint = 0;
};

TEST_F(SimulateEffectTest, WithoutTheDelayARecycleDestroysAtOnce) {
    const engine::Ref<engine::GameObject> go(root);
    effect->Recycle();
    frames->Tick(1.0f / 60);
    EXPECT_FALSE(go);
}

TEST_F(SimulateEffectTest, TheWindDownTakesEmissionTrailAndMainAlphaToZeroThenDestroys) {
    const engine::Ref<engine::GameObject> go(root);
    effect->delayRecycle = true;
    effect->changeRateDuration = 1;
    effect->Recycle();
    Seconds(0.5f);
    ASSERT_TRUE(go);
    EXPECT_GT(sparks->emission.rateOverTime.constant, 0);
    EXPECT_LT(sparks->emission.rateOverTime.constant, 30);
    Seconds(0.45f);
    ASSERT_TRUE(go);  // still there just before the end
    EXPECT_NEAR(sparks->emission.rateOverTime.constant, 0, 0.3f);  // within 1 % of its start
    EXPECT_NEAR(sparks->emission.rateOverDistance.constant, 0, 0.04f);
    EXPECT_NEAR(trail->time, 0, 0.01f);
    EXPECT_NEAR(Mat(sparks).colors[main].a, 0, 0.01f);
    EXPECT_NEAR(Mat(sparks).GetFloat("_Float15"), 0, 0.02f);
    EXPECT_FLOAT_EQ(Mat(sparks).colors[tint].a, 0.4f);      // the tint is not faded
    EXPECT_FLOAT_EQ(Mat(sparks).colors[main].r, 1.0f);      // only the alpha changes
    Seconds(0.1f);
    EXPECT_FALSE(go);
}

TEST_F(SimulateEffectTest, RecyclesInEveryFramePastTheDurationDoNotRestartTheWindDown) {
    const engine::Ref<engine::GameObject> go(root);
    effect->delayRecycle = true;
    effect->changeRateDuration = 1;
    effect->isAutoRecycle = true;
    effect->duration = 0.5f;
    Seconds(0.5f);  // recycled from here on in every frame
    EXPECT_TRUE(effect->WindingDown());
    Seconds(0.9f);
    ASSERT_TRUE(go);
    Seconds(0.2f);
    EXPECT_FALSE(go);  // released one wind-down after the first recycle
}

TEST_F(SimulateEffectTest, APlayMidWindDownRestoresEachMaterialsOwnValues) {
    effect->delayRecycle = true;
    effect->changeRateDuration = 1;
    effect->Recycle();
    Seconds(0.6f);
    effect->Play();
    EXPECT_FALSE(effect->WindingDown());
    const struct {
        engine::ParticleSystem* system;
        float rate, distanceRate, mainAlpha;
    } cases[] = {{sparks, 30, 4, 0.9f}, {glow, 5, 0, 0.6f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.system->emission.rateOverTime.constant, c.rate);
        EXPECT_FLOAT_EQ(c.system->emission.rateOverDistance.constant, c.distanceRate);
        EXPECT_FLOAT_EQ(Mat(c.system).colors[main].a, c.mainAlpha);
        EXPECT_TRUE(c.system->isPlaying);
    }
    EXPECT_FLOAT_EQ(Mat(sparks).GetFloat("_Float15"), 3);
    EXPECT_FALSE(Mat(glow).HasProperty("_Float15"));  // no float entry for a material without it
    EXPECT_FLOAT_EQ(trail->time, 0.8f);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(sparks->emission.rateOverTime.constant, 30);  // the killed wind-down does nothing more
}

}  // namespace
