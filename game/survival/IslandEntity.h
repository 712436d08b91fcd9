#pragma once
// One island of the map (a region): the transforms its tiles and its elements hang under.
#include <cstdint>

#include "engine/core/GameObject.h"

class IslandEntity : public engine::Behaviour {
public:
    int32_t id = 0;
    engine::Transform* rootTile = nullptr;     // the island's own transform when unset
    engine::Transform* rootElement = nullptr;  // the island's own transform when unset
    engine::Transform* TileRoot() const { return rootTile ? rootTile : GetTransform(); }
    engine::Transform* ElementRoot() const { return rootElement ? rootElement : GetTransform(); }
};
