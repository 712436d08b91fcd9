/*
 * Turns a quality tier into render settings. ApplySaved takes the saved tier, or detects one when
 * none is stored, saves it and lets Apply write level, scale and frame rate into the shared render
 * state. Medium and High give the same settings here; only the saved number differs.
 */
#include "game/app/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

int32_t GraphicsQuality::QualityLevelOf(QualityTier tier) {
    switch (tier) {
        case QualityTier::Low: return 0;
        case QualityTier::Medium:
        case QualityTier::High: return 2;
        default: return 0;
    }
}

QualityTier GraphicsQuality::DetectTier() { return DetectTier(device); }

// The weaker figure decides: 16000 graphics with 12000 system memory gives Medium, and fewer than
// 8 processors gives Low whatever the memory.
QualityTier GraphicsQuality::DetectTier(const Device& d) {
    if (d.processorCount < 8) return QualityTier::Low;
    if (d.graphicsMemoryMb >= 16000) {
        if (d.systemMemoryMb >= 16000) return QualityTier::High;
        if (d.systemMemoryMb >= 12000) return QualityTier::Medium;
        return QualityTier::Low;
    }
    if (d.graphicsMemoryMb < 12000 || d.systemMemoryMb < 12000) return QualityTier::Low;
    return QualityTier::Medium;
}

float GraphicsQuality::RenderScaleFor(QualityTier tier, int32_t width, int32_t height) {
    const double pixels = double(width) * double(height);
    if (pixels <= 0) return 1.0f;
    const double budget = tier == QualityTier::Low ? 921600.0 : 2560.0 * 1440.0;
    // The root turns a ratio of areas into a scale per side: 1920 x 1080 on Low gives sqrt(921600
    // / 2073600), about 0.67. For 3840 x 2160 it gives 0.33, which is raised to 0.6 and so exceeds
    // the budget.
    double scale = std::sqrt(budget / pixels);
    scale = std::max(std::min(scale, 1.0), 0.6);
    return float(scale);
}

void GraphicsQuality::ApplySaved() {
    QualityTier tier = static_cast<QualityTier>(loadSaved ? loadSaved() : 0);
    if (tier == QualityTier::None) tier = DetectTier();
    if (save) save(static_cast<int32_t>(tier));
    Apply(tier);
}

void GraphicsQuality::Apply(QualityTier tier) {
    render.qualityLevel = QualityLevelOf(tier);
    SetRenderScale(tier);
    render.targetFrameRate = 60;
}

void GraphicsQuality::SetRenderScale(QualityTier tier) {
    if (!render.scalablePipeline) return;
    render.renderScale = RenderScaleFor(tier, engine::Screen::width(), engine::Screen::height());
}
