/*
 * Starts scene changes as detached tasks and reports each outcome as a string. The entry points
 * build the task and pass it to Run, and Watch awaits it and calls the callback or logs the error.
 * Add collects installers that Install later runs, so an installer added after Install does not
 * run unless Install is called again.
 */
#include "game/app/MiniGameSceneHooks.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/SceneLoader.h"
#include <vector>

namespace {

using Done = MiniGameSceneHooks::Done;

// The parameters are taken by value so that the coroutine owns them: the task is detached and can
// outlast its caller.
engine::Task<void> Watch(engine::Task<void> change, std::string scene, Done done) {
    std::string error;
    try {
        co_await change;
    } catch (const std::exception& e) {
        error = e.what();
        // An empty string means success to the callback, so an exception without a message must
        // still be given some text.
        if (error.empty()) error = "failed";
    } catch (...) {
        error = "failed";
    }
    if (done) {
        done(error);
    } else if (!error.empty()) {
        engine::Log::Error("scene change to " + scene + " failed: " + error);
    }
}

// Awaits `change`, the change to `scene`, and tells `done` its outcome.
void Run(engine::Task<void> change, std::string scene, Done done) {
    Watch(std::move(change), std::move(scene), std::move(done)).Forget();
}

// A function-local list exists from its first use, so Add works even during static initialisation.
std::vector<std::function<void()>>& Installers() {
    static std::vector<std::function<void()>> installers;
    return installers;
}

}  // namespace

void MiniGameSceneHooks::EnterScene(const std::string& scene, Done done) {
    Run(LandSceneSwitcher::EnterScene(scene), scene, std::move(done));
}

void MiniGameSceneHooks::EnterLandScene(Done done) {
    std::string scene = LandSceneSwitcher::CurrentLandSceneName();  // for the log; the switcher picks the same
    Run(LandSceneSwitcher::EnterLandScene(), std::move(scene), std::move(done));
}

// The play button loads the mini-game's scene directly.
void MiniGameSceneHooks::LoadScene(const std::string& scene, Done done) {
    Run(SceneLoader::LoadScene(scene), scene, std::move(done));
}

void MiniGameSceneHooks::Add(std::function<void()> install) { Installers().push_back(std::move(install)); }

void MiniGameSceneHooks::Install() {
    for (const auto& install : Installers()) install();
}
