#pragma once
// A skinned mesh as recorded state: the shared mesh and materials it draws, the bone transforms
// it is bound to, its bounds in the object's local space (as the animation last left them) and
// their world-space box.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;

class SkinnedMeshRenderer : public Clonable<SkinnedMeshRenderer, Component> {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::vector<Transform*> bones;  // bone j of the mesh's bind order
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

    // Bones that pointed into the copied tree point at their copies.
    void OnCloned(const CloneContext& ctx) override {
        for (Transform*& bone : bones) bone = ctx.Map(bone);
    }
};

}  // namespace engine
