/*
 * Computes final attribute values and keeps them current as role factors change. Bind looks up the
 * character's detail, recomputes, and then listens on the whole factor table; OnFactorsChanged
 * catches a detail that appears later, and OnAttrFactor a change inside the bound one. Results go
 * into the shared CharacterData, which the getters read. Unbind undoes both registrations and runs
 * on destruction too.
 */
#include "game/survival/CharacterAttributes.h"

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/RoleQuery.h"
#include "game/survival/Interactable.h"
#include "model/Effect.h"
#include "model/RoleBird.h"

namespace {
using Detail = ::Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail;
using Simple = engine::Delegate<void()>;
}  // namespace

// Nothing is bound here: Bind reaches the pure virtual LoadBaseValues, which a derived class
// cannot answer while its base is still being constructed.
CharacterAttributes::CharacterAttributes(IAttributeOwner* character, CharacterData* data, Bonus bonus)
    : character_(character), data_(data), bonus_(std::move(bonus)) {}

// A virtual call in a destructor stays in this class, so an override of Unbind would not run here.
CharacterAttributes::~CharacterAttributes() { Unbind(); }

void CharacterAttributes::BindDetail() {
    if (!character_ || !factors_) return;
    const auto* found = factors_->factorDetail.Find(character_->Id());
    data_->FactorDetail = found ? *found : nullptr;
    if (data_->FactorDetail) data_->FactorDetail->attrFactor.Register(Simple(this, &CharacterAttributes::OnAttrFactor));
}

void CharacterAttributes::Bind() {
    // Makes repeated calls harmless to the listener lists: old registrations go before new ones
    // are added.
    Unbind();
    const auto& land = HomelandContext::LandDetail;
    factors_ = land && land->Buffs ? land->Buffs->roleFactor : nullptr;
    BindDetail();
    Recompute();
    // Unbind took the listener out: added as is, without a search of every other character's.
    if (factors_) factors_->factorDetail.onSimpleValueChanged.Add(Simple(this, &CharacterAttributes::OnFactorsChanged));
}

void CharacterAttributes::Unbind() {
    // The listener has to come off before the reset below, which drops the pointer needed to reach
    // it.
    if (data_ && data_->FactorDetail) data_->FactorDetail->attrFactor.UnRegisterEvent(Simple(this, &CharacterAttributes::OnAttrFactor));
    if (data_) data_->FactorDetail.reset();
    if (factors_) factors_->factorDetail.UnRegisterEvent(Simple(this, &CharacterAttributes::OnFactorsChanged));
    factors_.reset();
}

void CharacterAttributes::OnFactorsChanged() {
    // Only acts while no detail is bound and the table now has an entry for this character; other
    // characters' changes end here.
    if (data_->FactorDetail || !factors_ || !character_ || !factors_->factorDetail.ContainsKey(character_->Id())) return;
    BindDetail();
    Recompute();  // the new detail counts at once, not only from its next change
}

void CharacterAttributes::Recompute() {
    LoadBaseValues();
    for (const auto& [k, v] : data_->BaseAttributes) ApplyFactor(static_cast<BasicAttr>(k));
    // The detector follows its scale where the character has one.
    if (character_)
        if (auto it = data_->FinalAttributes.find(static_cast<int32_t>(BasicAttr::DetectorScale)); it != data_->FinalAttributes.end())
            if (::Detector* d = character_->AttributeDetector()) d->sectorRadius = it->second;
}

void CharacterAttributes::ApplyFactor(BasicAttr a) {
    const int32_t k = static_cast<int32_t>(a);
    auto base = data_->BaseAttributes.find(k);
    if (base == data_->BaseAttributes.end()) return;
    float factor = 0;
    if (data_->FactorDetail)
        if (const float* f = data_->FactorDetail->attrFactor.Find(k)) factor = *f;
    data_->FinalAttributes[k] = base->second * (1.0f + factor + (bonus_ ? bonus_(a) : 0.0f));
}

float CharacterAttributes::FinalValue(BasicAttr a) const {
    auto it = data_->FinalAttributes.find(static_cast<int32_t>(a));
    return it == data_->FinalAttributes.end() ? 0.0f : it->second;
}

float CharacterAttributes::BaseValue(BasicAttr a) const {
    auto it = data_->BaseAttributes.find(static_cast<int32_t>(a));
    return it == data_->BaseAttributes.end() ? 0.0f : it->second;
}

// Writes over the attributes the role lists and keeps the others. Without a role the base values
// stay as they were.
void PlayerCharacterAttributes::LoadBaseValues() {
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfg> role;
    if (!character_ || !RoleQuery::TryGetPlayerRole(character_->Id(), role)) return;
    for (const auto& [attr, value] : role->basicAttr) data_->BaseAttributes[static_cast<int32_t>(attr)] = value;
}
