#pragma once
// Fitting the portrait game to any screen: aspect, canvas matching and size in reference units,
// safe-area components, and pivot arithmetic on interface rectangles.
// Aspect is screen width / height in pixels; 0.5625 (9:16) separates narrow from wide screens.
#include <cstdint>
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

class ScreenKit {
public:
    enum class ScreenMatchType : int32_t { Width = 0, Height = 1 };
    static inline engine::Vector2 referenceResolution{1080.0f, 1920.0f};

    static float GetAspectRatio();
    static ScreenMatchType CalcScreenMatchType();
    static float GetCanvasWidth();
    static float GetCanvasHeight();
    static engine::Vector2 GetCanvasSize() { return {GetCanvasWidth(), GetCanvasHeight()}; }
    // The element's rectangle in canvas units, origin at the canvas centre.
    static engine::Rect GetScreenRect(const engine::Camera& uiCamera, engine::ui::RectTransform& rect);
};

// Stretches the object's interface rectangle between the safe-area edges, computed once per run
// (on every creation inside the editor).
class AdjustSafeArea : public engine::Behaviour {
public:
    static constexpr float DefaultSafeAnchorMin = 0.0f;
    static constexpr float DefaultSafeAnchorMax = 0.96f;
    static inline bool initialized = false;
    static inline float SafeAnchorMin = 0.0f;
    static inline float SafeAnchorMax = 1.0f;

    bool autoAdjust = true;
    bool ignoreTopAdjust = false;
    bool ignoreBottomAdjust = false;

    static void InitAdjust();
    void MakeAdjust();
    void Awake() override;
};

// The game's variant: its own band, recomputed on every creation.
class AdjustSafeAreaCust : public engine::Behaviour {
public:
    bool autoAdjust = true;
    bool ignoreTopAdjust = false;
    bool ignoreBottomAdjust = false;
    float DefaultSafeAnchorMin = 0.0418719f;
    float DefaultSafeAnchorMax = 0.96f;
    float safeAnchorMin = 0.0f;
    float safeAnchorMax = 1.0f;

    void InitAdjust();
    void MakeAdjust();
    void Awake() override;
};

class RectLayoutKit {
public:
    // Moves the pivot without moving the rectangle (the horizontal scale serves both axes).
    static void SetPivot(engine::ui::RectTransform& rect, engine::Vector2 pivot);
    static engine::Vector2 CalcPivotPositionOffset(const engine::ui::RectTransform& rect);
    static engine::Vector2 CenterPositionToPivotPosition(const engine::ui::RectTransform& rect, engine::Vector2 point);
    static engine::Vector2 PivotPositionToCenterPosition(const engine::ui::RectTransform& rect, engine::Vector2 point);
};
