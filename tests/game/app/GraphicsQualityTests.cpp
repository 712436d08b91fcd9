/*
 * Checks how device figures become a quality tier, how a tier and screen size become a render
 * scale, and how a saved choice overrides the device. The state under test is static, so the last
 * test puts its hooks and device back before it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/GraphicsQuality.h"

namespace {

TEST(GraphicsQualityTest, TierFromTheDevice) {
    struct Case {
        int32_t cpus, gpu, ram;
        QualityTier tier;
    };
    // The rows sit on the limits: 7 cpus, or 11999 of gpu or ram, gives Low whatever the rest is,
    // and High needs 16000 of both; 15999 drops to Medium.
    const Case cases[] = {
        {8, 16000, 11999, QualityTier::Low},  {8, 15999, 16000, QualityTier::Medium}, {7, 64000, 64000, QualityTier::Low},
        {8, 16000, 16000, QualityTier::High}, {8, 16000, 12000, QualityTier::Medium}, {12, 11999, 32000, QualityTier::Low},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphicsQuality::DetectTier({c.cpus, c.gpu, c.ram}), c.tier) << c.cpus << " " << c.gpu << " " << c.ram;
}

TEST(GraphicsQualityTest, RenderScaleKeepsAPixelBudget) {
    // The scale applies to each side, hence the root: 921600 / 2073600 is 0.444, so about 0.667.
    EXPECT_NEAR(GraphicsQuality::RenderScaleFor(QualityTier::Low, 1920, 1080), std::sqrt(921600.0 / (1920 * 1080)), 1e-6);
    EXPECT_FLOAT_EQ(GraphicsQuality::RenderScaleFor(QualityTier::High, 1920, 1080), 1.0f);
    // The budget alone would give 0.333 here; 0.6 is the lower bound.
    EXPECT_FLOAT_EQ(GraphicsQuality::RenderScaleFor(QualityTier::Low, 3840, 2160), 0.6f);
    EXPECT_NEAR(GraphicsQuality::RenderScaleFor(QualityTier::High, 3840, 2160), 2.0 / 3.0, 1e-6);
    EXPECT_EQ(GraphicsQuality::RenderScaleFor(QualityTier::Medium, 3840, 2160),
              GraphicsQuality::RenderScaleFor(QualityTier::High, 3840, 2160));
    EXPECT_EQ(GraphicsQuality::QualityLevelOf(QualityTier::Medium), 2);
    EXPECT_EQ(GraphicsQuality::QualityLevelOf(QualityTier::None), 0);
}

TEST(GraphicsQualityTest, SavedChoiceFirstElseTheDevice) {
    int32_t saved = 0;
    GraphicsQuality::loadSaved = [&] { return saved; };
    GraphicsQuality::save = [&](int32_t v) { saved = v; };
    GraphicsQuality::device = {4, 8000, 8000};
    GraphicsQuality::ApplySaved();
    EXPECT_EQ(saved, 1);
    // The render level is one below the saved value: 1 gives 0, and 3 gives 2.
    EXPECT_EQ(GraphicsQuality::render.qualityLevel, 0);
    EXPECT_EQ(GraphicsQuality::render.targetFrameRate, 60);
    saved = 3;
    GraphicsQuality::ApplySaved();
    EXPECT_EQ(GraphicsQuality::render.qualityLevel, 2);
    // The hooks refer to the local variable, so they must go before it does.
    GraphicsQuality::loadSaved = nullptr;
    GraphicsQuality::save = nullptr;
    GraphicsQuality::device = {};
}

}  // namespace
