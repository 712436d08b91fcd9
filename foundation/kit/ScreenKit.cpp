/*
 * Derives canvas measures from the screen's shape, fits interface rects into the safe area and
 * converts between pivot and centre positions. Both safe-area components take the band from
 * ReportedBand, fall back to default anchors when no inset is reported, and write the result
 * through Apply. InitAdjust has to run before MakeAdjust, which uses the stored anchors; Awake
 * keeps that order.
 */
#include "foundation/kit/ScreenKit.h"

#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenSafeArea.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kNarrow = 0.5625f;
}

float ScreenKit::GetAspectRatio() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

ScreenKit::ScreenMatchType ScreenKit::CalcScreenMatchType() {
    // The comparison is strict, so a 1080x1920 screen, exactly 0.5625, matches by width.
    return GetAspectRatio() > kNarrow ? ScreenMatchType::Height : ScreenMatchType::Width;
}

// On wide screens the canvas height is fixed and the width follows the screen: with a reference
// height of 1920, a 1536x2048 screen gives 1920 / 2048 * 1536 = 1440. GetCanvasHeight must branch
// on the same test, so that one side stays at its reference value.
float ScreenKit::GetCanvasWidth() {
    if (GetAspectRatio() > kNarrow)
        return referenceResolution.y / static_cast<float>(engine::Screen::height()) * static_cast<float>(engine::Screen::width());
    return referenceResolution.x;
}

float ScreenKit::GetCanvasHeight() {
    if (GetAspectRatio() > kNarrow) return referenceResolution.y;
    return referenceResolution.x / static_cast<float>(engine::Screen::width()) * static_cast<float>(engine::Screen::height());
}

engine::Rect ScreenKit::GetScreenRect(const engine::Camera& uiCamera, engine::ui::RectTransform& rect) {
    const engine::Vector2 canvas = GetCanvasSize();
    const engine::Vector3 v = engine::WorldToViewportPoint(uiCamera, rect.GetTransform()->Position());
    const engine::Vector2 size = rect.rect().size();
    // Viewport coordinates run from 0 to 1, so subtracting half the canvas puts the origin at its
    // centre. Subtracting half the size then gives the lower left corner, which expects a centred
    // pivot: canvas 1000, v.x 0.5 and width 200 give -100.
    return engine::Rect(canvas.x * v.x - canvas.x / 2 - size.x / 2, canvas.y * v.y - canvas.y / 2 - size.y / 2, size.x, size.y);
}

namespace {

// The band the platform reports, when it reports an inset.
bool ReportedBand(float& a, float& b) {
    const engine::Rect safe = engine::ScreenSafeArea::Get();
    const float h = static_cast<float>(engine::Screen::height());
    a = safe.y / h;
    b = (safe.y + safe.height) / h;
    // Insets of up to one percent count as none. Both outputs are written even when the result is
    // false. With a height of 2000, a safe area from 60 to 1900 gives 0.03 and 0.95.
    return a > 0.01f || b < 0.99f;
}

void Apply(engine::GameObject* go, bool ignoreBottom, bool ignoreTop, float min, float max) {
    auto* rect = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Only the anchors change, across the full width; an ignored edge reaches the screen border.
    rect->anchorMin = {0.0f, ignoreBottom ? 0.0f : min};
    rect->anchorMax = {1.0f, ignoreTop ? 1.0f : max};
}

}  // namespace

void AdjustSafeArea::InitAdjust() {
    // Outside the editor the band is worked out once; in the editor each call measures again.
    if (initialized && !engine::Application::Info().isEditor) return;
    initialized = true;
    float a, b;
    if (ReportedBand(a, b)) {
        SafeAnchorMin = a;
        SafeAnchorMax = b;
    } else {
        SafeAnchorMin = DefaultSafeAnchorMin;
        // Only tall screens get the default top inset: 1080x2400 (0.45) does, 1080x1920 does not.
        // The default bottom anchor applies to both.
        SafeAnchorMax = ScreenKit::GetAspectRatio() <= 0.501f ? DefaultSafeAnchorMax : 1.0f;
    }
}

void AdjustSafeArea::MakeAdjust() { Apply(GetGameObject(), ignoreBottomAdjust, ignoreTopAdjust, SafeAnchorMin, SafeAnchorMax); }

void AdjustSafeArea::Awake() {
    InitAdjust();
    if (autoAdjust) MakeAdjust();
}

void AdjustSafeAreaCust::InitAdjust() {
    float a, b;
    if (ReportedBand(a, b)) {
        safeAnchorMin = a;
        safeAnchorMax = b;
    } else if (ScreenKit::GetAspectRatio() <= 0.501f) {
        safeAnchorMin = DefaultSafeAnchorMin;
        safeAnchorMax = DefaultSafeAnchorMax;
    } else {
        // Unlike AdjustSafeArea, a wider screen without an inset gets the full height, bottom
        // included.
        safeAnchorMin = 0.0f;
        safeAnchorMax = 1.0f;
    }
}

void AdjustSafeAreaCust::MakeAdjust() { Apply(GetGameObject(), ignoreBottomAdjust, ignoreTopAdjust, safeAnchorMin, safeAnchorMax); }

void AdjustSafeAreaCust::Awake() {
    InitAdjust();
    if (autoAdjust) MakeAdjust();
}

void RectLayoutKit::SetPivot(engine::ui::RectTransform& rect, engine::Vector2 pivot) {
    const engine::Vector2 size = rect.rect().size();
    const float sx = rect.GetTransform()->LocalScale().x;
    const engine::Vector2 old = rect.pivot;
    rect.pivot = pivot;
    // Moves the position by the pivot's shift so that the rect stays in place: width 100, scale 1
    // and pivot 0 to 0.5 add 50. The x scale serves both axes, so a uniform scale is expected.
    rect.anchoredPosition.x -= size.x * (old.x - pivot.x) * sx;
    rect.anchoredPosition.y -= size.y * (old.y - pivot.y) * sx;
}

engine::Vector2 RectLayoutKit::CalcPivotPositionOffset(const engine::ui::RectTransform& rect) {
    const engine::Vector2 size = rect.rect().size();
    const float sx = rect.GetTransform()->LocalScale().x;
    return {(0.5f - rect.pivot.x) * size.x * sx, (0.5f - rect.pivot.y) * size.y * sx};
}

// Inverse of PivotPositionToCenterPosition; neither applies the scale, unlike
// CalcPivotPositionOffset. With width 100 and pivot 0, centre 50 maps to 0.
engine::Vector2 RectLayoutKit::CenterPositionToPivotPosition(const engine::ui::RectTransform& rect, engine::Vector2 point) {
    const engine::Vector2 size = rect.rect().size();
    return {point.x + (rect.pivot.x - 0.5f) * size.x, point.y + (rect.pivot.y - 0.5f) * size.y};
}

engine::Vector2 RectLayoutKit::PivotPositionToCenterPosition(const engine::ui::RectTransform& rect, engine::Vector2 point) {
    const engine::Vector2 size = rect.rect().size();
    return {point.x + (0.5f - rect.pivot.x) * size.x, point.y + (0.5f - rect.pivot.y) * size.y};
}
