#pragma once
// The harvester's head (the collider at the front: reports head and trailer contacts to the battle's
// rules, bobs its marker, explodes on death) and its name plate (name, level bar in the harvester's
// colour, map share, level-up text).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace engine {
class GameObject;
class Material;
namespace ui {
class Image;
class Text;
class RectTransform;
}  // namespace ui
namespace tween {
class Tween;
class Sequence;
template <class T>
class ValueTween;
}  // namespace tween
}  // namespace engine

// A death's explosion on the field: switched off once a cycle of its emission has played, then
// played again by a later death under the same parent (the map's effects go with the map).
class HarvestExplosion : public engine::Behaviour {
public:
    float left = 0;  // seconds until it ends
    void Update() override;
    // An ended one under `parent` switched on again, else a new one of `templateName` (null
    // without that template); placed at the world `position`.
    static HarvestExplosion* Play(const char* templateName, engine::Transform* parent, const engine::Vector3& position);
    // The explosions made and not destroyed, playing or ended.
    static size_t Kept();

private:
    static std::vector<engine::Ref<HarvestExplosion>>& Pool();
};

// A trailer of a harvester's train as a head that touches it sees it: whose train, which place.
class IHarvesterTrailer {
public:
    virtual int32_t TrailerOwner() const { return 0; }
    virtual int32_t TrailerIndex() const { return 0; }

protected:
    ~IHarvesterTrailer() = default;
};

class HarvesterHeadView : public WrappedEngineBehaviour, public engine::TriggerHandler {
public:
    static constexpr const char* kExplodeTemplate = "BattleUnit_VFX_Explode";
    static constexpr float kMarkerLow = 1.3f, kMarkerHigh = 1.5f;
    int32_t UID = 0;
    engine::Ref<engine::GameObject> _Harvest_1;

    void Init(int32_t uid);
    static bool IsHarvesterLayer(int32_t layer);
    void Explode();
    void DestroySelf();
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class HarvesterUIView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Text> playerName;
    engine::Ref<engine::ui::Image> lv;
    engine::Ref<engine::ui::Text> percentText;
    int32_t UID = 0;
    engine::Ref<engine::ui::Text> lvUpEffect;
    engine::Ref<engine::ui::RectTransform> effectTarget;
    std::vector<std::shared_ptr<engine::Material>> fontMaterial;  // one name font per skin
    // The sprite the level bar took last ("Bar_Blue", ...) and the name font of the skin (the
    // engine's text keeps no material of its own).
    std::string levelBarSprite;
    std::shared_ptr<engine::Material> nameFont;

    void Init(int32_t uid);
    void SetSkin(int32_t index);
    void SetPlayerName(int32_t nameId);
    void TweenFill(float value);
    void PlayLevelUpEffect();
    // The level-up text's effect made, stopped before its first step, so that a play restarts it.
    void PrepareLevelUp();
    // Tweens ended (the level-up text at rest), the bar empty, no share shown.
    void ResetPlate();
    // The share as the plate shows it: one decimal of a percent ("12.3" for 0.1234).
    static std::string ShareText(float share);
    void Update() override;

private:
    std::shared_ptr<engine::tween::ValueTween<float>> fill_;
    const engine::ui::Image* fillBar_ = nullptr;  // what fill_ fills
    std::shared_ptr<engine::tween::Sequence> levelUp_;
    const engine::ui::Text* levelUpLabel_ = nullptr;  // what levelUp_ plays on
    void MakeLevelUp(engine::ui::Text* label);
};
