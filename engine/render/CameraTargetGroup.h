#pragma once
// A set of transforms that a look-at camera keeps in frame, each with a weight and a radius. The
// group's own transform stands at the weighted centre of its active members every frame (aim a
// virtual camera's `lookAt` at it); a group without active members stays where it is.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class CameraTargetGroup : public Clonable<CameraTargetGroup> {
public:
    struct Target {
        Ref<Transform> target;
        float weight = 1;
        float radius = 1;
    };
    std::vector<Target> m_Targets;

    void AddMember(Transform* t, float weight, float radius);
    // Weighted centre of the active members with a positive weight; `fallback` without any.
    Vector3 Centre(const Vector3& fallback) const;
    void Update() override;
};

}  // namespace engine
