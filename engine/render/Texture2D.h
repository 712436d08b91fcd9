#pragma once
// Textures as data: size, RGBA pixels (rows from the top) and a wrap mode. Held by shared_ptr and
// freed once nothing holds them; Destroy() makes every holder's existence test fail at once.
// DecodePicture turns PNG or JPEG bytes into a texture, bounded in bytes and pixels.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextureWrapMode.h"

namespace engine {

namespace ui {
struct Sprite;
}

class Texture2D : public Object {
public:
    Texture2D(int32_t width, int32_t height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4) {}
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void Destroy() { MarkDestroyed(); }

private:
    int32_t width_, height_;
    std::vector<uint8_t> pixels_;
};

// The engine's existence test for textures and sprites.
inline bool IsAlive(const std::shared_ptr<Texture2D>& t) { return t && t->IsAlive(); }
bool IsAlive(const std::shared_ptr<ui::Sprite>& s);

// A sprite of the whole texture with the given pivot (fractions of its size).
std::shared_ptr<ui::Sprite> CreateSprite(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f});

struct PictureLimits {
    static constexpr int64_t kMaxBytes = 16ll << 20;
    static constexpr int32_t kMaxDimension = 8192;
};

// PNG or JPEG bytes to a texture; none when the bytes are no picture, are truncated or exceed the
// limits.
std::shared_ptr<Texture2D> DecodePicture(std::string_view bytes);

}  // namespace engine
