/*
 * Animates a hand tapping in an endless loop, built from a press and a release that both work from
 * a stored rest pose. Awake stores that pose, Play chains the two tweens and repeats them, and
 * Stop kills the loop and hides the hand. Because the targets are computed from the rest pose and
 * not from the current one, repeated taps do not drift.
 */
#include "game/kit/ui/HandClickAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void HandClickAnim::Awake() { TakeRestPose(); }

// Call it while the hand is at rest: a pose taken in mid-tap becomes the one every later release
// returns to.
void HandClickAnim::TakeRestPose() {
    auto* t = GetTransform();
    restPosition_ = t->LocalPosition();
    restScale_ = t->LocalScale();
    restRotation_ = t->LocalRotation();
}

void HandClickAnim::OnDestroy() {
    // The tween setters hold the raw transform, so the loop must end with the component.
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

bool HandClickAnim::Playing() const { return sequence_ && sequence_->IsActive(); }

// Three tweens run together. With the defaults, a hand resting at y 50 goes down to 40 and shrinks
// to 0.9 of its rest scale, while its rotation goes to -15 degrees about z, an absolute angle not
// added to the rest rotation.
engine::tween::TweenPtr HandClickAnim::Press(float duration) {
    auto* t = GetTransform();
    auto s = engine::tween::NewSequence();
    s->Append(engine::tween::ToFloat([t] { return t->LocalPosition().y; },
                              [t](const float& y) { auto p = t->LocalPosition(); p.y = y; t->SetLocalPosition(p); },
                              restPosition_.y + clickDownDistance, duration));
    s->Join(engine::tween::DOScale(t, restScale_ * scaleAmount, duration));
    const engine::Quaternion from = restRotation_, to = engine::Quaternion::Euler({0, 0, rotationAmount});
    s->Join(engine::tween::ToFloat([] { return 0.f; }, [t, from, to](const float& k) { t->SetLocalRotation(engine::Quaternion::Slerp(from, to, k)); },
                            1.f, duration));
    return s;
}

engine::tween::TweenPtr HandClickAnim::Release(float duration) {
    auto* t = GetTransform();
    auto s = engine::tween::NewSequence();
    const float restY = restPosition_.y;
    s->Append(engine::tween::ToFloat([t] { return t->LocalPosition().y; },
                              [t](const float& y) { auto p = t->LocalPosition(); p.y = y; t->SetLocalPosition(p); }, restY, duration));
    s->Join(engine::tween::DOScale(t, restScale_, duration));
    const engine::Quaternion rest = restRotation_;
    s->Join(engine::tween::ToFloat([] { return 0.f; }, [t, rest](const float& k) {
        // Blends from the current rotation at each step, not from a fixed start, so it can follow
        // a partial press; at k = 1 it is exactly the rest rotation.
        t->SetLocalRotation(engine::Quaternion::Slerp(t->LocalRotation(), rest, k)); }, 1.f, duration));
    return s;
}

void HandClickAnim::Play() {
    if (sequence_) sequence_->Kill();
    // Activated before Press is built, because Press reads the rest pose at once and an Awake run
    // by this activation would set it.
    GetGameObject()->SetActive(true);
    auto s = engine::tween::NewSequence();
    s->Append(Press(clickDuration));
    s->Append(Release(clickDuration));
    // Loops without end, one tap every 0.2 s at the default clickDuration, until Stop, another
    // Play or the object's end.
    s->SetLoops(-1);
    s->SetLink(GetGameObject());
    sequence_ = s;
}

void HandClickAnim::Stop() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
    GetGameObject()->SetActive(false);
}
