/*
 * Tracks the enabled cameras in one list of unowned pointers, picks the live one from it and moves
 * each camera's transform. OnEnable and OnDisable maintain the list that Live scans. Update sets
 * the position first, then the rotation.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/EffectJournal.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& Order() {
    static std::vector<VirtualCamera*> order;
    return order;
}
}  // namespace

void VirtualCamera::OnEnable() {
    auto& order = Order();
    // Removing first keeps a camera in the list only once and moves a re-enabled one to the end,
    // where it wins ties.
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    order.push_back(this);
    EffectJournal::Add(EffectJournal::Kind::CameraEnable, Name());
}

void VirtualCamera::OnDisable() {
    auto& order = Order();
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    EffectJournal::Add(EffectJournal::Kind::CameraRelease, Name());
}

Vector3 VirtualCamera::Position() const {
    // The offset is added along world axes; it does not turn with the followed object.
    if (auto* f = follow.Get()) return f->Position() + followOffset;
    return GetTransform()->Position();
}

Vector3 VirtualCamera::AimDirection() const {
    if (aim == Aim::Pov) return Quaternion::Euler(pov.verticalAxis, pov.horizontalAxis, 0) * Vector3(0, 0, 1);
    auto* target = lookAt.Get();
    if (aim == Aim::DoNothing || !target) return GetTransform()->Forward();
    return (target->Position() - Position()).normalized();
}

void VirtualCamera::Update() {
    auto* t = GetTransform();
    t->SetPosition(Position());
    if (aim == Aim::Pov) {
        // The held value is written back, so input past the range does not pile up: 95 with a
        // maximum of 70 is stored as 70.
        pov.verticalAxis = std::clamp(pov.verticalAxis, pov.minVertical, pov.maxVertical);
        t->SetRotation(Quaternion::Euler(pov.verticalAxis, pov.horizontalAxis, 0));
        return;
    }
    const Vector3 dir = AimDirection();
    // A direction of zero length gives no heading, so the rotation then stays as it was.
    if (aim != Aim::DoNothing && dir.sqrMagnitude() > 0) t->SetRotation(Quaternion::LookRotation(dir));
}

// The >= lets later cameras win ties: priorities 10, 20, 20 in enabling order make the third one
// live.
VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* c : Order())
        if (!live || c->priority >= live->priority) live = c;
    return live;
}

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return Order(); }

float ScreenAspect() {
    const int32_t h = Screen::height();
    return h == 0 ? 1.0f : static_cast<float>(Screen::width()) / static_cast<float>(h);
}

}  // namespace engine
