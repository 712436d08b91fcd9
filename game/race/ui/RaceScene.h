#pragma once
// The race scene "MiniGameScene_1": its root "TurboGame" (tagged "SceneLifecycle") carries the
// race manager, and the race's screen: the main dialog with the rank bar, the countdown, the
// exit confirmation and the two result panels.
#include "engine/core/GameObject.h"

class RuzadAzurUrazade;

class RaceScene {
public:
    static constexpr const char* kRootName = "TurboGame";
    // Registers the scene's recipe and the race's templates (once at start-up; again replaces).
    static void Register();
    // Builds the scene's objects into the current scene (what the recipe does).
    static RuzadAzurUrazade* Build();
};
