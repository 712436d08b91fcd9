/*
 * Turns a land type into a scene name and hands that name to SceneLoader. Each Enter function ends
 * in EnterScene, and both name lookups return a name even when nothing matches, so a load is
 * attempted in every case.
 */
#include "game/app/LandSceneSwitcher.h"

#include "game/app/SceneLoader.h"
#include "game/app/GameData.h"
#include "model/UserData.h"

const std::map<int32_t, std::string>& LandSceneSwitcher::GetSceneByLandType() {
    static const std::map<int32_t, std::string> table = {
        {1, "CoreScene_Adventure"}, {2, "CoreScene_Homeland"}, {3, "CoreScene_Activity"}};
    return table;
}

std::string LandSceneSwitcher::SceneNameOf(int32_t landType) {
    const auto& table = GetSceneByLandType();
    auto it = table.find(landType);
    return it != table.end() ? it->second : kFallbackScene;
}

std::string LandSceneSwitcher::CurrentLandSceneName() {
    const auto& pool = GameData::User().landPool;
    if (!pool) return kFallbackScene;
    const int32_t current = pool->currentLandType;
    // The current type counts only when some entry of the pool has it: with type 2 current and no
    // entry of type 2, the result is the fallback and not "CoreScene_Homeland".
    for (const auto& [id, meta] : pool->metaMap)
        if (meta && meta->landType == current) return SceneNameOf(current);
    return kFallbackScene;
}

engine::Task<void> LandSceneSwitcher::EnterLandScene() { co_await EnterScene(CurrentLandSceneName()); }

engine::Task<void> LandSceneSwitcher::EnterLandScene(int32_t landType) { co_await EnterScene(SceneNameOf(landType)); }

engine::Task<void> LandSceneSwitcher::EnterEmptyScene() { co_await EnterScene(kEmptyScene); }

engine::Task<void> LandSceneSwitcher::EnterScene(std::string sceneName) { co_await SceneLoader::LoadScene(std::move(sceneName)); }
