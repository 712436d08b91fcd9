/*
 * Picks random world points around an object and starts animation states on a fish's view. Each
 * point is computed from the object's current transform, so moving, turning or scaling the object
 * carries the area with it. Offsets are built in the object's local x-z plane, then rotated and
 * added to its position.
 */
#include "game/survival/RandomArea.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

float RandomArea::Radius() const {
    const engine::Vector3 s = GetTransform()->LocalScale();
    return std::max({s.x, s.y, s.z});
}

engine::Vector3 RandomArea::RandomPoint() const {
    const engine::Transform* t = GetTransform();
    const engine::Vector3 s = t->LocalScale();
    switch (type) {
        case AreaShape::Circle: {
            const float a = engine::Random::Range(-1.0f, 1.0f), b = engine::Random::Range(-1.0f, 1.0f);
            // The distance is drawn evenly up to Radius(), so points gather towards the centre. A
            // largest scale of 4 reaches 4 units out, while a square of scale 4 reaches 2 along
            // each axis.
            const engine::Vector3 dir = t->Rotation() * engine::Vector3{a, 0, b}.normalized();
            return t->Position() + dir * engine::Random::Range(0.0f, Radius());
        }
        case AreaShape::Square: {
            const float x = engine::Random::Range(-s.x / 2, s.x / 2), z = engine::Random::Range(-s.z / 2, s.z / 2);
            return t->Position() + t->Rotation() * engine::Vector3{x, 0, z};
        }
    }
    return t->Position();
}

engine::Vector3 RandomArea::RandomInnerPoint() const {
    const engine::Transform* t = GetTransform();
    const engine::Vector3 s = t->LocalScale();
    // Quarter extents either way: an x scale of 8 gives offsets from -2 to 2. The shape in `type`
    // plays no part.
    const float x = engine::Random::Range(-s.x / 4, s.x / 4), z = engine::Random::Range(-s.z / 4, s.z / 4);
    return t->Position() + t->Rotation() * engine::Vector3{x, 0, z};
}

void FishView::Play(const std::string& state, float animSpeed) {
    // Recorded before the animator check, so the state and speed can be read back even without an
    // animator.
    playing = state;
    speed = animSpeed;
    if (anim) {
        anim->Play(state);
        anim->speed = animSpeed;
    }
}
