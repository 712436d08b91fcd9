/*
 * Turns scripted lists of fingers into the touch list that Input reads. Each Step drops the
 * fingers that ended, takes one queued frame and compares it with the current touches by finger id
 * to choose the phases. Finger 1 at (0,0), then at (5,0), then absent gives Began, Moved by (5,0),
 * and Ended at (5,0); the Step after that removes it.
 */
#include "engine/input/TouchInjector.h"

#include <algorithm>
#include <utility>

#include "engine/core/Player.h"
#include "engine/input/Input.h"

namespace engine {

TouchInjector::TouchInjector() {
    Input::Touches().clear();
    if (Player* p = Player::Current()) hook_ = p->AddInputHook([this] { Step(); });
}

TouchInjector::~TouchInjector() {
    if (Player* p = Player::Current(); p && hook_) p->RemoveInputHook(hook_);
    Input::Touches().clear();
}

void TouchInjector::Frame(std::vector<Finger> fingers) { queue_.push_back({false, std::move(fingers)}); }

void TouchInjector::Hold() { queue_.push_back({true, {}}); }

void TouchInjector::Step() {
    std::vector<Touch>& touches = Input::Touches();
    // Fingers that ended last frame are gone now.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  touches.end());
    // A hold and an empty queue act alike, but just the hold uses up an entry. Phases and deltas
    // must be rewritten, or last frame's Began or Moved would repeat.
    if (queue_.empty() || queue_.front().hold) {
        if (!queue_.empty()) queue_.pop_front();
        for (Touch& t : touches) {
            t.deltaPosition = {};
            t.phase = TouchPhase::Stationary;
        }
        return;
    }
    // Taken out before pop_front destroys the entry that owns the list.
    const std::vector<Finger> fingers = std::move(queue_.front().fingers);
    queue_.pop_front();
    std::vector<Touch> next;
    next.reserve(fingers.size() + touches.size());
    for (const Finger& f : fingers) {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == f.fingerId; });
        if (it == touches.end()) {
            next.push_back({f.fingerId, f.position, {}, TouchPhase::Began});
            continue;
        }
        const Vector2 delta = f.position - it->position;
        const bool still = delta.x == 0 && delta.y == 0;
        next.push_back({f.fingerId, f.position, delta, still ? TouchPhase::Stationary : TouchPhase::Moved});
    }
    // Missing fingers follow the listed ones, at their last known position with no movement.
    for (const Touch& t : touches) {
        const bool kept = std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.fingerId == t.fingerId; });
        if (!kept) next.push_back({t.fingerId, t.position, {}, TouchPhase::Ended});
    }
    touches = std::move(next);
}

}  // namespace engine
