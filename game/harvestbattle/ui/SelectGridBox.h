#pragma once
// The selection frame drawn round a bird in photo mode: the frame placed at a point with the bird's
// screen size, the name label as wide as the frame at its bottom centre (then as wide as the name
// + 50) and the price label at its top centre.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class SelectGridBox : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SelectBox";
    // The frame with its two labels on their backgrounds.
    static void RegisterTemplate();

    engine::ui::RectTransform* selectTrans = nullptr;
    engine::ui::Text* birdName = nullptr;
    engine::ui::Text* price = nullptr;
    engine::ui::RectTransform* nameParent = nullptr;
    engine::ui::RectTransform* priceParent = nullptr;

    // Only the rectangle's width and height are used.
    void Place(engine::Vector2 position, const engine::Rect& rect);
    void SetName(const std::string& name);
    void SetPrice(int32_t coins);
    // The bird's item name and its coins, each rewritten only when it changes.
    void Show(int32_t itemId, int64_t coins);

private:
    int32_t shownItem_ = 0;
    int64_t shownCoins_ = -1;
    bool named_ = false;
    float nameWidth_ = 0;
};
