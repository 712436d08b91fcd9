/*
 * Casts into the caller's buffer and scans the hits for the smallest distance, without relying on
 * their order. The buffer's size caps how many hits are compared, and an empty buffer gives null
 * without a cast.
 */
#include "game/kit/PhysicsPick.h"

#include "engine/core/GameObject.h"

engine::GameObject* PhysicsPick::NearestHit(const engine::Ray& ray, std::span<engine::RaycastHit> buffer, float maxDistance,
                                            int32_t layerMask) {
    if (buffer.empty()) return nullptr;
    const int count = engine::Physics::RaycastNonAlloc(ray, buffer.data(), int(buffer.size()), maxDistance, layerMask);
    const engine::RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& hit = buffer[size_t(i)];
        if (!hit.collider) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    return nearest ? nearest->collider->GetGameObject() : nullptr;
}
