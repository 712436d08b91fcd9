#pragma once
// The per-frame pointer and key state, as the frame's input step leaves it. Written only by the
// input step (InputDriver); read anywhere on the main thread.
//
// The primary pointer is the left mouse button or the first touch (touches count as left).
// "Down" and "Up" hold for the one frame in which the change was applied.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class PointerButton : int8_t { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
    // Held, went down this frame, went up this frame (button 0 = left/touch, 1 = right, 2 = middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Wheel / two-finger scroll applied this frame.
    static Vector2 mouseScrollDelta();
    // Fingers on the screen: the recorded touches when there are any (TouchInjector), else the
    // primary pointer when it is a touch.
    static int32_t touchCount();
    // The recorded touch at `index` (0 .. touchCount() - 1); the primary pointer as finger 0 when
    // no touches are recorded; a default touch out of range.
    static Touch GetTouch(int32_t index);
    // How far the primary pointer moved this frame (a touch's delta position; zero on the frame
    // it went down).
    static Vector2 pointerDelta();
    // The back key (escape) went down this frame.
    static bool GetBackKeyDown();

    // Called after the state of a frame is applied, before any behaviour runs (the event system).
    static void SetFrameProcessor(std::function<void()> processor);
    // Back to nothing held (tests, a new world).
    static void Reset();

private:
    friend class InputDriver;
    friend class TouchInjector;
    static std::vector<Touch>& Touches();
    struct State {
        bool held[3] = {false, false, false};
        bool down[3] = {false, false, false};
        bool up[3] = {false, false, false};
        Vector2 position;
        Vector2 delta;
        Vector2 scroll;
        bool back = false;
        bool touch = false;
    };
    static State& Current();
    static std::function<void()>& Processor();
};

// Feeds the input step of the running Player from a script of pointer actions (tests, replays).
// Each queued action is applied at the start of a later frame, one action per frame, in order,
// so a tap is a down in one frame and an up in the next. Make it after the Player and drop it
// before the Player goes.
class InputDriver {
public:
    InputDriver();
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // The primary pointer (or `button`) goes down at `p`.
    void Down(Vector2 p, PointerButton button = PointerButton::Left, bool touch = false);
    // The pointer moves to `p` (held or not).
    void MoveTo(Vector2 p);
    void Up(Vector2 p, PointerButton button = PointerButton::Left);
    void Scroll(Vector2 at, Vector2 delta);
    void Back();
    // A frame in which nothing changes (the pointer held still).
    void Idle();
    // Down at `from`, `steps` moves to `to` in equal steps (one frame each), no up.
    void DragSteps(Vector2 from, Vector2 to, int steps);
    // Actions still waiting.
    size_t Pending() const { return queue_.size(); }

private:
    enum class Kind { Down, Move, Up, Scroll, Back, Idle };
    struct Action {
        Kind kind;
        Vector2 p;
        Vector2 delta;
        PointerButton button;
        bool touch;
    };
    void Step();
    std::deque<Action> queue_;
    int hook_ = 0;
};

}  // namespace engine
