#pragma once
// Feeds recorded fingers to Input::GetTouch from a script of frames (tests, headless runs). Each
// queued frame lists the fingers on the screen, by id and position; it is applied at the start of
// a later frame of the running Player, one per frame, in order. A finger new in a frame began, a
// known one moved (or stayed), one missing ended. With the queue empty the fingers stay still.
// Make it after the Player and drop it before the Player goes; without a Player, Step applies
// the next frame by hand.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class TouchInjector {
public:
    struct Finger {
        int32_t fingerId = 0;
        Vector2 position;
    };

    TouchInjector();
    ~TouchInjector();
    TouchInjector(const TouchInjector&) = delete;
    TouchInjector& operator=(const TouchInjector&) = delete;

    // A frame with exactly these fingers down (an empty list lifts them all).
    void Frame(std::vector<Finger> fingers);
    // A frame in which nothing moves.
    void Hold();
    size_t Pending() const { return queue_.size(); }
    void Step();

private:
    struct Queued {
        bool hold = false;
        std::vector<Finger> fingers;
    };
    std::deque<Queued> queue_;
    int hook_ = 0;
};

}  // namespace engine
