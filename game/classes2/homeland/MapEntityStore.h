#pragma once
// The registry of a scene's map entities (least form): the map and the element, group and tile
// entities by id, held through engine::Ref so a left scene's entities read as none.
#include <cstdint>
#include <map>

#include "engine/core/Ref.h"

class MapEntity;
class EleEntity;
class EleGroupEntity;
class TileEntity;

class MapEntityStore {
public:
    virtual ~MapEntityStore() = default;
    engine::Ref<MapEntity> Map;
    std::map<int32_t, engine::Ref<EleEntity>> Elements;
    std::map<int32_t, engine::Ref<EleGroupEntity>> Groups;
    std::map<int32_t, engine::Ref<TileEntity>> Tiles;
    void Clear() {
        Elements.clear();
        Groups.clear();
        Tiles.clear();
    }
};
