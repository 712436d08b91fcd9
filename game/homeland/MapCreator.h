#pragma once
// Builds the map's entities from the land data (least form: registers the map, records Build).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/survivalworld/MapEntity.h"

class MapCreator : public engine::Behaviour {
public:
    MapEntity* map = nullptr;  // set on the scene
    virtual void Build(MapEntityStore* entities, LandDetail* land) {
        (void)land;
        if (entities && map) entities->MapEntity = map->GetGameObject();
        calls.push_back("Build");
    }
    std::vector<std::string> calls;
};
