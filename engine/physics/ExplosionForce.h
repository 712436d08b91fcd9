#pragma once
// An explosion's push on a rigid body: along the direction from the explosion point (lowered by
// `upwardsModifier`, which lifts bodies more the larger it is) to the body's centre, at full
// `force` at the point falling linearly to 0 at `radius`; a body beyond the radius is left alone.
// A radius of 0 or less reaches every body at full force.
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// The force (or impulse) the body receives; zero when out of reach.
Vector3 ExplosionForceOn(const Vector3& bodyCentre, float force, const Vector3& point, float radius, float upwardsModifier);
void AddExplosionForce(RigidBody& body, float force, const Vector3& point, float radius, float upwardsModifier = 0.0f,
                       ForceMode mode = ForceMode::Force);

}  // namespace engine
