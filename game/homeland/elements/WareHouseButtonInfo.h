#pragma once
// A warehouse's three buttons (0 upgrade, 1 slots, 2 speed-up), shown while the player is at it.
// Least form: the buttons' objects, their actions and a pop-in on show.
#include <array>
#include <functional>

#include "engine/core/GameObject.h"

class WareHouseButtonInfo : public engine::Behaviour {
public:
    enum Index { kUpgrade = 0, kSlots = 1, kSpeedUp = 2 };
    static constexpr float kPopSeconds = 0.2f;
    std::array<engine::GameObject*, 3> buttons{};

    void SetActions(std::function<void()> upgrade, std::function<void()> slots, std::function<void()> speedUp);
    // The upgrade button unless under construction; the speed-up button while under construction
    // above level 0.
    void RefreshButtons(bool underConstruction, int32_t level);
    // The buttons pop in over 0.2 s.
    void Show();
    void Hide();
    bool Shown() const;
    // A tap on button `index`.
    void Click(int index);

private:
    std::array<std::function<void()>, 3> actions_;
};
