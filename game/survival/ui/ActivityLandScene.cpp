#include "game/survival/ui/ActivityLandScene.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/nav/NavSurface.h"
#include "game/guide/OperationsLands.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/HomelandSceneViews.h"
#include "game/survival/MapEntity.h"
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
    // The island's rank badge and progress bar are on the home screen.
    return SurvivalScene::CreateGame<ActivityGame>(*map, "ActivityScene", &AddHomeScreen);
}

ActivityGame* ActivityLandScene::Enter(ActivityGame* game) {
    if (!game) game = Create();
    if (game && !game->Live()) game->Enter();
    return game;
}

void ActivityLandScene::Leave(ActivityGame* game) {
    if (game && game->Live()) game->Exit();
}
