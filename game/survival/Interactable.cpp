/*
 * Works out where characters stand around a target and whether a point lies in reach or in a view
 * sector. Slot positions come from the explicit points or from a circle round the object, then are
 * snapped to the ground by PhysicsQuery, with the object's own position as the fallback.
 */
#include "game/survival/Interactable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/kit/PhysicsQuery.h"

bool Interactable::InRange(const engine::Vector3& p, float range) const {
    return engine::Vector3::Distance(GetTransform()->Position(), p) <= range;
}

engine::Vector3 Interactable::GetInteractPosition() const {
    for (engine::Transform* p : interact_points)
        if (p) return p->Position();
    return GetTransform()->Position();
}

engine::Vector3 Interactable::GetSlotPosition(int32_t layerMask, int32_t slot) const {
    const engine::Vector3 own = GetTransform()->Position();
    engine::Vector3 candidate;
    if (slot >= 0 && !interact_points.empty()) {
        // Slots past the end wrap round, so with 3 points slot 4 gives point 1. A negative slot
        // takes the circle branch even when points exist.
        engine::Transform* p = interact_points[static_cast<size_t>(slot) % interact_points.size()];
        candidate = p ? p->Position() : own;
    } else {
        // With use_max 8, slot 2 lies at 90 degrees, straight along +z. A use_max of 0 gives angle
        // 0 instead of a division by zero.
        const double angle = use_max > 0 ? slot * 360.0 / use_max * 3.14159265358979323846 / 180.0 : 0.0;
        candidate = own + engine::Vector3{use_range * static_cast<float>(std::cos(angle)), 0,
                                          use_range * static_cast<float>(std::sin(angle))};
    }
    engine::Vector3 ground;
    return PhysicsQuery::Snap(candidate, layerMask, &ground) ? ground : own;
}

std::vector<engine::Vector3> Interactable::GetSlotPositions(int32_t layerMask) const {
    std::vector<engine::Vector3> out;
    for (int32_t i = 0; i < use_max; ++i) out.push_back(GetSlotPosition(layerMask, i));
    return out;
}

bool Detector::Contains(const engine::Vector3& point) const {
    const engine::Transform* t = GetTransform();
    engine::Vector3 to = point - t->Position();
    // Height counts towards the radius but is dropped before the angle is measured.
    if (to.magnitude() > sectorRadius * Scale) return false;
    to.y = 0;
    // A point straight above or below has no flat direction to measure, so it counts as inside.
    if (to.magnitude() < 0.00001f) return true;
    engine::Vector3 fwd = t->Forward();
    fwd.y = 0;
    const float angle = engine::Vector3::SignedAngle(fwd, to, engine::Vector3::up);
    constexpr float kSlack = 1e-3f;  // degrees: a point on the edge stays inside despite rounding
    return angle >= -sectorAngle / 2 - kSlack && angle <= sectorAngle / 2 + kSlack;
}
