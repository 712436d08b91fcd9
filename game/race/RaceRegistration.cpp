/*
 * Adds one scene hook that, when run, points the race result's two scene changes at
 * MiniGameSceneHooks.
 */
#include "game/race/RaceRegistration.h"

#include "game/app/MiniGameSceneHooks.h"
#include "game/race/RuzadAzurUrazade.h"

void RegisterRace() {
    MiniGameSceneHooks::Add([] {
        RuzadAzurUrazade::EnterScene = &MiniGameSceneHooks::EnterScene;
        RuzadAzurUrazade::EnterLandScene = &MiniGameSceneHooks::EnterLandScene;
    });
}
