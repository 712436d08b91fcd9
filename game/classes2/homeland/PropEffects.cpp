/*
 * Turns an effect on or off by changing the current land's buff data and its list of active
 * summoned creatures. ApplyEffect finds the configuration, passes its buffs to BuffApplier and its
 * creature to SetSummonedActive. Without a land those two steps do nothing, yet ApplyEffect still
 * returns true, as its result only tells whether the effect is configured.
 */
#include "game/classes2/homeland/PropEffects.h"

#include <algorithm>

#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes3/ConfigTables.h"
#include "model/Effect.h"
#include "model/Resource.h"
#include "model/Shop.h"

using namespace ::Core::Model::WorldV2::Effect;

std::shared_ptr<BuffDataBundle> BuffApplier::GetBuffData() {
    auto d = HomelandContext::LandDetail;
    return d ? d->Buffs : nullptr;
}

void BuffApplier::ApplyBuff(const BuffCfg& buff, bool on) {
    if (buff.buffType != BuffType::RoleMovementSpeed) return;
    auto data = GetBuffData();
    if (!data || !data->roleFactor) return;
    auto& details = data->roleFactor->factorDetail;
    std::shared_ptr<::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail> detail;
    // The target's detail is created on first use, so a buff also reaches a target that has no
    // factors yet.
    if (!details.TryGetValue(buff.target, detail) || !detail) {
        detail = std::make_shared<::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail>();
        details.SetItem(buff.target, detail);
    }
    const float value = detail->attrFactor.GetValueOrDefault(MovementSpeedAttr, 0.0f);
    // Changes accumulate: a value of 0.2 switched on twice gives 0.4, so each on needs exactly one
    // off to restore the factor.
    detail->attrFactor.SetItem(MovementSpeedAttr, on ? value + buff.effectValue : value - buff.effectValue);
}

void BuffApplier::ApplyBuffs(const std::vector<std::shared_ptr<BuffCfg>>& buffs, bool on) {
    for (const auto& b : buffs)
        if (b) ApplyBuff(*b, on);
}

void PropEffects::SetSummonedActive(int32_t creatureId, bool active) {
    auto d = HomelandContext::LandDetail;
    if (!d || !d->Summoned || creatureId == 0) return;
    auto& list = d->Summoned->ActiveSummoned;
    // The presence check makes repeated calls harmless here, unlike the buff sums, and keeps an id
    // from being added twice.
    const bool present = std::find(list.begin(), list.end(), creatureId) != list.end();
    if (active && !present) list.Add(creatureId);
    if (!active && present) list.Remove(creatureId);
}

bool PropEffects::ApplyEffect(int32_t effectId, bool on) {
    const auto& props = ConfigTables::Props;
    if (!props) return false;
    const auto* cfg = props->effectValueInfoMap.Find(effectId);
    if (!cfg || !*cfg) return false;
    BuffApplier::ApplyBuffs((*cfg)->buffList, on);
    SetSummonedActive((*cfg)->summonedCreatureId, on);
    return true;
}
