#pragma once
// The "ArenaScene": its root object "ArenaGame" carries the scene's lifecycle, which starts the
// arena game on entry (a field that cannot be played goes back to the land, as after a refusal)
// and stops it when the scene is left. The root also carries the battle screen, bound to the
// game while it runs, and opens the introduction dialog when the game starts. The root is the
// packaged template "ArenaScene" (assets/ArenaScene.json).
#include "engine/core/GameObject.h"
#include "game/app/SceneLoader.h"
#include "game/arena/ArenaGame.h"

class ArenaSceneRoot : public engine::Behaviour, public ISceneLifecycle {
public:
    static constexpr const char* kRootName = "ArenaGame";
    static constexpr const char* kAthleteTemplate = "Arena/ArenaAthlete";

    void OnEnter() override;
    void OnLeave() override;
    void OnDestroy() override;

    ArenaGame& Game() { return game_; }
    // The root of the loaded arena scene, or null.
    static ArenaSceneRoot* Current();
    // Reads the packaged scene and registers its recipe with the scene manager (once at start-up;
    // again replaces it); false (logged) when the packaged scene does not load.
    static bool Register();
    // Registers the templates of the packaged scene (the root and the athletes'); false (logged)
    // when they do not load.
    static bool LoadPackaged();

private:
    ArenaGame game_;
};
