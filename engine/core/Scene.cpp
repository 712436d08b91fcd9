/*
 * Maps scene names to recipes and turns a recipe into a loaded scene held by the Runtime. A load
 * unloads the old scenes if asked, runs the recipe with the new scene marked as loading, then
 * activates the finished roots. Unloaded Scene objects move to a side list instead of being freed.
 * A Runtime scope spans each load and unload, so objects destroyed on the way stay allocated until
 * the outermost scope closes.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/base/Exceptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeInit.h"
#include "engine/core/SceneRegistry.h"

namespace engine {
namespace {

std::map<std::string, SceneManager::Recipe, std::less<>>& Recipes() {
    static std::map<std::string, SceneManager::Recipe, std::less<>> recipes;
    return recipes;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Recipe recipe) { Recipes()[std::move(name)] = std::move(recipe); }

void ClearSceneRecipes() { Recipes().clear(); }

bool SceneManager::IsRegistered(std::string_view name) { return Recipes().find(name) != Recipes().end(); }

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto found = Recipes().find(name);
    if (found == Recipes().end())
        throw KeyNotFoundException("Scene '" + std::string(name) + "' can't be loaded: no scene of that name is registered");
    // A copy, so the recipe being run survives if a startup callback or the recipe itself replaces
    // or clears the registration.
    Recipe recipe = found->second;
    RuntimeInit::RunBeforeFirstSceneLoad();
    Runtime& r = Runtime::Get();
    Runtime::Scope scope;
    if (mode == LoadSceneMode::Single) {
        // Takes the front scene until none is left, so a scene added while another unloads goes
        // too. The position is looked up again after UnloadObjects, in case that changed the list.
        while (!r.scenes.empty()) {
            Scene* old = r.scenes.front().get();
            if (r.active == old) r.active = nullptr;
            r.UnloadObjects(old);
            old->loaded_ = false;
            auto it = std::find_if(r.scenes.begin(), r.scenes.end(), [old](auto& s) { return s.get() == old; });
            if (it != r.scenes.end()) {
                r.unloadedScenes.push_back(std::move(*it));
                r.scenes.erase(it);
            }
        }
    }
    auto owned = std::make_unique<Scene>();
    Scene* scene = owned.get();
    scene->name_ = std::string(name);
    scene->loading_ = true;
    r.scenes.push_back(std::move(owned));
    if (mode == LoadSceneMode::Single || !r.active) r.active = scene;

    // Saved and restored so that a recipe which loads another scene gets its own scene back as the
    // building target afterwards.
    Scene* outer = r.building;
    r.building = scene;
    std::exception_ptr failure;
    try {
        recipe(*scene);
    } catch (...) {
        // Held back until the building state is restored and the roots made so far are activated.
        // The scene stays loaded even then, and the after-load callbacks are skipped but remain
        // armed.
        failure = std::current_exception();
    }
    r.building = outer;
    scene->loading_ = false;
    // Activation can add, move or destroy roots, so this walks a copy and skips those that died or
    // now belong to another scene.
    std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* root : roots)
        if (root->IsAlive() && root->GetScene() == scene) r.RefreshHierarchy(root);
    if (failure) std::rethrow_exception(failure);
    RuntimeInit::RunAfterFirstSceneLoad();
    return *scene;
}

void SceneManager::UnloadScene(std::string_view name) {
    Runtime& r = Runtime::Get();
    auto it = std::find_if(r.scenes.begin(), r.scenes.end(), [name](auto& s) { return s->Name() == name; });
    if (it == r.scenes.end())
        throw ArgumentException("Scene '" + std::string(name) + "' can't be unloaded: it is not loaded");
    if (r.scenes.size() == 1)
        throw InvalidOperationException("Scene '" + std::string(name) + "' is the last loaded scene and can't be unloaded");
    Scene* scene = it->get();
    Runtime::Scope scope;
    r.UnloadObjects(scene);
    scene->loaded_ = false;
    // The earlier iterator may be stale after UnloadObjects, so the scene is found again by
    // address.
    it = std::find_if(r.scenes.begin(), r.scenes.end(), [scene](auto& s) { return s.get() == scene; });
    if (it != r.scenes.end()) {
        r.unloadedScenes.push_back(std::move(*it));
        r.scenes.erase(it);
    }
    if (r.active == scene) r.active = r.scenes.empty() ? nullptr : r.scenes.front().get();
}

Scene& SceneManager::GetActiveScene() { return *Runtime::Get().CreationScene(); }

void SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == Runtime::Get().dontDestroyOnLoad.get())
        throw ArgumentException("Scene '" + scene.Name() + "' can't be made active: it is not a loaded scene");
    Runtime::Get().active = &scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Get().scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() { return int(Runtime::Get().scenes.size()); }

Scene& SceneManager::GetSceneAt(int index) {
    auto& scenes = Runtime::Get().scenes;
    if (index < 0 || size_t(index) >= scenes.size())
        throw ArgumentOutOfRangeException("Scene index " + std::to_string(index) + " is out of range");
    return *scenes[size_t(index)];
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    Runtime& r = Runtime::Get();
    // Created on first use and kept out of the scenes list, so Single loads, SceneCount and
    // lookups by name don't touch it.
    if (!r.dontDestroyOnLoad) {
        r.dontDestroyOnLoad = std::make_unique<Scene>();
        r.dontDestroyOnLoad->name_ = "DontDestroyOnLoad";
    }
    return *r.dontDestroyOnLoad;
}

}  // namespace engine
