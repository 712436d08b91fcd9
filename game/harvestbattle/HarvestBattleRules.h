#pragma once
// The rules every contact of the harvest battle goes through: heads, bodies and gears, kills, tail
// cuts, buffs from zones and props, cut plants, and the delayed return of killed AIs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/harvestbattle/HarvestAttribute.h"

class HarvesterEntity;
struct PlantBundle;

// The field as the rules reach it (nothing by default): whether a harvester stands on it, the
// piles a cut drops, a killed harvester's view scattering its bundles and then leaving, and a
// killed AI's return (false when it finds no place).
class IHarvestRulesField {
public:
    virtual bool HasHarvesterView(int32_t /*id*/) { return false; }
    virtual void DropCutPiles(int32_t /*id*/, size_t /*fromIndex*/, const std::vector<PlantBundle>& /*piles*/) {}
    virtual void ScatterKilledView(int32_t /*id*/, const std::vector<PlantBundle>& /*bundles*/) {}
    virtual void ForgetKilledView(int32_t /*id*/) {}
    virtual bool RespawnKilledAi(HarvesterEntity& /*entity*/) { return false; }

protected:
    ~IHarvestRulesField() = default;
};

class HarvestBattleRules {
public:
    static constexpr float kRespawnMin = 2.0f, kRespawnMax = 4.0f;
    static constexpr int32_t kVibrateMs = 10;

    static void GearHitsHead(int32_t gearOwner, int32_t headOwner);
    static void GearHitsBody(int32_t cutter, int32_t bodyOwner, int32_t segmentIndex);
    static void HeadOn(int32_t a, int32_t b);
    static void HeadHitsBody(int32_t headOwner, int32_t bodyOwner, int32_t segmentIndex);
    static void Kill(int32_t victim, int32_t killer);
    static void ApplyBuff(int32_t id, HarvestBuffType type, const void* source = nullptr);
    static void RemoveBuff(int32_t id, HarvestBuffType type);
    static void AddPlants(int32_t id, int32_t type, int32_t count);
    static void CancelRespawns();
    // Told of every kill that went through (victim, killer).
    static inline void (*OnKill)(int32_t victim, int32_t killer) = nullptr;
};
