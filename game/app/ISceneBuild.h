#pragma once
// A scene built over frames: a component on the scene's lifecycle root (tagged "SceneLifecycle")
// whose Build the scene loader awaits after the scene's first objects are made and before the
// scene counts as entered (its lifecycle's OnEnter, the loader's current scene).
#include "engine/tasks/Task.h"

class ISceneBuild {
public:
    virtual ~ISceneBuild() = default;
    virtual engine::Task<void> Build() = 0;
};
