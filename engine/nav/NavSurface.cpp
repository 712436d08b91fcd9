/*
 * Gathers static collider triangles and bakes them into the one current mesh, on enable if asked
 * or on call.
 */
#include "engine/nav/NavSurface.h"

#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

void NavSurface::OnEnable() {
    if (buildOnEnable) BuildNavMesh();
}

bool NavSurface::BuildNavMesh() {
    std::vector<float> verts;
    std::vector<int> tris;
    Physics::CollectStaticGeometry(collectChildrenOnly ? GetGameObject() : nullptr, layerMask, verts, tris);
    // Three indices make a triangle, so 36 give 12.
    lastTriangles_ = static_cast<int>(tris.size() / 3);
    return NavMesh::Build(verts.data(), static_cast<int>(verts.size() / 3), tris.data(), lastTriangles_, settings);
}

}  // namespace engine
