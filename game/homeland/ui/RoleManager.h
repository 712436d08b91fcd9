#pragma once
// The characters of a land: the player (initialised, skinned by gender), the animals the player
// put into element slots (each a non-player character standing at its element) and, on the
// adventure land, animals waiting at elements not built yet. Kept in step with the land's
// animal-in-element map; the manager owns and destroys the characters it made.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace response {
class ElementOperateResp;
}
namespace Core::Model::WorldV2::RoleConfig {
struct NpcRoleCfg;
}
class CharacterPlayer;
class CharacterNPC;
class LandDetail;

class RoleManager : public engine::Behaviour {
public:
    using NpcRoleCfg = ::Core::Model::WorldV2::RoleConfig::NpcRoleCfg;

    CharacterPlayer* player = nullptr;  // set on the scene
    static constexpr int32_t kAdventureLand = 1;
    static constexpr const char* kBehaviourTree = "NpcBehavior";
    static constexpr int32_t kChangeAddLines = 2;  // dialogue lines said when a claim adds items

    virtual void Init();
    virtual void Release();
    // After idle rewards are claimed: one slotted animal of each producing element says a line.
    virtual void OnOperateResult(const response::ElementOperateResp& resp);
    CharacterPlayer* Player() const { return player; }
    void OnDestroy() override;
    bool TryGetWaitingAnimal(int32_t elementId, CharacterNPC*& npc) const;
    bool TryGetAnimalId(const CharacterNPC* npc, int32_t& animalId) const;
    // The non-player character (slotted or waiting) whose id is `id`.
    bool TryGetNpc(int32_t id, CharacterNPC*& npc) const;

    // Drops the characters whose animal left their element, makes one for each slotted animal
    // the player owns that has none.
    void SyncSlotAnimals();

    int32_t NpcCount() const { return npcCount_; }
    size_t SlotCount() const { return slotNpcs_.size(); }
    size_t WaitingCount() const { return boundNpcs_.size(); }
    CharacterNPC* SlotNpc(int32_t animalId) const;

private:
    void SetUpPlayer();
    void LoadLocations();
    void SpawnWaitingAnimals();
    // A character for the model at the place: the one waiting there when it shows that model,
    // else a new one from the model's template; null (warned) when it cannot be made.
    CharacterNPC* CreateNpc(int32_t modelId, int32_t placeKey, const std::map<int32_t, float>& attributes);
    void Place(int32_t placeKey, engine::Vector3& position, engine::Quaternion& rotation) const;
    static void DestroyNpc(const engine::Ref<CharacterNPC>& npc);
    void OnGenderChanged(int32_t gender);

    std::shared_ptr<LandDetail> land_;
    int32_t npcCount_ = 0;
    int32_t avoidancePriority_ = 0;
    std::unordered_map<int32_t, engine::Ref<CharacterNPC>> boundNpcs_;
    std::unordered_map<int32_t, engine::Ref<CharacterNPC>> slotNpcs_;
    std::unordered_map<const CharacterNPC*, int32_t> slotNpcAnimal_;
    std::unordered_map<int32_t, std::shared_ptr<NpcRoleCfg>> locations_;
    std::vector<int32_t> stale_;  // reused by SyncSlotAnimals
    std::unordered_set<int32_t> warnedModels_;  // models without a usable template, warned once
    bool subscribed_ = false;
};
