#pragma once
// Reading what the screen shows (the headless screen is a buffer of the set resolution) and cutting
// blocks out of textures.
#include <cstdint>
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine::ScreenCapture {
// The screen's buffer in a new texture of the screen's size.
std::shared_ptr<Texture2D> ReadScreen();
// A copy of the block of `source` at (x, y) of w x h pixels; the block is moved and cut to lie
// inside the source and is at least 1 x 1 (none for an empty source).
std::shared_ptr<Texture2D> CopyBlock(const Texture2D& source, int32_t x, int32_t y, int32_t w, int32_t h);
// The block of a screen rectangle: its corner and size as integers, kept inside the screen.
Rect ClampToScreen(const Rect& rect, int32_t screenWidth, int32_t screenHeight);
}  // namespace engine::ScreenCapture
