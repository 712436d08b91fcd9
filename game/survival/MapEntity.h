#pragma once
// The map's root view entity: the authored lists of tiles, elements and groups, and the walkable
// surface baked from the map's colliders.
#include <vector>

#include "engine/core/GameObject.h"

class TileEntity;
class IslandEntity;
class EleEntity;
class ElementGroupEntity;
namespace engine {
class NavSurface;
}

class MapEntity : public engine::Behaviour {
public:
    std::vector<IslandEntity*> islandEntities;
    std::vector<TileEntity*> tileEntities;
    std::vector<EleEntity*> eleEntities;
    std::vector<ElementGroupEntity*> eleGroupEntities;
    engine::NavSurface* surface = nullptr;
};
