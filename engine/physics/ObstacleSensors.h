#pragma once
// Forward-looking obstacle sensors of a vehicle: each sensor casts one ray from its mount point
// along the object's forward axis; a hit gives the sensor a weight (1 at the mount, falling to 0
// at the ray's end) and the hit's surface normal. `obstacleInPath` tells whether any sensor hit.
// Scans run in every fixed step, or on demand; the object's own colliders are not obstacles.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

struct ObstacleSensor {
    Ref<Transform> mount;  // its local x tells the side of the object it sits on
    float weight = 0;      // > 0 while the ray hits
    Vector3 hitNormal;
};

class ObstacleSensors : public Behaviour {
public:
    std::vector<ObstacleSensor> sensors;
    float rayLength = 4;
    int32_t layerMask = -1;
    bool obstacleInPath = false;

    void FixedUpdate() override { Scan(); }
    void Scan();
};

}  // namespace engine
