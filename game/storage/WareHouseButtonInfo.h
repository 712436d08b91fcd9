#pragma once
// A warehouse's three world buttons (0 upgrade, 1 slot option, 2 speed-up), shown while the
// player is at it; each pops in when the row shows.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PointBubbleBase;
namespace engine::tween {
class Tween;
}

class WareHouseButtonInfo : public engine::Behaviour {
public:
    enum Index { Upgrade = 0, SlotOpt = 1, SpeedUp = 2 };
    static constexpr float kPopSeconds = 0.2f;
    std::array<engine::Ref<PointBubbleBase>, 3> buttons{};

    // The click actions of the buttons, in index order.
    void SetActions(std::function<void()> upgrade, std::function<void()> slotOpt, std::function<void()> speedUp);
    // Upgrade shown exactly when not upgrading, SpeedUp exactly when upgrading above level 0;
    // SlotOpt as it is. A button is shown or hidden through its parent object.
    void SetState(bool upgrading, int32_t level);
    // Whether button `index` is shown (its parent object is on).
    bool ButtonShown(int index) const;
    // The row's object on; every button grows from 0 to 1 in 0.2 s.
    void Show();
    void Hide();
    bool Shown() const;

private:
    std::array<std::shared_ptr<engine::tween::Tween>, 3> pops_;
};
