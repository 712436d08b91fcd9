#pragma once
// The map's authored data: the highest element id per element type and group id per group type.
// The running game reads neither; they travel with the map asset.
#include <cstdint>

#include "game/kit/EngineSerializedDictionary.h"

class EleMaxIdDict : public EngineSerializedDictionary<int32_t, int32_t> {};    // ElementType -> id
class GroupMaxIdDict : public EngineSerializedDictionary<int32_t, int32_t> {};  // GroupType -> id
// A tile's edge walls by side (TileDirection value -> wall object), authored on the tile.
class TileEntityWallDict : public EngineSerializedDictionary<int32_t, int32_t> {};

struct MapEntityData {
    EleMaxIdDict eleMaxIdDict;
    GroupMaxIdDict groupMaxIdDict;
};
