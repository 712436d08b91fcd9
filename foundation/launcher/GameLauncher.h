#pragma once
// The first scene's entry: runs FrameworkInit's start when created, then shows the splash page,
// hides the platform splash one frame later and hands over to the login.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

class FrameworkInit;

class GameLauncher : public engine::Behaviour {
public:
    engine::Ref<FrameworkInit> frameworkInit;

    void Awake() override;
    engine::Task<void> DoInit();
    // The platform splash goes at the end of the next frame, unless the launcher went with its world.
    static engine::Task<void> HideSplash(engine::Ref<GameLauncher> launcher);

    // True once DoInit has handed over to the login.
    static inline bool launched = false;
};
