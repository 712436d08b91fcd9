#pragma once
// Callbacks that run once before the first scene loads (the engine's load-time hook).
// SceneManager::LoadScene runs them on its first call; later registrations run at the next
// first load after Rearm. Main thread only.
#include <functional>
#include <string>

namespace engine {

class RuntimeInit {
public:
    // Adds a callback (run in registration order). A callback that throws is logged; the others
    // still run.
    static void Register(std::string name, std::function<void()> callback);
    // Runs the callbacks unless they ran already; called by SceneManager::LoadScene.
    static void RunBeforeFirstSceneLoad();
    static bool HasRun();
    // Lets the next scene load run the callbacks again (a new run in the same process, tests).
    static void Rearm();

    // Callbacks that run once after the first scene has loaded (its recipe done, its objects
    // awake), in registration order; SceneManager::LoadScene runs them. Rearm re-arms them too.
    static void RegisterAfterSceneLoad(std::string name, std::function<void()> callback);
    static void RunAfterFirstSceneLoad();
};

}  // namespace engine
