/*
 * Switches a configured effect on or off for the current land. ApplyEffect looks the effect up in
 * the configuration, sends its buffs through the handler table and then updates the land's list of
 * active creatures. The configuration is read from ConfigTables and the running state from
 * HomelandContext::LandDetail at each call. Nothing here records which effects were applied, so
 * callers have to pair each add with one remove.
 */
#include "game/homeland/PropEffects.h"

#include <algorithm>

#include "engine/base/Dictionary.h"

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/SummonedHarvest.h"
#include "game/app/ConfigTables.h"
#include "model/Effect.h"
#include "model/Resource.h"
#include "model/Shop.h"

using namespace ::Core::Model::WorldV2::Effect;

std::shared_ptr<BuffDataBundle> BuffApplier::GetBuffData() {
    auto d = HomelandContext::LandDetail;
    return d ? d->Buffs : nullptr;
}

namespace {
using Handler = void (*)(BuffDataBundle&, const BuffCfg&, bool);
const engine::Dictionary<int32_t, Handler>& Handlers() {
    // Built on the first call and keyed by the enum's integer value; a new buff type takes effect
    // once it has an entry here.
    static const engine::Dictionary<int32_t, Handler> table = {
        {static_cast<int32_t>(BuffType::RoleMovementSpeed), &BuffApplier::AddMovementSpeedFactor},
    };
    return table;
}
}  // namespace

void BuffApplier::AddMovementSpeedFactor(BuffDataBundle& data, const BuffCfg& buff, bool add) {
    if (!data.roleFactor) return;
    auto& details = data.roleFactor->factorDetail;
    std::shared_ptr<::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail> detail;
    // An entry that exists but holds null is replaced too, so detail can be dereferenced below.
    if (!details.TryGetValue(buff.target, detail) || !detail) {
        detail = std::make_shared<::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail>();
        details.SetItem(buff.target, detail);
    }
    const auto attr = static_cast<int32_t>(buff.buffType);
    const float value = detail->attrFactor.GetValueOrDefault(attr, 0.0f);
    // Buffs on one target add up: two adds of 0.5 give 1.0, and one remove brings it back to 0.5.
    detail->attrFactor.SetItem(attr, add ? value + buff.effectValue : value - buff.effectValue);
}

void BuffApplier::ApplyBuff(const BuffCfg& buff, bool add) {
    const Handler* handler = Handlers().Find(static_cast<int32_t>(buff.buffType));
    if (!handler) return;
    auto data = GetBuffData();
    if (data) (*handler)(*data, buff, add);
}

void BuffApplier::ApplyBuffs(const std::vector<std::shared_ptr<BuffCfg>>& buffs, bool add) {
    for (const auto& b : buffs)
        if (b) ApplyBuff(*b, add);
}

void PropEffects::SetSummonedActive(int32_t creatureId, bool active) { SummonedHarvest::SetSummonedActive(creatureId, active); }

std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfgBundle> PropEffects::GetPropCfg() { return ConfigTables::Props; }

bool PropEffects::TryGetEffectCfg(int32_t effectId, std::shared_ptr<EffectCfg>& cfg) {
    cfg = nullptr;
    const auto& props = ConfigTables::Props;
    const auto* found = props ? props->effectValueInfoMap.Find(effectId) : nullptr;
    if (!found || !*found) return false;
    cfg = *found;
    return true;
}

bool PropEffects::TryGetEffectData(int32_t effectId, std::shared_ptr<EffectData>& data) {
    data = nullptr;
    const auto& d = HomelandContext::LandDetail;
    const auto* found = d && d->Effects ? d->Effects->effectMap.Find(effectId) : nullptr;
    if (!found || !*found) return false;
    data = *found;
    return true;
}

bool PropEffects::ApplyEffect(int32_t effectId, bool add) {
    std::shared_ptr<EffectCfg> cfg;
    if (!TryGetEffectCfg(effectId, cfg)) return false;
    BuffApplier::ApplyBuffs(cfg->buffList, add);
    // Unlike buffs, a creature is either listed or not, so one remove undoes any number of adds.
    SetSummonedActive(cfg->summonedCreatureId, add);
    // True means the configuration was found; without a current land both steps above change
    // nothing.
    return true;
}
