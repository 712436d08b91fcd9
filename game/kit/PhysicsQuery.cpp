/*
 * Answers questions about the ground and obstacles with raycasts, and computes corners and centres
 * of boxes. Queries along a vector go through RaycastAlong, which takes the vector's length as the
 * reach; the ground queries cast straight down. Triggers are left out of the casts, except in
 * SnapToLayer when the caller asks for them. Nothing is kept between calls.
 */
#include "game/kit/PhysicsQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

using engine::Vector3;

namespace {
// The hit arrays live on the stack, so this bounds both their size and the number of hits the
// downward queries look at.
constexpr int kMaxHits = 64;
constexpr float kZeroLength = 1e-5f;

// The ray along `vector` and its reach.
engine::Ray Along(const Vector3& origin, const Vector3& vector, float& reach) {
    reach = vector.magnitude();
    // A vector too short to normalise gets a zero direction instead of a division by almost zero.
    return engine::Ray{origin, reach > kZeroLength ? vector * (1.0f / reach) : Vector3{0, 0, 0}};
}
}  // namespace

bool PhysicsQuery::IsBlockedBelow(const engine::Transform* ignore, const Vector3& origin, float distance, int32_t mask) {
    engine::RaycastHit hits[kMaxHits];
    const int n = engine::Physics::RaycastNonAlloc({origin, {0, -1, 0}}, hits, kMaxHits, distance, mask, false);
    for (int i = 0; i < n; ++i) {
        const engine::Transform* t = hits[i].collider ? hits[i].collider->GetTransform() : nullptr;
        // Hits below `ignore` in the hierarchy are passed over, so a character's own colliders
        // need not block it. With no `ignore`, any hit blocks.
        if (!t || !ignore || !t->IsChildOf(ignore)) return true;
    }
    return false;
}

std::vector<int32_t> PhysicsQuery::LayersBelow(const Vector3& origin, float distance) {
    engine::RaycastHit hits[kMaxHits];
    const int n = engine::Physics::RaycastNonAlloc({origin, {0, -1, 0}}, hits, kMaxHits, distance, kAllLayers, false);
    std::vector<int32_t> layers;
    layers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (hits[i].collider) layers.push_back(hits[i].collider->GetGameObject()->Layer());
    return layers;
}

Vector3 PhysicsQuery::HitOrGroundPlane(int32_t mask, const Vector3& origin, const Vector3& vector) {
    engine::RaycastHit hit;
    // A collider counts only within the vector's length, whereas the plane y = 0 below is met at
    // any distance.
    if (RaycastAlong(origin, vector, hit, mask)) return hit.point;
    const Vector3 dir = vector.normalized();
    // A level or zero vector never meets the plane, and dividing by its y would blow up.
    if (std::fabs(dir.y) <= kZeroLength) return {0, 0, 0};
    // From height 6 with direction (0.8, -0.6, 0), t is 10 and the point lies 8 further along x at
    // height 0. A negative t means the plane is behind the origin.
    const float t = -origin.y / dir.y;
    if (t < 0) return {0, 0, 0};
    return origin + dir * t;
}

bool PhysicsQuery::TryHitAlong(const Vector3& origin, const Vector3& vector, int32_t mask, Vector3& point) {
    engine::RaycastHit hit;
    const bool found = RaycastAlong(origin, vector, hit, mask);
    // On a miss the point is the origin, so the output is set either way.
    point = found ? hit.point : origin;
    return found;
}

bool PhysicsQuery::SnapToGround(const Vector3& origin, int32_t mask, Vector3& point, float halfHeight) {
    engine::RaycastHit hit;
    const bool found =
        engine::Physics::Raycast({origin + Vector3{0, halfHeight, 0}, {0, -1, 0}}, &hit, 2 * halfHeight, mask, false);
    point = found ? hit.point : Vector3{0, 0, 0};
    return found;
}

bool PhysicsQuery::SnapToLayer(const Vector3& origin, int32_t mask, Vector3& point, bool ignoreTriggers, float halfHeight) {
    engine::RaycastHit hit;
    // Casts against all layers and checks the mask afterwards, so an object of another layer lying
    // on top makes the result false. The point is then still that object's hit point.
    const bool found = engine::Physics::Raycast({origin + Vector3{0, halfHeight, 0}, {0, -1, 0}}, &hit, 2 * halfHeight,
                                                kAllLayers, !ignoreTriggers);
    point = found ? hit.point : Vector3{0, 0, 0};
    return found && hit.collider && LayerInMask(hit.collider->GetGameObject()->Layer(), mask);
}

bool PhysicsQuery::RaycastAlong(const Vector3& origin, const Vector3& vector, engine::RaycastHit& hit, int32_t mask) {
    float reach = 0;
    const engine::Ray ray = Along(origin, vector, reach);
    return engine::Physics::Raycast(ray, &hit, reach, mask, false);
}

bool PhysicsQuery::AnyLayerInMask(const std::vector<int32_t>& layers, int32_t mask) {
    return std::any_of(layers.begin(), layers.end(), [mask](int32_t l) { return LayerInMask(l, mask); });
}

std::vector<int32_t> PhysicsQuery::LayersOfMask(int32_t mask) {
    std::vector<int32_t> layers;
    // Counts down, so the higher layer numbers come first in the result.
    for (int32_t l = 31; l >= 0; --l)
        if (LayerInMask(l, mask)) layers.push_back(l);
    return layers;
}

Vector3 PhysicsQuery::BoxesCenter(const std::vector<const engine::BoxCollider*>& boxes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Inverted infinite bounds let the first box set both ends without a special case.
    Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bool any = false;
    for (const auto* box : boxes) {
        if (!box) continue;
        const engine::Transform* t = box->GetTransform();
        const Vector3 c = t->TransformPoint(box->center);
        const Vector3 s = t->LossyScale();
        // The absolute value keeps the half size positive under a mirrored scale: size 2 with
        // scale -3 gives 3.
        const Vector3 half{std::fabs(box->size.x * s.x) / 2, std::fabs(box->size.y * s.y) / 2, std::fabs(box->size.z * s.z) / 2};
        lo = {std::min(lo.x, c.x - half.x), std::min(lo.y, c.y - half.y), std::min(lo.z, c.z - half.z)};
        hi = {std::max(hi.x, c.x + half.x), std::max(hi.y, c.y + half.y), std::max(hi.z, c.z + half.z)};
        any = true;
    }
    // The middle of the joint bounds, not the mean of the centres: boxes spanning 0 to 2 and 4 to
    // 10 on an axis give 5, not 4.
    return any ? (lo + hi) * 0.5f : Vector3{0, 0, 0};
}

std::array<Vector3, 8> PhysicsQuery::BoxCorners(const engine::BoxCollider& box) {
    const Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
    const engine::Transform* t = box.GetTransform();
    // Goes round the lower face and then the upper face in the same order, so corner i + 4 lies
    // above corner i in the box's local space.
    const Vector3 local[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                              {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) corners[static_cast<size_t>(i)] = t->TransformPoint(local[i]);
    return corners;
}

std::array<Vector3, 8> PhysicsQuery::UnitCubeCorners(const Vector3& centre) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] =
            centre + Vector3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    return corners;
}
