#pragma once
// The playing scene of a land: land type to scene name, through the scene loader.
#include <cstdint>
#include <map>
#include <string>

#include "engine/tasks/Task.h"

class LandSceneSwitcher {
public:
    static constexpr const char* kFallbackScene = "CoreScene_Adventure";
    static constexpr const char* kEmptyScene = "EmptyScene";

    static const std::map<int32_t, std::string>& GetSceneByLandType();
    // The scene of the current land (GameData's land pool).
    static engine::Task<void> EnterLandScene();
    static engine::Task<void> EnterLandScene(int32_t landType);
    static engine::Task<void> EnterEmptyScene();
    static engine::Task<void> EnterScene(std::string sceneName);
    // The scene EnterLandScene() would load now.
    static std::string CurrentLandSceneName();
    static std::string SceneNameOf(int32_t landType);
};

class MiniGameScenes {
public:
    static std::string GetSceneName(int32_t gameType) { return "MiniGameScene_" + std::to_string(gameType); }
};
