// The land's environment on the scene: colour rules, light, ambience, water and sound groups.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/SoundGroups.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/homeland/EnvironmentManager.h"
#include "model/LandConfig.h"

namespace {

namespace LE = Core::Model::WorldV2::LandEnvironment;

// Builds environment descriptions in memory, applies them to a bare scene and reads back the
// light, the ambient settings, the water material and the playing groups. The helpers make the
// model parts, the fixture supplies the component with its sun, and the tests compare the results
// with channels worked out by hand. Render settings and sound groups are global state, so the
// fixture resets both before and after each test.
std::shared_ptr<LE::ColorInfo> Colour(const char* hex, float intensity = 0, float alpha = 1) {
    auto c = std::make_shared<LE::ColorInfo>();
    c->hexValue = hex;
    c->intensity = intensity;
    c->alpha = alpha;
    return c;
}

std::shared_ptr<LE::AudioInfo> Sound(const char* group, float volume) {
    auto a = std::make_shared<LE::AudioInfo>();
    a->soundGroup = group;
    a->volumePercentage = volume;
    return a;
}

class EnvironmentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player comes before the first game object and is released last in TearDown, after
        // the global state is reset.
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::RenderSettings::Reset();
        engine::audio::SoundGroups::StopAll();
        auto* go = engine::GameObject::Create("Environment");
        env = go->AddComponent<EnvironmentManager>();
        env->sunlight = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    }
    void TearDown() override {
        engine::audio::SoundGroups::StopAll();
        engine::RenderSettings::Reset();
        player_.reset();
    }
    std::unique_ptr<engine::Player> player_;
    EnvironmentManager* env = nullptr;
};

TEST_F(EnvironmentManagerTest, BrightColoursScaleByPowersOfTwoAndBadTextsAreWhite) {
    engine::LogCapture log;
    // 0x80 is 128, so the plain channel is 128/255, about 0.502. Intensity 1 doubles it to about
    // 1.004, which is above 1 and must not be clamped; intensity -1 halves it to about 0.251.
    struct Case {
        const char* hex;
        float intensity;
        float channel;  // of a 0.5 grey, or 1 for white
    } cases[] = {
        {"#808080", 1, 2 * 128 / 255.0f},
        {"#808080", 0, 128 / 255.0f},
        {"#808080", -1, 0.5f * 128 / 255.0f},
        {"zz", 3, 1.0f},
        {"zz", -2, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hex) + " " + std::to_string(c.intensity));
        const auto info = Colour(c.hex, c.intensity, 0.5f);
        const engine::Color bright = EnvironmentManager::BrightColor(info.get());
        EXPECT_NEAR(bright.r, c.channel, 1e-5f);
        // A readable text keeps the alpha of 0.5 passed in; an unreadable one drops both alpha and
        // intensity and gives opaque white.
        EXPECT_NEAR(bright.a, std::string(c.hex) == "zz" ? 1.0f : 0.5f, 1e-6f);
    }
    // The temporary shared pointer lives until the end of this statement, so the raw pointer stays
    // valid during the call.
    const engine::Color plain = EnvironmentManager::PlainColor(Colour("zz", 2, 0.3f).get());
    EXPECT_EQ(plain.r, 1.0f);
    EXPECT_EQ(plain.a, 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "zz"));
}

TEST_F(EnvironmentManagerTest, TheEnvironmentLightsTheSceneAndPlaysItsSounds) {
    LE::LandEnvironmentInfo info;
    info.lightColor = Colour("#FF0000", 5, 0.5f);  // a plain colour ignores the intensity
    info.lightIntensity = 1.5f;
    info.lightIndirectMultiplier = 0.25f;
    info.envSkyColor = Colour("#808080", 1);
    info.waterDeepColor = Colour("#808080", -1);
    info.audioList = {Sound("wind", 40), Sound("birds", 80)};
    // Started before Apply, so the count of two below also proves that the old group was stopped.
    engine::audio::SoundGroups::Play("old", 100);

    struct Case {
        const char* name;
        bool water;
    } cases[] = {{"with water", true}, {"without water", false}};
    // The second pass has a null water renderer, and the light, ambience and sounds must come out
    // the same. Still finding two groups shows that a repeated Apply does not pile them up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->waterRenderer = c.water ? engine::GameObject::Create("Water")->AddComponent<engine::Renderer>() : nullptr;
        env->Apply(info);
        EXPECT_NEAR(env->sunlight->color.r, 1.0f, 1e-6f);
        EXPECT_NEAR(env->sunlight->color.a, 0.5f, 1e-6f);
        EXPECT_FLOAT_EQ(env->sunlight->intensity, 1.5f);
        EXPECT_FLOAT_EQ(env->sunlight->bounceIntensity, 0.25f);
        EXPECT_EQ(engine::RenderSettings::ambientMode, engine::RenderSettings::AmbientMode::Trilight);
        EXPECT_NEAR(engine::RenderSettings::ambientSkyColor.r, 2 * 128 / 255.0f, 1e-5f);
        if (c.water) {
            const auto& water = env->waterRenderer->OwnMaterial();
            ASSERT_TRUE(water.HasColor(engine::Shader::PropertyToID("_BaseColor")));
            EXPECT_NEAR(water.colors.at(engine::Shader::PropertyToID("_BaseColor")).r, 0.5f * 128 / 255.0f, 1e-5f);
            // The info sets no foam colour, yet the property must be written, so only its presence
            // is checked.
            EXPECT_TRUE(water.HasColor(engine::Shader::PropertyToID("_FoamColor")));
        }
        const auto& playing = engine::audio::SoundGroups::Current();
        ASSERT_EQ(playing.size(), 2u);
        EXPECT_EQ(playing[0].group, "wind");
        EXPECT_FLOAT_EQ(playing[1].volumePercentage, 80);
    }
    info.audioList.clear();
    env->Apply(info);
    EXPECT_TRUE(engine::audio::SoundGroups::Current().empty());  // silence after the stop
}

}  // namespace
