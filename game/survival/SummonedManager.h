#pragma once
// The summoned units of a scene: one unit per id of the land's active summoned list, made from
// the "summoned_stormy_entity" template beside the player and removed when the id leaves the
// list. Init at scene start (after the role manager), Shutdown at scene stop.
#include <cstdint>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Character;
class SummonedBaseEntity;

class SummonedManager : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "summoned_stormy_entity";

    // Sync with the current list, then follow its changes (bound to the manager's object).
    virtual void Init();
    // Unsubscribes and despawns every unit.
    virtual void Shutdown();
    // Spawns the listed ids not yet present (in list order), then despawns the unlisted ones.
    void Sync();
    // A unit for `id` beside `owner`; null (logged) without the template.
    SummonedBaseEntity* Spawn(int32_t id, Character* owner);
    void Despawn(int32_t id);

    std::map<int32_t, engine::Ref<SummonedBaseEntity>> summonedEntities;

private:
    bool subscribed_ = false;
};
