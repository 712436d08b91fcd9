/*
 * Works out an explosion's push from a body's centre and applies it to the body. The calculation
 * stands apart from the body, so it needs no physics world; the applying function supplies the
 * world-space centre and leaves the body untouched when the push is zero.
 */
#include "engine/physics/ExplosionForce.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 ExplosionForceOn(const Vector3& bodyCentre, float force, const Vector3& point, float radius, float upwardsModifier) {
    const float distance = Vector3::Distance(bodyCentre, point);
    if (radius > 0 && distance > radius) return Vector3(0, 0, 0);
    const Vector3 from = point - Vector3(0, upwardsModifier, 0);
    const Vector3 along = bodyCentre - from;
    const float length = along.magnitude();
    if (length <= 1e-6f) return Vector3(0, 0, 0);  // at the point itself: no direction
    // Falloff measures from the real point, not the lowered one: force 100, radius 10 and distance
    // 4 give 60.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    return along * (force * falloff / length);
}

void AddExplosionForce(RigidBody& body, float force, const Vector3& point, float radius, float upwardsModifier,
                       ForceMode mode) {
    const Vector3 centre = body.GetTransform()->TransformPoint(body.center);
    const Vector3 push = ExplosionForceOn(centre, force, point, radius, upwardsModifier);
    if (push.sqrMagnitude() > 0) body.AddForce(push, mode);
}

}  // namespace engine
