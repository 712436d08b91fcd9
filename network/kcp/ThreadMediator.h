#pragma once
// Hands callbacks from any thread to the engine's main thread, where they run once per frame in
// the order they were handed over.
#include <functional>

#include "engine/core/GameObject.h"

class ThreadMediator : public engine::Behaviour {
public:
    using CallBackFunc = std::function<void()>;

    // Creates the "KcpThreadMediator" object, surviving scene loads, with this component. Called
    // once at start-up, after the frame loop exists; a second call while one is alive does nothing.
    static void Setup();
    // Any thread: appends `func` to the queue.
    static void Execute(CallBackFunc func);
    // Main thread: runs the waiting callbacks, including those handed over meanwhile, until the
    // queue is empty. A callback that throws is logged and ends this drain; the rest wait for the
    // next one. Returns the number of callbacks run.
    static int RunPending();

    void Update() override;
};
