#pragma once
// The nearest object under a ray, with the hits written into the caller's buffer.
#include <cstdint>
#include <span>

#include "engine/physics/Physics.h"

namespace engine {
class GameObject;
}

class PhysicsPick {
public:
    // The object of the nearest collider hit (the first of equals), or null.
    static engine::GameObject* NearestHit(const engine::Ray& ray, std::span<engine::RaycastHit> buffer, float maxDistance,
                                          int32_t layerMask);
};
