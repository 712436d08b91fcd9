#pragma once
// The adventure land's scene objects, built from the player's current land of type 1: its
// configuration gives the tiles, the elements with their groups and the places (in the land's
// units, scaled to the world); the scene description "CoreScene_Adventure" gives what the land
// does not: each element's view kind ("plot", "node_broken", "node_drop", "warehouse", else a
// plain element), the tiles' turns, the ground and bridge boxes, the field groups, the plots'
// operations and the player's start (the player's own element of the land gets no element view).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/survival/ui/CropEntity.h"

class AdventureGame;
class CharacterPlayer;
class CoreGameCanvas;
class EleEntity;
class MapEntity;

namespace engine {
class GameObject;
}

class SurvivalScene {
public:
    static constexpr const char* kSceneName = "CoreScene_Adventure";
    static constexpr const char* kDescription = "CoreScene_Adventure";
    // Tiles with ground and edge walls, the element views and the groups under a "Map" object
    // with a walkable surface. Nullptr (logged) when the land's configuration or the description
    // is missing.
    static MapEntity* BuildMap(int32_t landId);
    // What a map is built from, in world units: the tiles (each with four edge walls), the
    // element views with their groups, the ground and bridge boxes, the groups that are crop
    // fields and the operations their plots take.
    struct Layout {
        struct Tile {
            int32_t id = 0;
            engine::Vector3 pos;
            float yaw = 0;
        };
        struct Element {
            int32_t id = 0;
            int32_t group = 0;  // 0: none
            std::string kind;   // as AddElementView takes it
            engine::Vector3 pos;
        };
        struct Box {
            std::string name;
            engine::Vector3 pos, size;
        };
        std::vector<Tile> tiles;
        std::vector<Element> elements;
        std::vector<Box> ground;
        std::vector<int32_t> fieldGroups;
        std::vector<FarmOperateType> plotOperations;
    };
    // The objects of `layout` under a "Map" object with a walkable surface, in its order.
    static MapEntity* BuildMap(const Layout& layout);
    // The view of one element of `kind` on its object ("plot": a crop plot taking
    // `plotOperations`; "node_broken", "node_drop": a resource node of that look; "warehouse";
    // else a plain element); its id is left to the caller.
    static EleEntity* AddElementView(engine::GameObject& go, const std::string& kind,
                                     const std::vector<FarmOperateType>& plotOperations);
    // The player rig (controller, motor, animated model, tool hand, detector) at the
    // description's start, active, with its walking and work attributes.
    static CharacterPlayer* CreatePlayer();
    // The land's map, the player, the "Movement" joystick when none is there, and the scene root
    // "SurvivalScene" with the adventure game and its managers; the game is not entered yet.
    static AdventureGame* Create();
    // Over `map`: the player, the "Movement" joystick when none is there, and the scene root
    // `rootName` (tagged "SceneLifecycle") with a `Game` and its managers; not entered yet. The
    // game's screen is what `screen` makes under the root, else a bare canvas.
    // Made for AdventureGame and ActivityGame.
    using ScreenMaker = CoreGameCanvas* (*)(engine::GameObject& root);
    template <class Game>
    static Game* CreateGame(MapEntity& map, const char* rootName, ScreenMaker screen = nullptr);
};
