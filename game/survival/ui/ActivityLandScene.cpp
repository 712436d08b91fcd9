#include "game/survival/ui/ActivityLandScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavSurface.h"
#include "game/exposure/ExposureManager.h"
#include "game/guide/OperationsLands.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/HomelandSceneViews.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/survival/ElementManager.h"
#include "game/survival/MapEntity.h"
#include "game/survival/MapManager.h"
#include "game/survival/SummonedManager.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/SurvivalScene.h"

namespace {

// The map of a scene without an open activity land: nothing on it but its walkable surface.
MapEntity* EmptyMap() {
    auto* go = engine::GameObject::Create("Map");
    auto* map = go->AddComponent<MapEntity>();
    map->surface = go->AddComponent<engine::NavSurface>();
    return map;
}

}  // namespace

ActivityGame* ActivityLandScene::Create() {
    std::shared_ptr<OperationsLands::LandData> open;
    const int32_t island = OperationsLands::TryGetCurrent(open) ? OperationsLands::FirstIslandId(*open) : 0;
    MapEntity* map = island != 0 ? SurvivalScene::BuildMap(island) : EmptyMap();
    if (!map) return nullptr;
    if (!engine::Joystick::TryFind("Movement"))
        engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>()->joystickName = "Movement";
    CharacterPlayer* player = SurvivalScene::CreatePlayer();
    auto* root = engine::GameObject::Create("ActivityScene");
    root->SetTag("SceneLifecycle");
    auto* game = root->AddComponent<ActivityGame>();
    game->mapEntity = map;
    game->mapCreator = root->AddComponent<MapCreator>();
    game->mapCreator->map = map;
    game->mapManager = root->AddComponent<MapManager>();
    game->envManager = root->AddComponent<EnvironmentManager>();
    game->eleManager = root->AddComponent<ElementManager>();
    game->roleManager = AddRoleManager(*root, player);
    game->summonedManager = root->AddComponent<SummonedManager>();
    game->exposureManager = root->AddComponent<ExposureManager>();
    game->interactBubbleManager = root->AddComponent<InteractBubbleManager>();
    game->targetIndicatorController = root->AddComponent<TargetIndicatorController>();
    game->gameCanvas = AddHomeScreen(*root);  // the island's rank badge and progress bar are on it
    if (!game->gameCanvas) game->gameCanvas = root->AddComponent<CoreGameCanvas>();
    return game;
}

ActivityGame* ActivityLandScene::Enter(ActivityGame* game) {
    if (!game) game = Create();
    if (game && !game->Live()) game->Enter();
    return game;
}

void ActivityLandScene::Leave(ActivityGame* game) {
    if (game && game->Live()) game->Exit();
}
