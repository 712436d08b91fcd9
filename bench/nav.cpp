// The walkable mesh against raw Recast/Detour, measured in the same run:
//   nearest walkable point plus path between seeded random pairs on a baked 200 x 200 m land
//   with 400 obstacles, through engine/nav and through the same dtNavMeshQuery calls made
//   directly (limit: engine/nav at no less than 0.8x their rate; no allocation per query);
//   rebuilding a 50- and a 200-tile land through engine/nav and through the raw Recast pipeline
//   on the same triangles (limit 1.2x; milliseconds per tile reported);
//   a frame with 50 idle characters on the mesh (no allocation).
#include <benchmark/benchmark.h>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "game/survival/Character.h"

#include "BenchSupport.h"

namespace {

// Generates box-built lands as triangle soup, then times path queries, mesh rebuilds and idle
// frames on them through the engine and, for the first two, through direct library calls. Both
// sides of a comparison get the same triangles, settings and seeded points, so the difference lies
// in the code around the library. The navigation mesh is global state: the query benchmarks share
// one land built on demand, while the rebuild and frame benchmarks replace it and clear it when
// done. That makes the registration order matter, with the queries first.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // Appends a closed box given by centre and half extents. The bits of i pick the corner: bit 0
    // is +x, bit 1 is +y, bit 2 is +z, so corner 5 is (+x, -y, +z).
    void Box(float cx, float cy, float cz, float hx, float hy, float hz) {
        // Taken before the new corners are pushed, because the face table counts from 0 within a
        // box: the second box starts at vertex 8.
        const int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            verts.push_back(cx + ((i & 1) ? hx : -hx));
            verts.push_back(cy + ((i & 2) ? hy : -hy));
            verts.push_back(cz + ((i & 4) ? hz : -hz));
        }
        // The winding makes the normals point outwards. The first two triangles are the top and
        // face +y, which Recast's slope test needs; wound the other way, the top wouldn't count as
        // walkable.
        static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                         {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
        for (auto& f : faces)
            for (int k = 0; k < 3; ++k) tris.push_back(base + f[k]);
    }
};

// Shared by the obstacle and point generators. Each resets it before drawing, so their output
// doesn't depend on which ran first.
uint32_t g_seed = 12345;
float Rand01() {
    // A linear congruential step that relies on unsigned arithmetic wrapping at 2^32.
    g_seed = g_seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24, so the result can
    // be 0 but never reaches 1.
    return static_cast<float>(g_seed >> 8) / 16777216.0f;
}

Geometry LandWithObstacles() {
    Geometry g;
    // The slab's top lies at y = 0. The 2-unit cubes below stand on it, with centres within 95 of
    // the middle, so none hangs over the edge at 100.
    g.Box(0, -0.5f, 0, 100, 0.5f, 100);
    g_seed = 12345;
    for (int i = 0; i < 400; ++i) g.Box(Rand01() * 190 - 95, 1, Rand01() * 190 - 95, 1, 1, 1);
    return g;
}

// A land of `tiles` 6 x 6 tiles in a row-major square, each with a small obstacle.
Geometry TileLand(int tiles) {
    Geometry g;
    // Rounded up so that the tiles fit: 50 tiles give a side of 8, with six full rows and two
    // tiles in the seventh; 200 give a side of 15.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles))));
    for (int i = 0; i < tiles; ++i) {
        // Tile 9 at side 8 is column 1, row 1, so its centre is (9, 9). Neighbouring slabs have
        // half width 3 and meet edge to edge, which leaves no gap in the floor.
        const float x = static_cast<float>(i % side) * 6 + 3, z = static_cast<float>(i / side) * 6 + 3;
        g.Box(x, -0.5f, z, 3, 0.5f, 3);
        g.Box(x + 1, 0.5f, z + 1, 0.5f, 0.5f, 0.5f);
    }
    return g;
}

// Used by the engine builds and the raw bake alike, so a change here reaches both sides. Fields
// not set keep their defaults.
engine::NavSettings Settings() {
    engine::NavSettings s;
    s.agentRadius = 0.3f;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    return s;
}

// The raw Recast pipeline, the same steps and parameters as engine/nav's bake.
bool RawBake(const Geometry& g, const engine::NavSettings& s) {
    // False turns off the context's logging and timers, so they add nothing to the measured time.
    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast wants these in whole cells, rounded to the cautious side: height and radius up, climb
    // down. A radius of 0.3 with 0.3 cells becomes 1 cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: at 0.3 per cell, 64 cells are 5.76 square units and 400
    // cells are 36, the area of one 6 x 6 tile.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    // Six is also Detour's own limit per polygon; a larger value would make dtCreateNavMeshData
    // fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    // Leaves an agent's height of room above the highest vertex. The grid size below depends on x
    // and z only: 50 tiles span 48 x 42 units, which gives 160 x 140 cells.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is Recast's null area. The marking call writes only the triangles that are flat enough,
    // so the others have to start at zero; they are still rasterized as solid.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb);
    // The three filters change the walkable marks on the solid spans, so they have to run before
    // the compact heightfield is built from them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Pulls the walkable area back from walls and edges by the agent's radius, so a path can treat
    // the agent as a point.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The watershed partitioning in rcBuildRegions reads this distance field, so it has to come
    // first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        // A Detour filter accepts a polygon only if it shares a flag bit with the include mask;
        // with flags left at 0, no query could use the mesh.
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg: the radius is 0.3, not 1.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool ok = dtCreateNavMeshData(&p, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the data block to the mesh, and dtFreeNavMesh releases it; freeing
    // it here as well would be a double free.
    if (ok) mesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    q->init(mesh, 4096);
    dtFreeNavMeshQuery(q);
    dtFreeNavMesh(mesh);
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return ok;
}

// Holds 1,024 start and end points within 90 of the centre, at ground height. The fixed seed gives
// each benchmark's own copy the same points.
struct Pairs {
    std::vector<engine::Vector3> a, b;
    Pairs() {
        g_seed = 777;
        for (int i = 0; i < 1024; ++i) {
            a.push_back({Rand01() * 180 - 90, 0, Rand01() * 180 - 90});
            b.push_back({Rand01() * 180 - 90, 0, Rand01() * 180 - 90});
        }
    }
};

// Builds the shared land once. If Build fails the flag stays false and the next call tries again.
// NavMesh::Clear doesn't reset the flag, so this land must not be needed again after a benchmark
// that clears the mesh.
void EnsureLand() {
    static bool built = false;
    if (built) return;
    const Geometry g = LandWithObstacles();
    built = engine::NavMesh::Build(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.tris.data(),
                                   static_cast<int>(g.tris.size() / 3), Settings());
}

void BM_NavQueries(benchmark::State& state) {
    EnsureLand();
    static const Pairs pairs;
    // Kept across iterations and runs, so whatever storage the path holds can be reused instead of
    // being made for each query.
    static engine::NavMeshPath path;
    size_t i = 0;
    int complete = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        engine::NavMeshHit hit;
        // The mask works because there are 1,024 pairs, a power of two: query 1024 starts again at
        // pair 0.
        const size_t k = i++ & 1023;
        engine::NavMesh::SamplePosition(pairs.a[k], &hit, 4, 1);
        engine::NavMesh::CalculatePath(pairs.a[k], pairs.b[k], 1, &path);
        complete += path.status == engine::NavMeshPathStatus::PathComplete;
        benchmark::DoNotOptimize(path.cornerCount);
    }
    bench::SetAllocationCounter(state, "allocs/query", before);
    benchmark::DoNotOptimize(complete);
}
BENCHMARK(BM_NavQueries);

void BM_RawDetourQueries(benchmark::State& state) {
    EnsureLand();
    static const Pairs pairs;
    // Borrows the engine's own query object, so both benchmarks search the same mesh with the same
    // node pool.
    dtNavMeshQuery* q = engine::NavMesh::Impl::Get().query;
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    static dtPolyRef polys[1024];
    static float straight[256 * 3];
    // Half extents of the search box: ext reaches 2 units sideways and 4 up and down. The wider
    // ext4 uses the distance of 4 that the engine benchmark passes to SamplePosition.
    const float ext[3] = {2, 4, 2}, ext4[3] = {4, 4, 4};
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        const float a[3] = {pairs.a[k].x, pairs.a[k].y, pairs.a[k].z}, b[3] = {pairs.b[k].x, pairs.b[k].y, pairs.b[k].z};
        float near0[3], sp[3], tp[3];
        dtPolyRef r0 = 0, s = 0, t = 0;
        // Stands in for the SamplePosition call; the two lookups after it snap the path's ends to
        // the mesh. The start is therefore looked up twice on purpose.
        q->findNearestPoly(a, ext4, &filter, &r0, near0);
        q->findNearestPoly(a, ext, &filter, &s, sp);
        q->findNearestPoly(b, ext, &filter, &t, tp);
        int n = 0, corners = 0;
        // A reference of 0 means no polygon lay within the box; the path is then skipped and the
        // corner count stays 0.
        if (s && t) {
            q->findPath(s, t, sp, tp, &filter, polys, &n, 1024);
            // The limit of 256 corners matches the buffer, which has three floats for each. The
            // flags and polygon references aren't wanted, so null is passed for both.
            if (n) q->findStraightPath(sp, tp, polys, n, straight, nullptr, nullptr, &corners, 256);
        }
        benchmark::DoNotOptimize(corners);
    }
}
BENCHMARK(BM_RawDetourQueries);

void BM_NavRebuild(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    const Geometry g = TileLand(tiles);
    for (auto _ : state)
        engine::NavMesh::Build(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.tris.data(),
                               static_cast<int>(g.tris.size() / 3), Settings());
    // Dividing by the time and inverting turns this into milliseconds per tile: 10 builds of 50
    // tiles in 1 s give 0.5 per second, inverted 2, and 1000 ms over 500 tiles is 2 ms.
    state.counters["ms/tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * tiles * 1e-3,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::NavMesh::Clear();
}
// The arguments become part of the names, such as BM_NavRebuild/50, and main looks the results up
// under them.
BENCHMARK(BM_NavRebuild)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RawRecastRebuild(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    const Geometry g = TileLand(tiles);
    // Each iteration is a whole bake including the release of its buffers; the triangles are made
    // once, outside the loop.
    for (auto _ : state) benchmark::DoNotOptimize(RawBake(g, Settings()));
    state.counters["ms/tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * tiles * 1e-3,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawRecastRebuild)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Answers the movement questions with constants, so the frame benchmark measures characters that
// never move, turn or navigate.
class IdleCharacter : public Character {
public:
    int32_t id = 0;
    int32_t Id() const override { return id; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return false; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {0, 0, 1}; }
};

void BM_Frame50IdleCharacters(benchmark::State& state) {
    engine::Log::SetConsole(false);
    // The player comes before the game objects, as they are created without naming one.
    auto player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    const Geometry g = TileLand(50);
    engine::NavMesh::Build(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.tris.data(),
                           static_cast<int>(g.tris.size() / 3), Settings());
    for (int i = 0; i < 50; ++i) {
        auto* go = engine::GameObject::Create("npc");
        go->GetTransform()->SetPosition({static_cast<float>(i % 7) * 6 + 2, 0, static_cast<float>(i / 7) * 6 + 2});
        go->AddComponent<engine::NavAgent>()->radius = 0.3f;
        auto* c = go->AddComponent<IdleCharacter>();
        // Ids start at 1 and are set before Init, so Init already finds each character with its
        // own nonzero id.
        c->id = i + 1;
        c->Init();
    }
    // Ten frames run before the count is read, so one-time work in the first frames isn't charged
    // to the steady frame.
    for (int i = 0; i < 10; ++i) player->Tick(1.0f / 60.0f);
    const long before = bench::Allocations();
    for (auto _ : state) player->Tick(1.0f / 60.0f);
    bench::SetAllocationCounter(state, "allocs/frame", before);
    // The player is torn down while the mesh still exists; the mesh is cleared only afterwards.
    player.reset();
    engine::NavMesh::Clear();
}
BENCHMARK(BM_Frame50IdleCharacters);

// Prints nothing if the counter isn't found, for example when a filter left that benchmark out. A
// negative limit prints the value without a verdict. The verdict uses the unrounded value: with
// limit 0, 0.0004 shows as 0.000 but still reads OVER.
void PrintCounter(const bench::RatioReporter& r, const char* bm, const char* counter, double limit) {
    double v = 0;
    if (!r.Counter(bm, counter, v)) return;
    std::printf("%-40s %s %.3f%s\n", bm, counter, v, limit < 0 ? "" : (v <= limit ? "  ok" : "  OVER"));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // Rate at least 0.8x means time at most 1 / 0.8 = 1.25x.
        r.PrintRatio("queries, nav / raw Detour", "BM_NavQueries", "BM_RawDetourQueries", 1.25);
        // Only equal tile counts are compared. At the limit of 1.2, a raw bake of 10 ms allows the
        // engine 12 ms.
        r.PrintRatio("rebuild 50 tiles, nav / raw", "BM_NavRebuild/50", "BM_RawRecastRebuild/50", 1.2);
        r.PrintRatio("rebuild 200 tiles, nav / raw", "BM_NavRebuild/200", "BM_RawRecastRebuild/200", 1.2);
        PrintCounter(r, "BM_NavQueries", "allocs/query", 0);
        PrintCounter(r, "BM_NavRebuild/50", "ms/tile", -1);
        PrintCounter(r, "BM_NavRebuild/200", "ms/tile", -1);
        PrintCounter(r, "BM_Frame50IdleCharacters", "allocs/frame", 0);
    });
}
