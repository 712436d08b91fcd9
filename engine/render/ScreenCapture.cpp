/*
 * Makes screen-sized textures and cuts blocks out of existing ones. CopyBlock passes its request
 * through ClampToScreen with the source's size in place of the screen's, so its copy loop needs no
 * bounds checks.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Screen.h"

namespace engine::ScreenCapture {

std::shared_ptr<Texture2D> ReadScreen() {
    return std::make_shared<Texture2D>(std::max(0, Screen::width()), std::max(0, Screen::height()));
}

Rect ClampToScreen(const Rect& r, int32_t sw, int32_t sh) {
    // NaN and infinity become 0, and the clamp keeps the cast within int32_t, as casting an
    // out-of-range float is undefined.
    auto whole = [](float v) { return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1e9f, 1e9f)) : 0; };
    const int32_t x = std::clamp(whole(r.x), 0, std::max(0, sw - 1));
    const int32_t y = std::clamp(whole(r.y), 0, std::max(0, sh - 1));
    // The size depends on the corner already clamped: on a screen 100 wide, x 95 with width 10
    // gives width 5, while x -5 moves to 0 and keeps all 10.
    const int32_t w = std::clamp(whole(r.width), 1, std::max(1, sw - x));
    const int32_t h = std::clamp(whole(r.height), 1, std::max(1, sh - y));
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

std::shared_ptr<Texture2D> CopyBlock(const Texture2D& src, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (src.width() <= 0 || src.height() <= 0) return nullptr;
    const Rect r = ClampToScreen({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
                                 src.width(), src.height());
    const int32_t bx = static_cast<int32_t>(r.x), by = static_cast<int32_t>(r.y);
    const int32_t bw = static_cast<int32_t>(r.width), bh = static_cast<int32_t>(r.height);
    auto out = std::make_shared<Texture2D>(bw, bh);
    for (int32_t row = 0; row < bh; ++row)
        std::memcpy(out->pixels().data() + static_cast<size_t>(row) * static_cast<size_t>(bw) * 4,
                    src.pixels().data() + (static_cast<size_t>(by + row) * static_cast<size_t>(src.width()) + static_cast<size_t>(bx)) * 4,
                    static_cast<size_t>(bw) * 4);
    return out;
}

}  // namespace engine::ScreenCapture
