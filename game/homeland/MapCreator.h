#pragma once
// Builds a land's scene objects from templates: an island per region (named
// "{template}_{region}"), the tiles on their islands, the element views on their tiles' islands
// and a group view per configured group (template by group type). Tile and element templates are
// found by name (the configured model id); missing templates skip their object. Every created
// object is filed in the map entity's lists; the managers initialise them afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "game/survival/MapEntity.h"

class MapEntityStore;
class LandDetail;
class IslandEntity;
class TileEntity;
class EleEntity;
class ElementGroupEntity;

struct MapAssetData {
    struct GroupTemplate {
        int32_t groupType = 0;
        engine::Template pre;
    };
    engine::Template islandEntityPre;
    std::vector<engine::Template> tileEntityPres;
    std::vector<engine::Template> eleEntityPres;
    std::vector<GroupTemplate> eleGroupEntityPres;
};

// The objects of one build, by id.
struct MapBuildResult {
    std::vector<std::pair<int32_t, IslandEntity*>> islands;
    std::vector<std::pair<int32_t, TileEntity*>> tiles;
    std::vector<std::pair<int32_t, EleEntity*>> elements;
    std::vector<std::pair<int32_t, ElementGroupEntity*>> groups;
};

class MapCreator : public engine::Behaviour {
public:
    MapEntity* map = nullptr;  // set on the scene
    MapAssetData assetData;

    // A configured world position scaled per component (a missing or short array: the origin).
    static engine::Vector3 WorldPosition(const std::vector<float>& worldPos, float scale);
    static engine::Quaternion WorldRotation(int32_t worldRotate);

    virtual void Build(MapEntityStore* entities, LandDetail* land);
    // The same build, waiting for the next frame after each `perFrame` objects (islands, tiles,
    // elements with their groups); in one call when `perFrame` <= 0. `land` outlives it.
    engine::Task<void> BuildOverFrames(MapEntityStore* entities, LandDetail* land, int perFrame);
    // Destroys the objects of the last build and takes them off the map's lists.
    void Clear();
    const MapBuildResult& LastBuild() const { return last_; }

private:
    MapBuildResult last_;
};
