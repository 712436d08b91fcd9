#pragma once
// Switches effects and their buffs on and off on the current land's buff data. Buff types without
// a handler are ignored; the one handler adds (on) or subtracts (off) a role's movement speed
// factor (roleFactor.factorDetail[target].attrFactor[101]).
#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Model::WorldV2::Effect {
struct BuffCfg;
struct BuffDataBundle;
}

class BuffApplier {
public:
    static constexpr int32_t MovementSpeedAttr = 101;
    static std::shared_ptr<::Core::Model::WorldV2::Effect::BuffDataBundle> GetBuffData();
    static void ApplyBuff(const ::Core::Model::WorldV2::Effect::BuffCfg& buff, bool on);
    static void ApplyBuffs(const std::vector<std::shared_ptr<::Core::Model::WorldV2::Effect::BuffCfg>>& buffs, bool on);
};

class PropEffects {
public:
    // Looks the effect up in the prop configuration's effect map; when found, applies its buffs
    // and sets its summoned creature active or inactive. False without a configuration.
    static bool ApplyEffect(int32_t effectId, bool on);
    static void SetSummonedActive(int32_t creatureId, bool active);
};
