#pragma once
// One look of a stateful button: its background sprite and its text colour.
#include <memory>

#include "engine/math/Color.h"

namespace engine::ui {
struct Sprite;
}

struct RewardConfig {
    std::shared_ptr<engine::ui::Sprite> bg;
    engine::Color color;
};
