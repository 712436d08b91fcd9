/*
 * Keeps one shared pointer state and replays queued actions into it, one per frame. InputDriver
 * hooks Step into the current Player; Step clears the one-frame flags, applies the next action,
 * derives the movement and then calls the frame processor. The touch list is separate state: while
 * it has entries, touchCount and GetTouch answer from it and ignore the primary pointer.
 */
#include "engine/input/Input.h"

#include "engine/core/Player.h"

namespace engine {

// Built on first use, so callers don't depend on the initialization order of globals.
Input::State& Input::Current() {
    static State state;
    return state;
}

std::function<void()>& Input::Processor() {
    static std::function<void()> processor;
    return processor;
}

// The range check guards the three-element arrays: button -1 or 3 reads as false.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && Current().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && Current().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && Current().up[b]; }
Vector2 Input::mousePosition() { return Current().position; }
Vector2 Input::mouseScrollDelta() { return Current().scroll; }
Vector2 Input::pointerDelta() { return Current().delta; }
std::vector<Touch>& Input::Touches() {
    static std::vector<Touch> touches;
    return touches;
}

int32_t Input::touchCount() {
    if (const auto& touches = Touches(); !touches.empty()) return static_cast<int32_t>(touches.size());
    const State& s = Current();
    // The lift frame still counts as one touch, so a reader can see the Ended phase; the next Step
    // clears up[0] and the count drops to 0.
    return s.touch && (s.held[0] || s.up[0]) ? 1 : 0;
}

Touch Input::GetTouch(int32_t index) {
    const auto& touches = Touches();
    if (!touches.empty()) return index >= 0 && static_cast<size_t>(index) < touches.size() ? touches[index] : Touch{};
    if (index != 0 || touchCount() == 0) return Touch{};
    const State& s = Current();
    // A press or release outranks movement, so a finger that lifts at a new position reports Ended
    // together with its delta.
    const TouchPhase phase = s.down[0]  ? TouchPhase::Began
                             : s.up[0] ? TouchPhase::Ended
                             : (s.delta.x != 0 || s.delta.y != 0) ? TouchPhase::Moved
                                                                  : TouchPhase::Stationary;
    return {0, s.position, s.delta, phase};
}
bool Input::GetBackKeyDown() { return Current().back; }
void Input::SetFrameProcessor(std::function<void()> processor) { Processor() = std::move(processor); }
// Leaves the frame processor installed.
void Input::Reset() {
    Current() = State{};
    Touches().clear();
}

// Without a current Player hook_ stays 0 and queued actions just wait. The hook captures this, so
// the destructor has to remove it.
InputDriver::InputDriver() {
    Input::Reset();
    if (Player* p = Player::Current()) hook_ = p->AddInputHook([this] { Step(); });
}

InputDriver::~InputDriver() {
    if (Player* p = Player::Current(); p && hook_) p->RemoveInputHook(hook_);
    Input::Reset();
}

void InputDriver::Down(Vector2 p, PointerButton button, bool touch) { queue_.push_back({Kind::Down, p, {}, button, touch}); }
void InputDriver::MoveTo(Vector2 p) { queue_.push_back({Kind::Move, p, {}, PointerButton::Left, false}); }
void InputDriver::Up(Vector2 p, PointerButton button) { queue_.push_back({Kind::Up, p, {}, button, false}); }
void InputDriver::Scroll(Vector2 at, Vector2 delta) { queue_.push_back({Kind::Scroll, at, delta, PointerButton::Left, false}); }
void InputDriver::Back() { queue_.push_back({Kind::Back, {}, {}, PointerButton::Left, false}); }
void InputDriver::Idle() { queue_.push_back({Kind::Idle, {}, {}, PointerButton::Left, false}); }

// From (0,0) to (10,0) in 4 steps the moves go to x = 2.5, 5, 7.5 and 10, five frames with the
// press. A count below 1 becomes 1, which also avoids dividing by zero.
void InputDriver::DragSteps(Vector2 from, Vector2 to, int steps) {
    Down(from);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(from + (to - from) * t);
    }
}

void InputDriver::Step() {
    Input::State& s = Input::Current();
    // Just the one-frame values are cleared; held, position and touch carry over to later frames.
    for (int i = 0; i < 3; ++i) s.down[i] = s.up[i] = false;
    s.scroll = {};
    s.back = false;
    const Vector2 before = s.position;
    bool pressed = false;
    if (!queue_.empty()) {
        Action a = queue_.front();
        queue_.pop_front();
        const int b = static_cast<int>(a.button);
        switch (a.kind) {
            case Kind::Down:
                s.position = a.p;
                s.held[b] = true;
                s.down[b] = true;
                s.touch = a.touch;
                pressed = true;
                break;
            case Kind::Move: s.position = a.p; break;
            case Kind::Up:
                s.position = a.p;
                s.held[b] = false;
                s.up[b] = true;
                break;
            case Kind::Scroll:
                s.position = a.p;
                s.scroll = a.delta;
                break;
            case Kind::Back: s.back = true; break;
            case Kind::Idle: break;
        }
    }
    // A press may land far from the last position, and that jump must not look like a drag.
    // Otherwise going from (1,1) to (4,5) gives (3,4).
    s.delta = pressed ? Vector2{} : s.position - before;
    // Runs last so it sees the complete state, and also on frames with no queued action.
    if (auto& proc = Input::Processor()) proc();
}

}  // namespace engine
