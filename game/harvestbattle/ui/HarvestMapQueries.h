#pragma once
// What the harvest game's managers and views ask of the loaded map and of the harvester views:
// the map loader (template "HarvestMap_{n}"), the map queries (areas, zones, prop points) and the
// harvester queries (views by uid, input, distances, the reactions to a new trailer and a level).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/harvestbattle/ui/HarvestLoadedMap.h"

namespace engine {
class Transform;
}
class CharacterHarvester;
class HarvestAreaTrigger;
class HarvestBattleData;
class HarvestBlockView;
class HarvesterBodyView;
class HarvesterView;
class HarvesterRoster;
class HarvestMapView;
class HarvestPlantView;
class HarvestPropPoint;

class HarvestMapLoader : public IHarvestLoadedMap {
public:
    static constexpr const char* kTemplatePrefix = "HarvestMap_";
    HarvestMapLoader() = default;
    ~HarvestMapLoader();
    HarvestMapLoader(const HarvestMapLoader&) = delete;
    HarvestMapLoader& operator=(const HarvestMapLoader&) = delete;

    // Instantiates "HarvestMap_{mapId}" at the origin, lays its areas out and sets it up; false
    // (logged, nothing made) without the template or its map component.
    bool Load(int32_t mapId);
    void Unload();
    HarvestMapView* GetMapView() const { return view_.Get(); }
    // The loader of the running harvest game, or none.
    static HarvestMapLoader* Current() { return static_cast<HarvestMapLoader*>(current_); }
    // Set while the map's views show a battle the field plays: they read it and never act on it
    // (no contacts, pick-ups, transfers or toggles of their own).
    void SetFollowsBattle(bool follows) { followsBattle_ = follows; }
    bool FollowsBattle() const { return followsBattle_; }
    // Set while the map's harvesters drive a battle the field keeps: their moves, trailers and
    // contacts are the battle's; the field keeps the transfers, props and deaths.
    void SetDrivesBattle(bool drives) { drivesBattle_ = drives; }

    // IHarvestLoadedMap.
    bool FollowingBattle() const override { return followsBattle_; }
    bool DrivingBattle() const override { return drivesBattle_; }
    engine::Transform* EffectRoot() const override;
    void JoinDroppedPile(HarvesterBodyView* trailer) override;

private:
    engine::Ref<HarvestMapView> view_;
    bool followsBattle_ = false;
    bool drivesBattle_ = false;
};

class HarvestMapQueries {
public:
    static constexpr int32_t kPlantWeight = 25;
    static HarvestMapView* GetMapView();
    // Whether the loaded map's views only follow the battle.
    static bool ViewsFollowBattle();
    static HarvestBlockView* GetBlockView();
    static std::vector<HarvestAreaTrigger*> GetAreaTriggers();
    static HarvestAreaTrigger* FindAreaOf(const HarvesterBodyView* trailer);
    static void AddPlantOf(HarvesterBodyView* trailer);
    static void RegisterDroppedPile(HarvesterBodyView* trailer) { AddPlantOf(trailer); }
    static void RemovePlant(HarvestAreaTrigger* area, const HarvestPlantView* plant);
    // Out of the plant list of every area that holds it.
    static void RemovePlantEverywhere(const HarvestPlantView* plant);
    static int32_t GetAreaWeight(const HarvestAreaTrigger* area);
    static bool IsInRebornArea(const HarvestAreaTrigger* area);
    static bool IsInWaterArea(const engine::Transform* cell);
    static bool IsInTransferArea(const engine::Transform* cell);
    static std::vector<HarvestPropPoint*> GetPropPoints();
    static bool HasPropPoints();
    static int32_t CountFilledPropPoints();
    // Up to `count` empty prop points in a seeded random order.
    static std::vector<HarvestPropPoint*> PickEmptyPropPoints(int32_t count);
};

class HarvesterQueries {
public:
    static constexpr float kNearDistance = 5.0f;
    static HarvesterRoster* GetRegistry();
    static HarvesterView* GetView(const HarvesterRoster* registry, int32_t uid);
    static HarvesterView* GetOwnView();
    static CharacterHarvester* GetCharacterHarvester(const HarvesterRoster* registry, int32_t uid);
    static HarvesterView* RemoveHarvester(HarvesterRoster* registry, int32_t uid);
    // Every 25 crops of one kind: "sfx_cut3" for the local player, and a trailer of that kind.
    static void OnTrailerAdded(const HarvestBattleData* data, const HarvesterRoster* registry, int32_t uid, int32_t cropType);
    // "Upgrade1" and a wider lens for the local player; the effect, the plate's text and the
    // wider reel for everyone.
    static void ShowLevelUp(const HarvestBattleData* data, const HarvesterRoster* registry, int32_t uid);
    static void RotateInput(const HarvesterRoster* registry, int32_t uid, float degrees);
    static void SetInput(const HarvesterRoster* registry, int32_t uid, engine::Vector2 direction);
    // From the point to the local player's head or nearest trailer; +infinity without its view.
    static float DistanceToOwnHarvester(const HarvestBattleData* data, const HarvesterRoster* registry,
                                        const engine::Vector3& point);
    static bool IsAnyHarvesterNear(const HarvesterRoster* registry, const engine::Vector3& point);
};
