#pragma once
// Components the art tools place in scenes: the map export (placed models of a hand-built map
// into a JSON file), a character's movement-state switch, an empty tile marker and a list of
// skinned meshes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/kit/MoveState.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

struct ModelIdMap {
    std::string artName;  // a part of the placed object's name
    std::string modelId;
};

struct ItemIdMap {
    std::string artName;
    int32_t itemId = 0;
};

struct MapExportParam {
    std::vector<ModelIdMap> modelIdMapList;
    std::vector<ItemIdMap> itemIdMapList;
};

struct MapExportItem {
    std::string modelId;
    int32_t rotationY = 0;
    float position[3] = {0, 0, 0};
    int32_t itemId = 0;
};

class MapExport : public engine::Behaviour {
public:
    std::shared_ptr<MapExportParam> mapExportParam;
    std::vector<engine::Ref<engine::Transform>> findRoots;
    std::string exportPath = "Assets/ArtResource/Utils/Map/MapExport.txt";

    // The records of the roots' direct children; children without a model mapping are logged and
    // skipped. Empty without settings.
    std::vector<MapExportItem> Collect() const;
    // Collect, then the records as one compact JSON array, replacing the file at exportPath.
    void Export() const;
    static std::string ToJson(const std::vector<MapExportItem>& items);
};

class MoveStateSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    MoveState moveState = MoveState::Move;
    const int32_t moveStateParameter;

    MoveStateSwitch();
    void Awake() override;
    void SetMoveState(MoveState state);
};

// Marks a tile in the map scenes; no fields, no behaviour.
class TileDraw : public engine::Behaviour {};
