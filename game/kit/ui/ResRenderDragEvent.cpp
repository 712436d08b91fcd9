/*
 * Rotates a transform from pointer drags and, on release, plays a sequence that waits, samples the
 * rotation and slerps back to the one stored by Init. Press, release, Reset and destruction go
 * through KillRecover, so no earlier return keeps running against a newer action.
 */
#include "game/kit/ui/ResRenderDragEvent.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

void ResRenderDragEvent::Init(engine::Transform* t) {
    rotateTransform = engine::Ref<engine::Transform>(t);
    if (t) initialRotation = t->Rotation();
}

void ResRenderDragEvent::Reset() {
    auto* t = rotateTransform.Get();
    if (!t) return;
    t->SetRotation(initialRotation);
    KillRecover();
}

void ResRenderDragEvent::KillRecover() {
    if (recoverSequence && recoverSequence->IsActive()) recoverSequence->Kill();
    recoverSequence.reset();
}

void ResRenderDragEvent::OnPointerDown(engine::ui::PointerEventData&) { KillRecover(); }

void ResRenderDragEvent::OnDrag(engine::ui::PointerEventData& e) {
    auto* t = rotateTransform.Get();
    if (!t) return;
    // The minus makes a drag to the right turn negatively: at speed 0.3 a delta.x of 10 gives -3
    // degrees. Multiplying on the left keeps the axis the world's, however the model is already
    // turned.
    const auto turn = engine::Quaternion::AngleAxis(rotateSpeed * -e.delta.x, engine::Vector3(0, 1, 0));
    t->SetRotation(turn * t->Rotation());
}

void ResRenderDragEvent::OnPointerUp(engine::ui::PointerEventData&) {
    if (!rotateTransform) return;
    KillRecover();
    engine::Ref<engine::Transform> target = rotateTransform;
    const engine::Quaternion end = initialRotation;
    auto from = std::make_shared<engine::Quaternion>(engine::Quaternion::identity);
    auto progress = std::make_shared<float>(0.f);
    auto back = tw::ToFloat([progress] { return *progress; },
                            [target, from, end, progress](const float& p) {
                                *progress = p;
                                if (auto* t = target.Get()) t->SetRotation(engine::Quaternion::Slerp(*from, end, p));
                            },
                            1.f, recoverDuration);
    recoverSequence = tw::NewSequence();
    recoverSequence->AppendInterval(kRecoverWait);
    // Fills the start that the tween shares through the pointer, so it must be appended before the
    // tween.
    recoverSequence->AppendCallback([target, from] {
        if (auto* t = target.Get()) *from = t->Rotation();  // where the drag left it
    });
    recoverSequence->Append(back);
}
