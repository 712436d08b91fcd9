/*
 * Routes two land pushes to static handlers of LandRegistry, then registers the homeland's
 * condition kinds with their own function.
 */
#include "game/homeland/HomelandRegistration.h"

#include "game/app/PushRouter.h"
#include "game/homeland/HomelandConditions.h"
#include "game/homeland/LandRegistry.h"

void RegisterHomeland() {
    PushRouter::Add("game.land.config", &LandRegistry::OnLandConfig);
    PushRouter::Add("game.query.land.crop", &LandRegistry::OnQueryLandCrop);
    RegisterHomelandConditions();
}
