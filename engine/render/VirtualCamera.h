#pragma once
// Virtual cameras of the camera rig: the enabled one (on an active object) of the highest
// priority is live and drives the real camera, among equals the last one enabled; disabling it
// hands back to the next in that order. Orthographic lenses
// keep their size here. A camera's body keeps the follow offset from `follow`, its aim stage
// turns it towards `lookAt`, or with the Pov aim to its horizontal (yaw) and vertical (pitch) axis
// values in degrees, the vertical one held within its range. Enabling and releasing are journalled (EffectJournal).
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class VirtualCamera : public Clonable<VirtualCamera> {
public:
    enum class Aim : int8_t { DoNothing = 0, HardLookAt = 1, Composer = 2, Pov = 3 };
    struct PovAxes {
        float horizontalAxis = 0;
        float verticalAxis = 0;
        float minVertical = -70, maxVertical = 70;
    };

    float orthographicSize = 10.0f;  // half the view height in world units
    int32_t priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 5, -10};
    Aim aim = Aim::HardLookAt;
    float fieldOfView = 40.0f;
    PovAxes pov;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Where the camera stands and the direction it looks this frame.
    Vector3 Position() const;
    Vector3 AimDirection() const;

    // The live camera (highest priority, then latest enabled), or null.
    static VirtualCamera* Live();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Enabled();
};

// The screen's width divided by its height (1 when the screen has no height).
float ScreenAspect();

}  // namespace engine
