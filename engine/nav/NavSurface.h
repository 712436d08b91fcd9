#pragma once
// Bakes the walkable mesh of the static, non-trigger colliders under its object (or within
// `size` around it when `useBounds`) and makes it current. Agents settle on the new mesh.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavSurface : public Behaviour {
public:
    NavSettings settings;
    int32_t agentTypeID = 0;  // the walker type the mesh is baked for
    int32_t layerMask = -1;
    bool collectChildrenOnly = true;  // false: every collider of the world
    bool buildOnEnable = false;

    void OnEnable() override;
    // Bakes now; false when the bake failed or no walkable triangle was found.
    bool BuildNavMesh();
    int TriangleCount() const { return lastTriangles_; }

private:
    int lastTriangles_ = 0;
};

}  // namespace engine
