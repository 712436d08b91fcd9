#pragma once
// The walkable mesh: baked at run time from triangles (Recast), queried through Detour. One mesh
// is current at a time; queries use preallocated buffers and never allocate. Area masks select
// polygons by area bit (walkable ground is area 0, mask 1).
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int32_t mask = 0;
    bool hit = false;
};

// A path's corners (start and end included) in a fixed buffer.
class NavMeshPath {
public:
    static constexpr int kMaxCorners = 256;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    int cornerCount = 0;
    Vector3 corners[kMaxCorners];

    void ClearCorners() {
        cornerCount = 0;
        status = NavMeshPathStatus::PathInvalid;
    }
    float Length() const;
};

class NavMesh {
public:
    static constexpr int32_t kAllAreas = -1;
    // Points whose coordinates are not finite or exceed this magnitude are refused by queries.
    static constexpr float kMaxCoordinate = 1.0e6f;

    // Bakes triangles (xyz per vertex, three indices per triangle) and makes the result current.
    // No walkable triangle gives an empty mesh (one log line). False when the bake failed or
    // came out empty.
    static bool Build(const float* verts, int vertCount, const int* tris, int triCount, const NavSettings& settings);
    static void Clear();
    static bool Empty();
    static int PolygonCount();
    // Counts bakes since start; agents compare it to re-settle on a new mesh.
    static uint32_t Version();

    // The nearest walkable point within maxDistance of source among the areas of areaMask.
    static bool SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int32_t areaMask);
    // A path between two points; false when no path (status invalid). A partial path ends at
    // the walkable point nearest the target.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath* path);
    // Walks the mesh surface from source towards target; true when an edge blocks the way
    // (hit holds where), false when target is reached.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit* hit, int32_t areaMask);

    static bool ValidPoint(const Vector3& p);

    struct Impl;
};

}  // namespace engine
