#pragma once
// The floating gain tip's event: the icon, the gain, the amount shown and the tip's pop-up scale.
#include <cstdint>
#include <memory>

namespace engine {
class Sprite;
}

struct ResGetTipEvent {
    std::shared_ptr<engine::Sprite> Icon;
    int32_t Added = 0;
    int64_t Amount = 0;
    float Scale = 1.0f;
};
