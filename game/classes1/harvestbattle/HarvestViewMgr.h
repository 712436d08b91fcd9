#pragma once
// The harvest scene's view manager: owns the roster of harvester objects (current while it runs),
// spawns them on the loaded map, and turns the battle's buff events into the views' effects.
#include "engine/core/GameObject.h"
#include "game/classes1/harvestbattle/HarvesterRoster.h"

struct EventHarvestAddBuff;
struct EventHarvestRemoveBuff;

class HarvestViewMgr : public engine::Behaviour {
public:
    HarvesterRoster& Roster() { return roster_; }
    // The roster becomes current; with a battle and a loaded map, every harvester is spawned.
    void Init();
    void Release();
    void OnDestroy() override { Release(); }
    void OnAddBuff(const EventHarvestAddBuff& e);
    void OnRemoveBuff(const EventHarvestRemoveBuff& e);

private:
    HarvesterRoster roster_;
    bool subscribed_ = false;
};
