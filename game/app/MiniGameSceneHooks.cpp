#include "game/app/MiniGameSceneHooks.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/SceneLoader.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/race/RuzadAzurUrazade.h"

namespace {

using Done = MiniGameSceneHooks::Done;

engine::Task<void> Watch(engine::Task<void> change, std::string scene, Done done) {
    std::string error;
    try {
        co_await change;
    } catch (const std::exception& e) {
        error = e.what();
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

void EnterScene(const std::string& scene, Done done) {
    Run(LandSceneSwitcher::EnterScene(scene), scene, std::move(done));
}

void EnterLandScene(Done done) {
    std::string scene = LandSceneSwitcher::CurrentLandSceneName();  // for the log; the switcher picks the same
    Run(LandSceneSwitcher::EnterLandScene(), std::move(scene), std::move(done));
}

}  // namespace

void MiniGameSceneHooks::Install() {
    HarvestSettlementDialog::EnterScene = &EnterScene;
    HarvestSettlementDialog::EnterLandScene = &EnterLandScene;
    RuzadAzurUrazade::EnterScene = &EnterScene;
    RuzadAzurUrazade::EnterLandScene = &EnterLandScene;
    // The play button loads the mini-game's scene directly.
    GamePlayDialog::LoadScene = [](const std::string& scene, Done done) {
        Run(SceneLoader::LoadScene(scene), scene, std::move(done));
    };
}
