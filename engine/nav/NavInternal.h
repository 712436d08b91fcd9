#pragma once
// Shared state of the current walkable mesh (internal to engine/nav).
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

class NavAgent;

struct NavMesh::Impl {
    static constexpr int kMaxPolys = 1024;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavSettings settings;
    uint32_t version = 0;
    std::vector<NavAgent*> agents;  // in order of enabling
    dtPolyRef polys[kMaxPolys];
    float straight[NavMeshPath::kMaxCorners * 3];

    static Impl& Get();
    void Reset();
};

inline void NavFilter(dtQueryFilter& f, int32_t areaMask) {
    // Polygon flags carry their area bit.
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
}

}  // namespace engine
