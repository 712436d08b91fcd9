/*
 * Keeps the map of living units equal to the land's list of active ids. Each change of the list
 * runs Sync, which compares both sides and calls Spawn or Despawn for the differences. Spawn looks
 * up the role configuration, instantiates the template near the owner, and enters the unit in the
 * map only after its Init. The map holds references, so an entry may outlive its unit.
 */
#include "game/survival/SummonedManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/SummonedBaseEntity.h"
#include "model/RoleBird.h"
#include "model/Shop.h"

namespace {
using ActiveList = Vantor::Observables::Runtime::ObservableList<int32_t>;
ActiveList* List() {
    const auto& land = HomelandContext::LandDetail;
    return land && land->Summoned ? &land->Summoned->ActiveSummoned : nullptr;
}
}  // namespace

void SummonedManager::Init() {
    Sync();
    // Without a list nothing is registered and the flag stays false, so a later Init can still
    // subscribe; with the flag set, a repeated Init does not register twice.
    if (ActiveList* list = List(); list && !subscribed_) {
        list->ViewRegister(engine::Delegate<void()>(this, &SummonedManager::Sync), GetGameObject());
        subscribed_ = true;
    }
}

void SummonedManager::Shutdown() {
    // Unsubscribed before the units go, so that a list change cannot spawn new ones during the
    // teardown.
    if (ActiveList* list = List(); list && subscribed_) list->ViewUnRegister(engine::Delegate<void()>(this, &SummonedManager::Sync));
    subscribed_ = false;
    std::vector<int32_t> ids;
    // The ids are copied because Despawn erases from the map being walked.
    for (const auto& [id, unit] : summonedEntities) ids.push_back(id);
    for (int32_t id : ids) Despawn(id);
    summonedEntities.clear();
}

// With ids 3 and 5 listed and units 5 and 7 present, 3 is spawned, 7 despawned and 5 left
// untouched. A missing list counts as empty and removes every unit. An id whose spawn failed has
// no entry, so the next Sync tries it again.
void SummonedManager::Sync() {
    ActiveList* list = List();
    Character* player = nullptr;
    if (auto* game = HomelandContext::GameAs<CoreGame>()) player = game->Player();
    if (list)
        for (int32_t id : *list)
            if (!summonedEntities.count(id)) Spawn(id, player);
    std::vector<int32_t> gone;
    for (const auto& [id, unit] : summonedEntities)
        if (!list || std::find(list->begin(), list->end(), id) == list->end()) gone.push_back(id);
    for (int32_t id : gone) Despawn(id);
}

// The id must not have a unit yet, as Sync checks: an existing entry would be replaced without
// being despawned. An id without a role entry still gets a unit, with all its attributes 0.
SummonedBaseEntity* SummonedManager::Spawn(int32_t id, Character* owner) {
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> cfg;
    if (const auto& roles = ConfigTables::Roles)
        if (const auto* found = roles->summonedCreature.Find(id)) cfg = *found;
    // Templates are registered on demand; the second check catches data that does not define this
    // one.
    if (!engine::Template::IsRegistered(kTemplate)) SurvivalAssets::RegisterTemplates();
    if (!engine::Template::IsRegistered(kTemplate)) {
        engine::Log::Warning(std::string("summoned: no template \"") + kTemplate + "\" for creature " + std::to_string(id));
        return nullptr;
    }
    const engine::Vector3 o = owner ? owner->GetTransform()->Position() : engine::Vector3(0, 0, 0);
    const engine::Vector3 r = engine::Random::InsideUnitSphere();
    // Up to 2 away on x and z, and always 1 above. For an owner at (10, 0, 10) and r.x = 0.5, r.z
    // = -0.25 the unit starts at (11, 1, 9.5), facing the owner.
    const engine::Vector3 at(o.x + 2 * r.x, o.y + 1, o.z + 2 * r.z);
    const engine::Vector3 look = o - at;
    const engine::Quaternion rotation =
        look.magnitude() > 0.00001f ? engine::Quaternion::LookRotation(look) : engine::Quaternion::identity;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(kTemplate), at, rotation);
    auto* unit = go ? go->GetComponent<SummonedBaseEntity>() : nullptr;
    if (!unit) {
        engine::Log::Warning(std::string("summoned: template \"") + kTemplate + "\" carries no unit");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    unit->Init(cfg, owner);
    summonedEntities[id] = engine::Ref<SummonedBaseEntity>(unit);
    return unit;
}

void SummonedManager::Despawn(int32_t id) {
    auto it = summonedEntities.find(id);
    if (it == summonedEntities.end()) return;
    // A unit destroyed elsewhere leaves an empty reference; its entry is still erased.
    if (SummonedBaseEntity* unit = it->second.Get()) unit->Despawn();
    summonedEntities.erase(it);
}
