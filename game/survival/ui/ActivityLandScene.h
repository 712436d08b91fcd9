#pragma once
// The activity land's scene objects: the land of the activity land open at the server time (its
// first island; land id 0 and an empty map when none is open) built by the adventure scene's map
// and player builders, and the scene root "ActivityScene" with the activity game and its managers.
class ActivityGame;

class ActivityLandScene {
public:
    static constexpr const char* kSceneName = "CoreScene_Activity";
    // The map, the player, the "Movement" joystick when none is there and the scene root with the
    // game, not entered yet. Nullptr (logged) when the open land's configuration is missing.
    static ActivityGame* Create();
    // The scene entered: `game` when given, else a new one, is entered (its room reward claim
    // sent when one waits); returns it (nullptr when none could be built).
    static ActivityGame* Enter(ActivityGame* game);
    // The scene left: the game stops, its room reward claimer with it.
    static void Leave(ActivityGame* game);
};
