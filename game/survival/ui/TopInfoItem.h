#pragma once
// An item icon with a count, the piece the panels over buildings are made of.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/items/ItemAssets.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class TopInfoItem : public engine::Behaviour {
public:
    engine::ui::Image* resIcon = nullptr;
    engine::ui::Text* resCntText = nullptr;  // may be absent
    IconStyle resIconMode = IconStyle::normal;

    virtual void SetItem(int32_t itemKey);
    // The count in short numbers ("12.3K").
    virtual void SetCount(int64_t count);
    engine::ui::Image* Icon() const { return resIcon; }
    engine::Transform* IconTransform() const;
};
