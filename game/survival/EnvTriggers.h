#pragma once
// The land's reactions to the player coming near: an animation that plays while the player
// stands in a trigger area (the dance stage and the dinosaur pool are kinds of it), a golden tree
// that bows down, and a bear that waves and keeps turning to face the player. The tree and the
// bear have their own trigger volume and react only to a collider tagged "Character" on the
// player character.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/survival/TriggerRelay.h"

namespace engine {
class AnimationPlayer;
}
class CharacterPlayer;

class EnvTriggerAnim : public engine::Behaviour, public ITriggerListener {
public:
    engine::AnimationPlayer* animation = nullptr;
    engine::AnimationClip animClip;

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
};

class EnvTriggerDanceStage : public EnvTriggerAnim {};
class EnvTriggerDinosaurPool : public EnvTriggerAnim {};

// The player character a collider belongs to, when the collider is tagged "Character".
CharacterPlayer* TaggedPlayer(engine::Collider* other);

class EnvTriggerGoldenTree : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::AnimationPlayer* animation = nullptr;
    engine::AnimationClip down, rising, risingIdle;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class EnvTriggerWavingBear : public engine::Behaviour, public engine::TriggerHandler {
public:
    static constexpr float kFade = 0.25f;
    static constexpr float kTurnSeconds = 0.2f;

    engine::AnimationPlayer* animation = nullptr;
    engine::AnimationClip wave, stop;
    engine::Vector3 restLookPoint{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;
    bool Following() const { return following_.Get() != nullptr; }

private:
    // A 0.2 s turn from the present rotation to face the point at the bear's own height.
    void StartTurn(const engine::Vector3& point);
    engine::Ref<CharacterPlayer> following_;
    engine::Quaternion turnFrom_, turnTo_;
    float turnElapsed_ = -1;  // seconds into the running turn; below 0: none
};
