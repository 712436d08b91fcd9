#pragma once
// Ground probes (least form): a point put on the ground by a 1998-unit ray cast straight down from
// 999 units above it, against a layer mask, ignoring trigger volumes.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

class PhysicsQuery {
public:
    static bool Snap(const engine::Vector3& point, int32_t layerMask, engine::Vector3* ground) {
        engine::RaycastHit hit;
        const engine::Ray ray{point + engine::Vector3{0, 999, 0}, {0, -1, 0}};
        if (!engine::Physics::Raycast(ray, &hit, 1998, layerMask, false)) return false;
        *ground = hit.point;
        return true;
    }
};
