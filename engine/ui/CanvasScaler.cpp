/*
 * Fits a canvas to the screen: Apply takes the blended factor from ScaleFor, then divides the
 * screen by it to get the size in canvas units.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Width ratio 2, height ratio 0.5 and m 0.5 give 2^(1 - 1) = 1.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

void CanvasScaler::Apply() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    canvas->scaleFactor = ScaleFor(screen);
    canvas->size = screen / canvas->scaleFactor;
}

}  // namespace engine::ui
