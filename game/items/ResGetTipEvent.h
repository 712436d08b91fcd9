#pragma once
// The floating gain tip's event: the icon, the gain (0: the plain form), the amount (the gain in
// the plain form, else the new total) and the scale the tip grows to. Amounts are 64-bit.
#include <cstdint>
#include <memory>

namespace engine::ui {
struct Sprite;
}

struct ResGetTipEvent {
    std::shared_ptr<engine::ui::Sprite> Icon;
    int64_t Added = 0;
    int64_t Amount = 0;
    float Scale = 1.8f;
};
