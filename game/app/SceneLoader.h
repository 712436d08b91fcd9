#pragma once
// Changes the playing scene: the old scene's lifecycle is told it is left, "LoadingScene" shows
// meanwhile, the new scene's build (an `ISceneBuild` on its root object tagged "SceneLifecycle",
// when there is one) is awaited, and only then is the scene current and its lifecycle (a
// component on that root) told it is entered. Each engine step finishes on a later frame.
// Overlapping loads run one after the other. Main thread only.
#include <string>

#include "engine/tasks/Task.h"
#include "game/app/ISceneLifecycle.h"

class SceneLoader {
public:
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kLifecycleTag = "SceneLifecycle";

    static engine::Task<void> LoadScene(std::string sceneName);
    // The scene loaded last ("" before the first load) and its lifecycle.
    static const std::string& CurrentScene();
    static ISceneLifecycle* CurrentLifecycle();
    // Forgets the scene loaded last (a new world, e.g. tests).
    static void ResetState();
};
