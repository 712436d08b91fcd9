#pragma once
// Virtual cameras of the camera rig: the last one enabled (on an active object) is live and
// drives the real camera; disabling it hands back to the one enabled before. Orthographic lenses
// keep their size here. Enabling and releasing are journalled (EffectJournal).
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class VirtualCamera : public Behaviour {
public:
    float orthographicSize = 10.0f;  // half the view height in world units

    void OnEnable() override;
    void OnDisable() override;

    // The live camera, or null.
    static VirtualCamera* Live();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Enabled();
};

// The screen's width divided by its height (1 when the screen has no height).
float ScreenAspect();

}  // namespace engine
