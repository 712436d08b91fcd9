/*
 * Bakes triangles into a Detour mesh with Recast and answers point, path and ray queries on it.
 * Build and Clear replace the one mesh held in NavMesh::Impl, raise the version and then notify
 * the listed agents, which query the new mesh at once. The queries follow one pattern: refuse bad
 * points, turn the area mask into a filter, snap to the nearest polygon, then ask Detour.
 * CalculatePath and Raycast write to buffers in Impl, so results there last until the next search
 * and such calls must not overlap between threads.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavInternal.h"

namespace engine {

namespace {

// Owns the bake's intermediate results, so an early return at whichever stage frees what was made
// so far. The free functions accept null for stages not reached.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Half extents for snapping path and ray ends: a point 3 above flat ground still finds it, since
// the box reaches 4 up and down but only 2 sideways.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};

void ToF(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

NavMesh::Impl& NavMesh::Impl::Get() {
    // Agent destructors use the list in here, so it has to outlive them, even at process exit.
    static Impl* impl = new Impl();  // lives for the process
    return *impl;
}

// The query refers to the mesh, so it goes first. Nulling both makes a repeated call do nothing
// and is what Empty tests.
void NavMesh::Impl::Reset() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
}

// Starts at the second corner, so a path of none or one has length 0.
float NavMeshPath::Length() const {
    float sum = 0;
    for (int i = 1; i < cornerCount; ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

bool NavMesh::ValidPoint(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}

bool NavMesh::Build(const float* verts, int vertCount, const int* tris, int triCount, const NavSettings& s) {
    Impl& im = Impl::Get();
    // The old mesh goes before the new one is tried, so after a failed bake no mesh is current.
    // The version rises either way.
    im.Reset();
    im.settings = s;
    ++im.version;
    bool ok = false;
    // The lambda lets a stage give up with a plain return while the failure handling and the
    // agents' notice below still run.
    [&] {
        if (vertCount <= 0 || triCount <= 0) return;
        for (int i = 0; i < vertCount * 3; ++i)
            if (!std::isfinite(verts[i])) {
                Log::Error("nav: bake refused non-finite vertices");
                return;
            }
        rcContext ctx(false);
        rcConfig cfg;
        std::memset(&cfg, 0, sizeof cfg);
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentSlope;
        // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
        // the mesh errs towards what the agent can do: with the defaults 2.0 / 0.1 = 20, 0.4 / 0.1
        // = 4, and 0.5 / 0.2 = 2.5 becomes 3.
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
        cfg.maxSimplificationError = 1.3f;
        // Areas are in cells: 8 * 8 = 64 cells of 0.2 cover 1.6 by 1.6 units.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = s.cellSize * 6;
        cfg.detailSampleMaxError = s.cellHeight;
        rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
        // A flat floor has equal lower and upper bounds; the agent's height gives the field some
        // vertical extent.
        cfg.bmax[1] += s.agentHeight;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        RecastParts p;
        p.solid = rcAllocHeightfield();
        if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;
        // Area 0 means not walkable. Triangles too steep keep it but are still rasterized, so they
        // stand as obstacles.
        std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *p.solid, cfg.walkableClimb))
            return;
        // The filters must run before the compact field is built, since that keeps only spans
        // still marked walkable.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
        p.chf = rcAllocCompactHeightfield();
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf)) return;
        // Shrinks the area by the agent's radius, so later searches can treat the agent as a
        // point. It has to precede the distance field and the regions, which are derived from what
        // is left.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return;
        if (!rcBuildDistanceField(&ctx, *p.chf)) return;
        if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return;
        p.cset = rcAllocContourSet();
        if (!rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset)) return;
        p.pmesh = rcAllocPolyMesh();
        if (!rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) return;
        p.dmesh = rcAllocPolyMeshDetail();
        if (!rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh))
            return;
        if (p.pmesh->npolys == 0) return;
        for (int i = 0; i < p.pmesh->npolys; ++i) {
            // Recast marks walkable ground as area 63, too large for the shift below. As area 0 it
            // gets flag 1 << 0 = 1, the bit NavFilter lets through for mask 1.
            if (p.pmesh->areas[i] == RC_WALKABLE_AREA) p.pmesh->areas[i] = 0;
            p.pmesh->flags[i] = static_cast<unsigned short>(1u << p.pmesh->areas[i]);
        }
        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof params);
        params.verts = p.pmesh->verts;
        params.vertCount = p.pmesh->nverts;
        params.polys = p.pmesh->polys;
        params.polyAreas = p.pmesh->areas;
        params.polyFlags = p.pmesh->flags;
        params.polyCount = p.pmesh->npolys;
        params.nvp = p.pmesh->nvp;
        params.detailMeshes = p.dmesh->meshes;
        params.detailVerts = p.dmesh->verts;
        params.detailVertsCount = p.dmesh->nverts;
        params.detailTris = p.dmesh->tris;
        params.detailTriCount = p.dmesh->ntris;
        // These three are in world units, unlike the cell counts in cfg.
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentClimb;
        rcVcopy(params.bmin, p.pmesh->bmin);
        rcVcopy(params.bmax, p.pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            Log::Error("nav: mesh data could not be made (too many vertices?)");
            return;
        }
        im.mesh = dtAllocNavMesh();
        // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; on failure it is still
        // ours to free.
        if (dtStatusFailed(im.mesh->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            im.Reset();
            return;
        }
        im.query = dtAllocNavMeshQuery();
        // Caps the nodes one search may use; a search that runs out returns its best path so far.
        if (dtStatusFailed(im.query->init(im.mesh, 4096))) {
            im.Reset();
            return;
        }
        ok = true;
    }();
    if (!ok) {
        im.Reset();
        Log::Warning("nav: bake gave an empty walkable mesh");
    }
    // Agents settle on the new mesh and re-plan; a copy, as settling may not change the list.
    for (NavAgent* a : im.agents) a->OnNavMeshChanged();
    return ok;
}

// With the query gone agents can't settle, so they lose their paths but keep their destinations.
void NavMesh::Clear() {
    Impl& im = Impl::Get();
    im.Reset();
    ++im.version;
    for (NavAgent* a : im.agents) a->OnNavMeshChanged();
}

bool NavMesh::Empty() { return Impl::Get().query == nullptr; }

int NavMesh::PolygonCount() {
    Impl& im = Impl::Get();
    if (!im.mesh) return 0;
    const dtNavMesh* m = im.mesh;
    // Build makes a mesh of a single tile, so tile 0 holds all its polygons.
    const dtMeshTile* t = m->getTile(0);
    return t && t->header ? t->header->polyCount : 0;
}

uint32_t NavMesh::Version() { return Impl::Get().version; }

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int32_t areaMask) {
    Impl& im = Impl::Get();
    if (hit) *hit = NavMeshHit{};
    // Written as a negation so that NaN is refused too; infinity passes and is cut to
    // kMaxCoordinate below.
    if (!im.query || !ValidPoint(source) || !(maxDistance >= 0)) return false;
    if (!std::isfinite(maxDistance) || maxDistance > kMaxCoordinate) maxDistance = kMaxCoordinate;
    dtQueryFilter filter;
    NavFilter(filter, areaMask);
    float c[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    ToF(source, c);
    dtPolyRef ref = 0;
    if (dtStatusFailed(im.query->findNearestPoly(c, ext, &filter, &ref, nearest)) || !ref) return false;
    const Vector3 p{nearest[0], nearest[1], nearest[2]};
    const float d = Vector3::Distance(p, source);
    // The search box reaches farther at its corners: with maxDistance 1, a point off by 0.9 in x
    // and z lies inside it but is 1.27 away.
    if (d > maxDistance) return false;
    if (hit) {
        hit->position = p;
        hit->normal = Vector3::up;
        hit->distance = d;
        unsigned char area = 0;
        im.mesh->getPolyArea(ref, &area);
        hit->mask = 1 << area;
        hit->hit = true;
    }
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath* path) {
    Impl& im = Impl::Get();
    // path must not be null. Clearing it first means a failure leaves no corners and an invalid
    // status.
    path->ClearCorners();
    if (!im.query || !ValidPoint(source) || !ValidPoint(target)) return false;
    dtQueryFilter filter;
    NavFilter(filter, areaMask);
    float s[3], t[3], sp[3], tp[3];
    ToF(source, s);
    ToF(target, t);
    dtPolyRef sref = 0, tref = 0;
    im.query->findNearestPoly(s, kExtents, &filter, &sref, sp);
    im.query->findNearestPoly(t, kExtents, &filter, &tref, tp);
    if (!sref || !tref) return false;
    int n = 0;
    im.query->findPath(sref, tref, sp, tp, &filter, im.polys, &n, Impl::kMaxPolys);
    if (n == 0) return false;
    float end[3];
    rcVcopy(end, tp);
    // A last polygon other than the target's marks a partial path, which then ends at that
    // polygon's closest point to the target.
    const bool complete = im.polys[n - 1] == tref;
    if (!complete) im.query->closestPointOnPoly(im.polys[n - 1], tp, end, nullptr);
    int corners = 0;
    // Pulls the polygon chain taut into corners, at most as many as both straight and
    // path->corners can hold.
    im.query->findStraightPath(sp, end, im.polys, n, im.straight, nullptr, nullptr, &corners,
                               NavMeshPath::kMaxCorners);
    for (int i = 0; i < corners; ++i)
        path->corners[i] = Vector3{im.straight[i * 3], im.straight[i * 3 + 1], im.straight[i * 3 + 2]};
    path->cornerCount = corners;
    path->status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return corners > 0;
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit* hit, int32_t areaMask) {
    Impl& im = Impl::Get();
    if (hit) *hit = NavMeshHit{};
    if (!im.query || !ValidPoint(source) || !ValidPoint(target)) return false;
    dtQueryFilter filter;
    NavFilter(filter, areaMask);
    float s[3], t[3], sp[3];
    ToF(source, s);
    ToF(target, t);
    dtPolyRef sref = 0;
    im.query->findNearestPoly(s, kExtents, &filter, &sref, sp);
    if (!sref) {
        if (hit) hit->position = source, hit->hit = true;
        return true;  // off the mesh: blocked at once
    }
    float tHit = 0, normal[3] = {0, 0, 0};
    int n = 0;
    im.query->raycast(sref, sp, t, &filter, &tHit, normal, im.polys, &n, Impl::kMaxPolys);
    // Detour reports a huge value when the ray gets through, so below 1 means an edge: 0.25 on a
    // ray of 10 stops it 2.5 from the start.
    const bool blocked = tHit < 1.0f;
    if (hit) {
        const Vector3 from{sp[0], sp[1], sp[2]};
        Vector3 to = target;
        // The ray ignores height, so the reported point keeps the start's level instead of
        // following the surface.
        to.y = from.y;
        const Vector3 at = blocked ? Vector3::Lerp(from, to, tHit) : to;
        hit->position = at;
        hit->normal = Vector3{normal[0], normal[1], normal[2]};
        hit->distance = Vector3::Distance(from, at);
        hit->hit = blocked;
        hit->mask = 1;
    }
    return blocked;
}

}  // namespace engine
