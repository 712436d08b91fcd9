#pragma once
// How a texture is sampled outside its edges; shared by textures and the pipeline's render textures.
#include <cstdint>

namespace engine {

enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

}  // namespace engine
