#pragma once
// The "ArenaScene": its root object "ArenaGame" carries the scene's lifecycle, which starts the
// arena game on entry (a field that cannot be played goes back to the land, as after a refusal)
// and stops it when the scene is left. The root also carries the battle screen, bound to the
// game while it runs, and opens the introduction dialog when the game starts.
#include "engine/core/GameObject.h"
#include "game/classes3/connection/SceneLoader.h"
#include "game/homeland/arena/ArenaGame.h"

class ArenaSceneRoot : public engine::Behaviour, public ISceneLifecycle {
public:
    static constexpr const char* kRootName = "ArenaGame";

    void OnEnter() override;
    void OnLeave() override;
    void OnDestroy() override;

    ArenaGame& Game() { return game_; }
    // The root of the loaded arena scene, or null.
    static ArenaSceneRoot* Current();
    // Registers the scene's recipe with the scene manager (once at start-up; again replaces it).
    static void Register();

private:
    ArenaGame game_;
};
