#pragma once
// A skinned mesh as recorded state: its bounds in the object's local space (as the animation
// last left them) and their world-space box.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"

namespace engine {

class SkinnedMeshRenderer : public Clonable<SkinnedMeshRenderer, Component> {
public:
    Bounds localBounds{{0, 0, 0}, {1, 1, 1}};
    bool enabled = true;

    // The local box's centre placed by the transform, its extents scaled by the lossy scale (a
    // rotation is not followed: a box about the rotated centre).
    Bounds bounds() const {
        const Transform* t = GetTransform();
        const Vector3 s = t->LossyScale();
        Bounds b;
        b.center = t->TransformPoint(localBounds.center);
        b.extents = {std::fabs(localBounds.extents.x * s.x), std::fabs(localBounds.extents.y * s.y), std::fabs(localBounds.extents.z * s.z)};
        return b;
    }
};

}  // namespace engine
