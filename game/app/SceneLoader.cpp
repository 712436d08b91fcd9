/*
 * Keeps the current scene's name, its lifecycle and a busy flag in one shared record that the load
 * coroutine updates. A load waits for the flag, holds it through a scope object, and records the
 * new name and lifecycle only after the scene's build has finished. Until then CurrentScene still
 * gives the previous name.
 */
#include "game/app/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Waits.h"
#include "game/app/ISceneBuild.h"

namespace {
struct State {
    std::string currentScene;
    ISceneLifecycle* currentLifecycle = nullptr;
    bool busy = false;
    uint64_t epoch = 0;
};
State& S() {
    static State state;
    return state;
}

// The engine's scene steps are synchronous; each one is awaited to the next frame.
engine::Task<void> Step() { co_await engine::NextFrame(); }

// The component of type T on the scene's first root tagged "SceneLifecycle", or null.
template <class T>
T* FindOnLifecycleRoot(const std::string& sceneName) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
    if (!scene) return nullptr;
    // The first tagged root decides: if it lacks the component the result is null, and later
    // tagged roots are not searched.
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (root && root->CompareTag(SceneLoader::kLifecycleTag)) return root->GetComponent<T>();
    return nullptr;
}

// Lowers the flag on a normal end and also when an exception leaves the load; otherwise each
// waiting load would wait forever.
struct BusyScope {
    ~BusyScope() { S().busy = false; }
};
}  // namespace

const std::string& SceneLoader::CurrentScene() { return S().currentScene; }
ISceneLifecycle* SceneLoader::CurrentLifecycle() { return S().currentLifecycle; }

void SceneLoader::ResetState() {
    State& s = S();
    s.currentScene.clear();
    s.currentLifecycle = nullptr;
    s.busy = false;
    ++s.epoch;
}

engine::Task<void> SceneLoader::LoadScene(std::string sceneName) {
    State& s = S();
    co_await engine::WaitUntil([&s] { return !s.busy; });
    s.busy = true;
    BusyScope busy;
    using engine::LoadSceneMode;
    using engine::SceneManager;
    const bool hadScene = !s.currentScene.empty() && SceneManager::GetSceneByName(s.currentScene);
    if (hadScene) {
        // Called while the old scene is still loaded, so its lifecycle can still reach the scene's
        // objects.
        if (s.currentLifecycle) s.currentLifecycle->OnLeave();
        SceneManager::LoadScene(kLoadingScene, LoadSceneMode::Additive);
        co_await Step();
        SceneManager::UnloadScene(s.currentScene);
        co_await Step();
    }
    // Looked up afresh after the unload: Additive only if the old scene is still found. On a first
    // load the name is empty and the mode is Single.
    const bool additive = SceneManager::GetSceneByName(s.currentScene) != nullptr && !s.currentScene.empty();
    SceneManager::LoadScene(sceneName, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    co_await Step();
    // The rest of the scene's build, before anything counts it as entered.
    if (ISceneBuild* build = FindOnLifecycleRoot<ISceneBuild>(sceneName)) co_await build->Build();
    // When the loading scene is itself the target, it must stay.
    if (SceneManager::GetSceneByName(kLoadingScene) && sceneName != kLoadingScene) {
        SceneManager::UnloadScene(kLoadingScene);
        co_await Step();
    }
    s.currentScene = sceneName;
    // Looked up after the build, so a lifecycle component added by Build is found. Without one the
    // scene still becomes current and only an error is logged.
    s.currentLifecycle = FindOnLifecycleRoot<ISceneLifecycle>(sceneName);
    if (s.currentLifecycle)
        s.currentLifecycle->OnEnter();
    else
        engine::Log::Error("Scene '" + sceneName + "' does not have a lifecycle component.");
}
