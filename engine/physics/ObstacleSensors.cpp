/*
 * Gives each mounted sensor the nearest obstacle on its forward ray, after clearing the last
 * scan's results.
 */
#include "engine/physics/ObstacleSensors.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

void ObstacleSensors::Scan() {
    obstacleInPath = false;
    GameObject* self = GetGameObject();
    const Vector3 forward = GetTransform()->Forward();
    constexpr int kHits = 4;
    RaycastHit hits[kHits];
    for (auto& sensor : sensors) {
        sensor.weight = 0;
        sensor.hitNormal = Vector3::zero;
        if (!sensor.mount || rayLength <= 0) continue;
        const int n = Physics::RaycastNonAlloc(Ray{sensor.mount->Position(), forward}, hits, kHits, rayLength, layerMask, false);
        for (int i = 0; i < n; ++i) {
            const GameObject* other = hits[i].collider->GetGameObject();
            bool own = false;
            // Climbs from the hit collider through its parents, so a collider on a child of this
            // object counts as its own.
            for (const Transform* t = other->GetTransform(); t && !own; t = t->Parent()) own = t->GetGameObject() == self;
            if (own) continue;
            sensor.weight = 1 - hits[i].distance / rayLength;
            // A hit at the ray's very end would weigh 0, which reads as no hit.
            if (sensor.weight <= 0) sensor.weight = 1e-6f;
            sensor.hitNormal = hits[i].normal;
            obstacleInPath = true;
            break;
        }
    }
}

}  // namespace engine
