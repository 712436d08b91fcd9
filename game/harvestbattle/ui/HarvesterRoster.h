#pragma once
// The harvest scene's harvester objects by harvester id: each harvester's view and its driving
// character, and the colours (0..5) and name numbers not in use. SpawnPlayer and SpawnAi make a
// harvester's object from its template on a spawn point of the loaded map. The running scene's
// roster is Current().
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/harvestbattle/ui/HarvestMapHarvesters.h"

namespace engine {
class GameObject;
}
class CharacterHarvester;
class HarvestBattleData;
class HarvesterEntity;
class HarvesterView;

class HarvesterRoster : public IHarvestMapHarvesters {
public:
    static constexpr const char* kPlayerTemplate = "player_Harvester";
    static constexpr const char* kAiTemplate = "ai_Harvester";
    static constexpr float kSpawnHeight = 1.0f;

    HarvesterRoster();
    ~HarvesterRoster();
    HarvesterRoster(const HarvesterRoster&) = delete;
    HarvesterRoster& operator=(const HarvesterRoster&) = delete;

    // The roster of the running harvest scene, or none.
    static HarvesterRoster* Current() { return static_cast<HarvesterRoster*>(current_); }
    void MakeCurrent() { current_ = this; }
    void StopBeingCurrent() {
        if (current_ == this) current_ = nullptr;
    }

    void Add(int32_t uid, HarvesterView* view, CharacterHarvester* harvester);
    // Fresh pools (colours 0..5, names 1..participants), then the player and every AI.
    void SpawnAll(HarvestBattleData& data);
    // None (logged; an AI's entity leaves the battle) without the template, its view or a spawn
    // point.
    HarvesterView* SpawnPlayer(int32_t id, const std::function<void(engine::GameObject*)>& onSpawned = nullptr);
    HarvesterView* SpawnAi(HarvesterEntity& entity, bool reborn);
    // The player camera follows and looks at the object; a character steers relative to the
    // world camera.
    static void FollowWithCamera(engine::GameObject* object);
    // Releases every view, then forgets them all.
    void Clear();

    // IHarvestMapHarvesters.
    HarvesterView* MapHarvesterView(int32_t id) const override;
    bool AnyHarvesterNear(const engine::Vector3& point) const override;
    float DistanceToLocalHarvester(const engine::Vector3& point) const override;

    engine::Dictionary<int32_t, engine::Ref<HarvesterView>> views;
    engine::Dictionary<int32_t, engine::Ref<CharacterHarvester>> characters;
    std::vector<int32_t> FreeSkins;
    std::vector<int32_t> FreeNames;

private:
    HarvesterView* Place(const char* templateName, int32_t id, bool reborn);
};
