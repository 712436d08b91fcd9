#pragma once
// A character's attributes: final = base x (1 + role factor + bonus), where the role factor is
// the character's entry of the land's role factors (bound by its element id, followed while it
// changes) and the bonus is the character's current bonus effect. The player's character takes
// its base values from its role's configuration; every other character's are set by its owner.
#include <cstdint>
#include <memory>

#include "engine/base/Delegate.h"
#include "game/survival/CharacterData.h"

class Detector;

// The character the attributes belong to, as they read it: its id (the key of its role factors)
// and the detector its scale sizes (none by default).
class IAttributeOwner {
public:
    virtual int32_t Id() const = 0;
    virtual ::Detector* AttributeDetector() const { return nullptr; }

protected:
    ~IAttributeOwner() = default;
};
namespace Core::Model::WorldV2::EffectFactor {
struct RoleAttrFactorDetail;
struct RoleFactor;
}  // namespace Core::Model::WorldV2::EffectFactor

class CharacterAttributes {
public:
    using Bonus = engine::Delegate<float(BasicAttr)>;
    CharacterAttributes(IAttributeOwner* character, CharacterData* data, Bonus bonus);
    virtual ~CharacterAttributes();
    CharacterAttributes(const CharacterAttributes&) = delete;
    CharacterAttributes& operator=(const CharacterAttributes&) = delete;

    // Binds the character's role factors, recomputes and follows the land's role factors.
    virtual void Bind();
    virtual void Unbind();
    void Recompute();
    float FinalValue(BasicAttr attribute) const;
    float BaseValue(BasicAttr attribute) const;
    // One attribute again (a bonus effect started or ended); none without a base value.
    void ApplyFactor(BasicAttr attribute);

protected:
    virtual void LoadBaseValues() = 0;
    IAttributeOwner* character_;
    CharacterData* data_;

private:
    void BindDetail();
    void OnFactorsChanged();
    void OnAttrFactor() { Recompute(); }
    Bonus bonus_;
    std::shared_ptr<::Core::Model::WorldV2::EffectFactor::RoleFactor> factors_;
};

// Base values set by the character's owner.
class PlainCharacterAttributes final : public CharacterAttributes {
public:
    using CharacterAttributes::CharacterAttributes;

protected:
    void LoadBaseValues() override {}
};

// Base values from the player role configuration of the character's element id.
class PlayerCharacterAttributes final : public CharacterAttributes {
public:
    using CharacterAttributes::CharacterAttributes;

protected:
    void LoadBaseValues() override;
};
