#pragma once
// Scenes: named recipes that build a set of root objects. Loading runs at once: with Single
// every loaded scene is destroyed first (objects marked DontDestroyOnLoad live in a scene of
// their own and survive); the new scene's objects are built with their lifecycle held back and
// get Awake/OnEnable, root by root in order, once the recipe has finished. Start follows before
// the first frame they take part in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    // Roots in sibling order (a copy: destroying while iterating is safe).
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    int RootCount() const { return int(roots_.size()); }

private:
    friend struct Runtime;
    friend class SceneManager;
    friend class Transform;
    std::string name_;
    bool loaded_ = true;
    bool loading_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Recipe = std::function<void(Scene&)>;

    // Registers (or replaces) the recipe for `name`. Objects the recipe creates without a parent
    // become roots of the scene being loaded.
    static void RegisterScene(std::string name, Recipe recipe);
    static bool IsRegistered(std::string_view name);

    // Throws KeyNotFoundException naming an unregistered scene (nothing is unloaded then).
    // Single makes the new scene the active one; Additive keeps the active scene.
    static Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects. Throws ArgumentException if no scene of that name is loaded
    // and InvalidOperationException for the last loaded scene.
    static void UnloadScene(std::string_view name);

    // New objects without a parent go here. At start an empty scene named "Untitled".
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    // First loaded scene of that name, or nullptr.
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order (not counting the DontDestroyOnLoad scene).
    static int SceneCount();
    static Scene& GetSceneAt(int index);
    // The scene holding the objects marked DontDestroyOnLoad (named "DontDestroyOnLoad").
    static Scene& DontDestroyOnLoadScene();
};

}  // namespace engine
