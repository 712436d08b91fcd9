#pragma once
// The adventure land's scene objects, built from the player's current land of type 1: its
// configuration gives the tiles, the elements with their groups and the places (in the land's
// units, scaled to the world); the scene description "CoreScene_Adventure" gives what the land
// does not: each element's view kind ("plot", "node_broken", "node_drop", "warehouse", else a
// plain element), the tiles' turns, the ground and bridge boxes, the field groups, the plots'
// operations and the player's start (the player's own element of the land gets no element view).
#include <cstdint>

class AdventureGame;
class CharacterPlayer;
class MapEntity;

class SurvivalScene {
public:
    static constexpr const char* kSceneName = "CoreScene_Adventure";
    static constexpr const char* kDescription = "CoreScene_Adventure";
    // Tiles with ground and edge walls, the element views and the groups under a "Map" object
    // with a walkable surface. Nullptr (logged) when the land's configuration or the description
    // is missing.
    static MapEntity* BuildMap(int32_t landId);
    // The player rig (controller, motor, animated model, tool hand, detector) at the
    // description's start, active, with its walking and work attributes.
    static CharacterPlayer* CreatePlayer();
    // The land's map, the player, the "Movement" joystick when none is there, and the scene root
    // "SurvivalScene" with the adventure game and its managers; the game is not entered yet.
    static AdventureGame* Create();
};
