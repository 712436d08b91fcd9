/*
 * Plays animations and turns a bear when the player character enters or leaves a trigger area;
 * other characters are filtered out by a cast or by TaggedPlayer. The bear's enter and exit
 * handlers pick a point and call StartTurn, and Update then carries the turn out over the
 * following frames. They share turnElapsed_, which is negative while no turn runs.
 */
#include "game/survival/EnvTriggers.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/survival/CharacterPlayer.h"

void EnvTriggerAnim::OnActorEnter(Character* actor) {
    if (animation && dynamic_cast<CharacterPlayer*>(actor)) animation->Play(animClip);
}

void EnvTriggerAnim::OnActorExit(Character* actor) {
    if (animation && dynamic_cast<CharacterPlayer*>(actor)) animation->Stop();
}

// Yields null for an untagged collider and also for a tagged one whose own object has no
// CharacterPlayer.
CharacterPlayer* TaggedPlayer(engine::Collider* other) {
    if (!other || !other->GetGameObject()->CompareTag("Character")) return nullptr;
    return other->GetGameObject()->GetComponent<CharacterPlayer>();
}

void EnvTriggerGoldenTree::Start() {
    if (animation) animation->Play(risingIdle);
}

void EnvTriggerGoldenTree::OnTriggerEnter(engine::Collider* other) {
    if (animation && TaggedPlayer(other)) animation->Play(down);
}

void EnvTriggerGoldenTree::OnTriggerExit(engine::Collider* other) {
    if (animation && TaggedPlayer(other)) animation->Play(rising);
}

void EnvTriggerWavingBear::Awake() { restLookPoint = GetTransform()->Position() - engine::Vector3::forward; }

void EnvTriggerWavingBear::Start() {
    if (animation) animation->Play(stop, kFade);
}

void EnvTriggerWavingBear::OnTriggerEnter(engine::Collider* other) {
    CharacterPlayer* player = TaggedPlayer(other);
    if (!player) return;
    if (animation) animation->Play(wave, kFade);
    following_ = engine::Ref<CharacterPlayer>(player);
    StartTurn(player->GetTransform()->Position());
}

void EnvTriggerWavingBear::OnTriggerExit(engine::Collider* other) {
    if (!TaggedPlayer(other)) return;
    if (animation) animation->Play(stop, kFade);
    // Cleared so that Update does not start another turn towards the player once the turn to the
    // rest point ends.
    following_ = {};
    StartTurn(restLookPoint);
}

// While following, each finished turn is followed by a fresh one towards where the player is now.
void EnvTriggerWavingBear::Update() {
    if (turnElapsed_ < 0) return;
    turnElapsed_ += engine::Time::DeltaTime();
    // Capped so a long frame lands exactly on turnTo_: 0.05 s gives 0.25, 0.3 s gives 1.
    const float k = std::min(1.0f, turnElapsed_ / kTurnSeconds);
    GetTransform()->SetRotation(engine::Quaternion::Slerp(turnFrom_, turnTo_, k));
    if (k < 1.0f) return;
    turnElapsed_ = -1;
    if (CharacterPlayer* player = following_.Get()) StartTurn(player->GetTransform()->Position());
}

void EnvTriggerWavingBear::StartTurn(const engine::Vector3& point) {
    engine::Transform* t = GetTransform();
    const engine::Vector3 at = t->Position();
    const engine::Vector3 look{point.x - at.x, 0, point.z - at.z};
    turnFrom_ = t->Rotation();
    // Within 0.0001 units horizontally there is no usable direction to look in, so the bear keeps
    // its present rotation for this turn.
    turnTo_ = look.sqrMagnitude() < 1e-8f ? turnFrom_ : engine::Quaternion::LookRotation(look);
    turnElapsed_ = 0;
}

void EnvTriggerWavingBear::OnDestroy() { following_ = {}; }
