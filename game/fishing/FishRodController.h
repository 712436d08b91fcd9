#pragma once
// The rod a character holds while fishing: casts the bobber onto the water (the player's timing
// 0.466669 + 0.200001 + 0.05 s, others 0.5 + 0.5 + 0.05 s), floats it up and down, dips it on a
// bite, reels it back, and shows the hooked fish's wake. Every operation replaces the running one.
// Water effects are recorded through EffectPool by name.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

class Character;
namespace engine {
class LineRenderer;
}
namespace engine::tween {
class Sequence;
}

class FishRodController : public engine::Behaviour {
public:
    engine::GameObject* bobber = nullptr;
    engine::Transform* fishWireStartTransform = nullptr;
    engine::Transform* fishWireEndTransform = nullptr;
    engine::LineRenderer* fishWire = nullptr;
    engine::Transform* hookPoint = nullptr;
    engine::Transform* startPoint = nullptr;
    engine::Transform* endPoint = nullptr;
    engine::GameObject* tailParticle = nullptr;

    engine::GameObject* Bobber() const { return bobber; }
    engine::Transform* HookPoint() const { return hookPoint; }

    void Cast(Character* character, std::function<void()> landed);
    void Reel();
    void Float();
    void Bite();
    void SetTailActive(bool active);
    void ResetBobber();
    engine::Vector3 GetWaterPoint() const;
    // The fishing game's names for the bite and the nibble.
    void BitePull() { Bite(); }
    void NibbleBob() { Float(); }
    void SetTailParticle(bool on) { SetTailActive(on); }
    bool Running() const;

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Kill();
    void WriteBobber();
    engine::Vector3 restPosition{}, restEuler{}, tweenPosition{};
    std::shared_ptr<engine::tween::Sequence> sequence;
};
