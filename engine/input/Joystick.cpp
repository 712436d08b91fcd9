/*
 * Tracks live joysticks in a shared list, filled by Awake and emptied by OnDestroy, through which
 * the static functions find a stick by name. The driver calls set the axis and held state, and a
 * release notifies listeners.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

std::vector<Joystick*>& Joystick::Registry() {
    static std::vector<Joystick*> sticks;
    return sticks;
}

void Joystick::Awake() { Registry().push_back(this); }

// The list holds plain pointers, so a destroyed stick must leave it or lookups would follow a
// dangling one.
void Joystick::OnDestroy() { std::erase(Registry(), this); }

void Joystick::Enable() {
    Reset();
    shown_ = true;
    inputEnabled_ = true;
}

void Joystick::Disable() {
    Reset();
    shown_ = false;
    inputEnabled_ = false;
}

void Joystick::Reset() {
    axis_ = Vector2{0, 0};
    held_ = false;
}

void Joystick::DriverPress(const Vector2& knob) {
    if (!inputEnabled_) return;
    Vector2 k = knob;
    // NaN or infinity would survive the length clamp, so such a knob counts as centred.
    if (!std::isfinite(k.x) || !std::isfinite(k.y)) k = Vector2{0, 0};
    const float m = k.magnitude();
    // Keeps the direction: (3,4) has length 5 and becomes (0.6,0.8).
    if (m > 1.0f) k = Vector2{k.x / m, k.y / m};
    axis_ = k;
    held_ = true;
}

// Resets before raising the event, so listeners see a centred, unheld stick. After Disable or
// Reset, held_ is already false and no event follows.
void Joystick::DriverRelease() {
    if (!held_) return;
    Reset();
    released.Invoke();
}

// With duplicate names the stick registered first wins.
Joystick* Joystick::TryFind(std::string_view name) {
    for (Joystick* j : Registry())
        if (j->joystickName == name) return j;
    return nullptr;
}

Joystick* Joystick::Find(std::string_view name) {
    if (Joystick* j = TryFind(name)) return j;
    Log::Warning("joystick: no joystick named \"" + std::string(name) + "\"");
    return nullptr;
}

bool Joystick::AddReleasedListener(std::string_view name, Delegate<void()> listener) {
    Joystick* j = Find(name);
    if (!j) return false;
    j->released.Add(std::move(listener));
    return true;
}

bool Joystick::RemoveReleasedListener(std::string_view name, const Delegate<void()>& listener) {
    Joystick* j = Find(name);
    if (!j) return false;
    return j->released.Remove(listener);
}

}  // namespace engine
