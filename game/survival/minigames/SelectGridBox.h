#pragma once
// The selection box drawn round a bird in photo mode: a frame placed at a point with a size, a
// name label over the frame's width at its bottom centre and a price label at its top centre.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class SelectGridBox : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SelectBox";
    static void RegisterTemplate();
    engine::Rect frame{};
    engine::Vector2 namePosition{}, pricePosition{};
    float nameWidth = 0;
    std::string name, price;
    void Layout(engine::Vector2 point, const engine::Rect& rect);
    void SetName(const std::string& text) { name = text; }
    void SetPrice(int64_t coins) { price = std::to_string(coins); }
    // The bird's item name and its coins, each rewritten only when it changes.
    void Show(int32_t itemId, int64_t coins);

private:
    int32_t shownItem_ = 0;
    int64_t shownCoins_ = -1;
};
