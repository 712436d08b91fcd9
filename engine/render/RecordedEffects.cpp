/*
 * Drives a virtual camera's transform from its follow and lookAt targets, falling back to the
 * transform itself where a target is absent.
 */
#include "engine/render/RecordedEffects.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

Vector3 VirtualCamera::Position() const {
    // The offset is added along world axes, so turning the target does not swing the camera around
    // it.
    if (auto* f = follow.Get()) return f->Position() + followOffset;
    return GetTransform()->Position();
}

Vector3 VirtualCamera::AimDirection() const {
    auto* target = lookAt.Get();
    if (aim == Aim::DoNothing || !target) return GetTransform()->Forward();
    return (target->Position() - Position()).normalized();
}

void VirtualCamera::Update() {
    auto* t = GetTransform();
    t->SetPosition(Position());
    const Vector3 dir = AimDirection();
    // A camera standing exactly on its target has no direction to look in and keeps its rotation.
    if (aim != Aim::DoNothing && dir.sqrMagnitude() > 0) t->SetRotation(Quaternion::LookRotation(dir));
}

}  // namespace engine
