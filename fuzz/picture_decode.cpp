// Picture decoding of arbitrary bytes: a texture within the size limits with a full pixel buffer,
// or none; never a crash, an overrun or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto texture = engine::DecodePicture(bytes);
    if (texture) {
        const int32_t w = texture->width(), h = texture->height();
        if (w <= 0 || h <= 0 || w > engine::PictureLimits::kMaxDimension || h > engine::PictureLimits::kMaxDimension)
            std::abort();
        if (texture->pixels().size() != size_t(w) * size_t(h) * 4) std::abort();
    }
    return 0;
}
