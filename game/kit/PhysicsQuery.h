#pragma once
// Ray casts, layer-mask arithmetic and box geometry over the physics scene. Casts ignore trigger
// colliders unless told otherwise; a direction vector's length is the cast's reach and a vector of
// length at most 1e-5 is the zero direction.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {
class Transform;
}

class PhysicsQuery {
public:
    static constexpr int32_t kAllLayers = engine::Physics::kAllLayers;

    // Ground probe of the interactables: a ray from 999 units above `point`, 1998 long.
    static bool Snap(const engine::Vector3& point, int32_t layerMask, engine::Vector3* ground) {
        engine::RaycastHit hit;
        const engine::Ray ray{point + engine::Vector3{0, 999, 0}, {0, -1, 0}};
        if (!engine::Physics::Raycast(ray, &hit, 1998, layerMask, false)) return false;
        *ground = hit.point;
        return true;
    }

    // A collider below within `distance` that is neither `ignore` nor under it.
    static bool IsBlockedBelow(const engine::Transform* ignore, const engine::Vector3& origin, float distance, int32_t mask);
    // The layer of every collider below within `distance`, in hit order.
    static std::vector<int32_t> LayersBelow(const engine::Vector3& origin, float distance);
    // The first hit along `vector`, else where the unbounded ray meets y = 0 ahead, else zero.
    static engine::Vector3 HitOrGroundPlane(int32_t mask, const engine::Vector3& origin, const engine::Vector3& vector);
    // `point` is the hit, or `origin` without one.
    static bool TryHitAlong(const engine::Vector3& origin, const engine::Vector3& vector, int32_t mask,
                            engine::Vector3& point);
    // A cast down from h above `origin` over 2h; `point` is the hit or zero.
    static bool SnapToGround(const engine::Vector3& origin, int32_t mask, engine::Vector3& point, float halfHeight);
    // As SnapToGround on all layers; true when the first collider hit is on a layer of `mask`.
    static bool SnapToLayer(const engine::Vector3& origin, int32_t mask, engine::Vector3& point, bool ignoreTriggers,
                            float halfHeight);
    static bool RaycastAlong(const engine::Vector3& origin, const engine::Vector3& vector, engine::RaycastHit& hit,
                             int32_t mask = kAllLayers);

    static bool LayerInMask(int32_t layer, int32_t mask) { return (mask & MaskOfLayer(layer)) != 0; }
    static bool AnyLayerInMask(const std::vector<int32_t>& layers, int32_t mask);
    static int32_t MaskOfLayer(int32_t layer) {
        return static_cast<int32_t>(1u << static_cast<uint32_t>(((layer % 32) + 32) % 32));
    }
    // From layer 31 down to 0.
    static std::vector<int32_t> LayersOfMask(int32_t mask);
    static engine::Vector3 Upward(const engine::Vector3& v) { return v.y >= 0 ? v : v * -1.0f; }

    // The centre of the axis-aligned box around every box (rotation ignored); zero for none.
    static engine::Vector3 BoxesCenter(const std::vector<const engine::BoxCollider*>& boxes);
    // (min x, min y, min z), (max x, min y, min z), (max x, min y, max z), (min x, min y, max z),
    // then the same four at max y.
    static std::array<engine::Vector3, 8> BoxCorners(const engine::BoxCollider& box);
    // (−,−,−), (+,−,−), (−,+,−), (+,+,−), (−,−,+), (+,−,+), (−,+,+), (+,+,+) around `centre`.
    static std::array<engine::Vector3, 8> UnitCubeCorners(const engine::Vector3& centre);
};
