#pragma once
// Props and their effects on the current land: an effect carries buffs (role attribute factors)
// and may bring a summoned creature. BuffApplier applies single buffs through one handler per
// buff type; types without a handler are ignored.
#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Model::WorldV2::Effect {
struct BuffCfg;
struct BuffDataBundle;
struct EffectCfg;
struct EffectData;
}
namespace Core::Model::WorldV2::Resource {
struct PropCfg;
struct PropCfgBundle;
}

class BuffApplier {
public:
    using BuffData = ::Core::Model::WorldV2::Effect::BuffDataBundle;
    using BuffCfg = ::Core::Model::WorldV2::Effect::BuffCfg;
    static constexpr int32_t MovementSpeedAttr = 101;

    static std::shared_ptr<BuffData> GetBuffData();
    static void ApplyBuff(const BuffCfg& buff, bool add);
    static void ApplyBuffs(const std::vector<std::shared_ptr<BuffCfg>>& buffs, bool add);
    // roleFactor.factorDetail[target].attrFactor[101] += or -= effectValue (the role's entry is
    // created when missing; entries stay, at 0 once every buff is removed).
    static void AddMovementSpeedFactor(BuffData& data, const BuffCfg& buff, bool add);
};

class PropEffects {
public:
    // Null before the configuration is loaded.
    static std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> GetPropCfg();
    static bool TryGetEffectCfg(int32_t effectId, std::shared_ptr<::Core::Model::WorldV2::Effect::EffectCfg>& cfg);
    // The effect running on the current land.
    static bool TryGetEffectData(int32_t effectId, std::shared_ptr<::Core::Model::WorldV2::Effect::EffectData>& data);
    // The configured effect's buffs and summoned creature on or off; false without a configuration.
    static bool ApplyEffect(int32_t effectId, bool add);
    // Creature 0 changes nothing.
    static void SetSummonedActive(int32_t creatureId, bool active);
};
