#pragma once
// The frame loop. One Player drives the world at a time; its constructor starts a fresh world
// (empty "Untitled" scene, engine time reset) and its destructor destroys every object.
//
// Tick(dt):
//   clock step, Time::BeginFrame, input hooks, native messages from the platform side,
//   pending Starts, fixed steps (accumulated scaled time, at most MaxFixedStepsPerFrame; time
//   beyond the cap is dropped so a long stall does not snowball), pending Starts,
//   Update + tasks(Update), LateUpdate + tasks(LateUpdate), rendering (the render hook),
//   tasks(EndOfFrame),
//   deferred destruction.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class Player {
public:
    static constexpr int kDefaultMaxFixedStepsPerFrame = 8;

    // A null clock keeps the current one (real by default).
    explicit Player(std::shared_ptr<IClock> clock = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The running player, or nullptr.
    static Player* Current();

    void Tick(float dt);
    bool InFrame() const { return inFrame_; }

    // Called at the start of each frame, in the order added.
    int AddInputHook(std::function<void()> hook);
    void RemoveInputHook(int id);

    // Runs after each fixed step's FixedUpdate calls and tasks (the physics step); one at a time.
    static void SetFixedStepHook(void (*hook)(float fixedDelta));
    // Runs once a frame after LateUpdate and its tasks, before the end-of-frame tasks (the cameras
    // render); one at a time.
    static void SetRenderHook(void (*hook)());

    int MaxFixedStepsPerFrame() const { return maxFixedSteps_; }
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps < 1 ? 1 : steps; }

    // Application events, sent to every enabled behaviour on an active object.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool ApplicationPaused() const { return paused_; }
    bool ApplicationFocused() const { return focused_; }
    // Sends OnApplicationQuit (once) and marks the player as quitting.
    void Quit();
    bool QuitRequested() const { return quit_; }

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> inputHooks_;
    int nextHookId_ = 1;
    double fixedAccumulator_ = 0;
    int maxFixedSteps_ = kDefaultMaxFixedStepsPerFrame;
    bool inFrame_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quit_ = false;
};

}  // namespace engine
