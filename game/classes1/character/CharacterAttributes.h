/*
 * Computes final attribute values from the base values and role factors in the character data and
 * stores them there. Final only reads the stored result, so a changed input shows after the next
 * recompute.
 */
#pragma once
// A character's attribute calculator (least form): final = base x (1 + role factor + bonus).
#include <cstdint>

#include "engine/base/Delegate.h"
#include "game/survival/CharacterData.h"

class CharacterAttributes {
public:
    CharacterAttributes(CharacterData* data, engine::Delegate<float(BasicAttr)> bonus) : data_(data), bonus_(bonus) {}
    virtual ~CharacterAttributes() = default;
    void Start() { RecomputeAll(); }
    void Stop() {}
    void Recompute(BasicAttr a) {
        const int32_t k = static_cast<int32_t>(a);
        auto base = data_->BaseAttributes.find(k);
        const float b = base == data_->BaseAttributes.end() ? 0.0f : base->second;
        auto rf = data_->RoleFactor.find(k);
        const float f = rf == data_->RoleFactor.end() ? 0.0f : rf->second;
        // Factor and bonus add up rather than compound: base 200, factor 0.1 and bonus 0.25 give
        // 270. Without a base entry the result is 0.
        data_->FinalAttributes[k] = b * (1.0f + f + (bonus_ ? bonus_(a) : 0.0f));
    }
    void RecomputeAll() {
        for (auto& [k, v] : data_->BaseAttributes) Recompute(static_cast<BasicAttr>(k));
    }
    float Final(BasicAttr a) const {
        auto it = data_->FinalAttributes.find(static_cast<int32_t>(a));
        return it == data_->FinalAttributes.end() ? 0.0f : it->second;
    }

private:
    // Not owned; the data must outlive this object.
    CharacterData* data_;
    engine::Delegate<float(BasicAttr)> bonus_;
};
