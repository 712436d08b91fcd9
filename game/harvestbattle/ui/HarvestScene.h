#pragma once
// The "MiniGameScene_2": its root object carries the scene's lifecycle, which starts a harvest
// battle on entry (a map that cannot be loaded goes back to the land) and quits it when the scene
// is left; the root ticks the battle once per frame. The scene's view manager drives the battle
// (its map view, harvesters that steer and drive, their trailers and contacts, plates, transfer
// points and camera) and turns buffs into effects.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "game/app/ISceneLifecycle.h"

class HarvestCoreMgr;
class HarvestViewMgr;

class HarvestSceneRoot : public engine::Behaviour, public ISceneLifecycle {
public:
    static constexpr const char* kScene = "MiniGameScene_2";
    static constexpr const char* kRootName = "HarvestGame";
    // The seed of the next battles (tests, scripted runs); none draws one.
    static inline std::optional<int32_t> Seed;

    HarvestSceneRoot();
    ~HarvestSceneRoot() override;
    void OnEnter() override;
    void OnLeave() override;
    void Update() override;
    void OnDestroy() override;
    HarvestCoreMgr* Core() const { return core_.get(); }
    static HarvestSceneRoot* Current();
    static void Register();
    // The scene's cameras: the interface and world cameras and the player's virtual camera, under
    // one "HarvestCameras" object.
    static engine::GameObject* CreateCameras();

private:
    std::unique_ptr<HarvestCoreMgr> core_;
    engine::Ref<HarvestViewMgr> views_;  // on the root object
};
