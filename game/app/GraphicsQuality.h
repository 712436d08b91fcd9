#pragma once
// The rendering quality tier: chosen from the device on first login, then the player's choice;
// applying it sets the quality level, the render scale (a pixel budget) and the frame rate.
#include <cstdint>
#include <functional>

enum class QualityTier : int32_t { None = 0, Low = 1, Medium = 2, High = 3 };

// What the device reports (processors; graphics and system memory in megabytes).
struct GraphicsDevice {
    int32_t processorCount = 8;
    int32_t graphicsMemoryMb = 16000;
    int32_t systemMemoryMb = 16000;
};

// The rendering state a tier sets.
struct GraphicsRenderState {
    int32_t qualityLevel = 0;
    float renderScale = 1.0f;
    int32_t targetFrameRate = -1;
    bool scalablePipeline = true;
};

class GraphicsQuality {
public:
    using Device = GraphicsDevice;
    using RenderState = GraphicsRenderState;
    static inline Device device;
    static inline RenderState render;
    // The saved choice ("quality_switch" of the game options): read and write.
    static inline std::function<int32_t()> loadSaved;
    static inline std::function<void(int32_t)> save;

    static int32_t QualityLevelOf(QualityTier tier);
    static QualityTier DetectTier();
    static QualityTier DetectTier(const Device& d);
    static float RenderScaleFor(QualityTier tier, int32_t width, int32_t height);
    static void ApplySaved();
    static void Apply(QualityTier tier);
    static void SetRenderScale(QualityTier tier);
};
