#pragma once
// On-screen joysticks found by name ("Movement"): a two-axis value, held state and a released
// event. Disable centres the knob and hides the stick; a disabled stick ignores the driver.
// Registration follows the component's enabled state. Looking up a missing name logs a warning.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class Joystick : public Behaviour {
public:
    std::string joystickName;

    void Awake() override;
    void OnDestroy() override;

    const Vector2& axis() const { return axis_; }
    bool held() const { return held_; }
    bool shown() const { return shown_; }
    bool enabledInput() const { return inputEnabled_; }
    // Raised when the finger leaves the stick.
    Event<> released;

    void Enable();
    void Disable();
    void Reset();

    // The test driver: a finger down at a knob offset (clamped to length 1), then up.
    void DriverPress(const Vector2& knob);
    void DriverRelease();

    // The registered stick of that name; null with a warning when none.
    static Joystick* Find(std::string_view name);
    // The same without the warning (for per-frame readers).
    static Joystick* TryFind(std::string_view name);
    static bool AddReleasedListener(std::string_view name, Delegate<void()> listener);
    static bool RemoveReleasedListener(std::string_view name, const Delegate<void()>& listener);

private:
    static std::vector<Joystick*>& Registry();
    Vector2 axis_;
    bool held_ = false;
    bool shown_ = true;
    bool inputEnabled_ = true;
};

}  // namespace engine
