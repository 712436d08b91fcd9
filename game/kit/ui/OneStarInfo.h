#pragma once
// One star slot of a rarity or detail view: its background and the star picture.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

class OneStarInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::Image> star;
    engine::ui::Image* Background() const { return bg.Get(); }
};
