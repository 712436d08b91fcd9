// The homeland's scene objects, measured in the same run:
//   building a 10,000-element map (2,500 tiles on four islands, groups of ten) with
//   MapCreator.Build and activating every view, against instantiating and parenting the same
//   templates in a plain loop (limit 1.5x; allocations per element reported);
//   a homeland frame with the player standing still outside every trigger (no allocation).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "model/LandConfig.h"

#include "BenchSupport.h"

namespace {

// Ten thousand elements over 2,500 tiles gives four elements per tile, and 2,500 tiles over four
// regions gives 625 tiles per island. Both build benchmarks loop over these same counts, so a
// change here alters both sides of the ratio together.
constexpr int kTiles = 2500, kElements = 10000, kRegions = 4;

// Both build benchmarks call this, and the library may enter a benchmark function several times
// while it settles on an iteration count, so the flag keeps each name registered once.
void RegisterTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    // The island carries two child roots because the plain loop parents tiles under rootTile and
    // ungrouped elements under rootElement.
    engine::Template::Register("b_island", [](engine::GameObject& r) {
        auto* i = r.AddComponent<IslandEntity>();
        i->rootTile = engine::GameObject::Create("Tiles", r.GetTransform())->GetTransform();
        i->rootElement = engine::GameObject::Create("Elements", r.GetTransform())->GetTransform();
    });
    engine::Template::Register("b_tile", [](engine::GameObject& r) { r.AddComponent<TileEntity>(); });
    engine::Template::Register("b_deco", [](engine::GameObject& r) {
        r.AddComponent<VisualOnlyEntity>();
        engine::GameObject::Create("Mesh", r.GetTransform());
    });
    engine::Template::Register("b_group", [](engine::GameObject& r) { r.AddComponent<ElementGroupEntity>(); });
}

// The land is built on the first call and then handed out by reference, so both build benchmarks
// work from the same data. Each fetches it before its measured loop, which keeps the construction
// out of the timings.
LandDetail& Land() {
    static LandDetail land;
    static bool built = false;
    if (built) return land;
    built = true;
    land.ScaleFactor = 0.5f;
    for (int r = 1; r <= kRegions; ++r) land.Regions.Set(r, std::make_shared<::Core::Model::WorldV2::LandRegion::RegionInfo>());
    for (int t = 1; t <= kTiles; ++t) {
        auto p = std::make_shared<homeland_model::TileInfoProfile>();
        p->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
        p->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
        p->basic->id = t;
        // Region ids start at 1 and go round: tile 1 is in region 1, tile 4 in region 4, tile 5 in
        // region 1 again.
        p->basic->regionId = 1 + (t - 1) % kRegions;
        // Tiles lie in rows of 50, 12 units apart: tile 49 is at x 588, z 0, and tile 50 starts
        // the next row at x 0, z 12.
        p->basic->worldPos = {static_cast<float>(t % 50) * 12, 0, static_cast<float>(t / 50) * 12};
        p->attr->modelId = "b_tile";
        land.TileProfiles.Set(t, p);
    }
    for (int e = 1; e <= kElements; ++e) {
        auto p = std::make_shared<homeland_model::ElementInfoProfile>();
        p->basic->id = e;
        // Elements are dealt out over the tiles in turn, so element 2500 is on tile 2500 and
        // element 2501 is back on tile 1. An element has no region of its own here; the plain loop
        // finds it through the tile.
        p->basic->tileId = 1 + (e - 1) % kTiles;
        p->basic->worldPos = {static_cast<float>(e % 100), 0, static_cast<float>(e / 100)};
        // Element 10 gets group id 101, element 20 gets 201 and element 10000 gets 100001. The
        // others get 0, which the plain loop reads as having no group.
        p->basic->groupId = e % 10 == 0 ? (e / 10) * 100 + 1 : 0;
        p->attr->modelId = "b_deco";
        land.ElementProfiles.Set(e, p);
    }
    return land;
}

void BM_MapCreatorBuild(benchmark::State& state) {
    engine::Log::SetConsole(false);
    RegisterTemplates();
    LandDetail& land = Land();
    long allocs = 0;
    for (auto _ : state) {
        auto* map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
        auto* creator = map->GetGameObject()->AddComponent<MapCreator>();
        // The map and the templates have to be in place before Build, which is given only the
        // land.
        creator->map = map;
        creator->assetData.islandEntityPre = engine::Template::Get("b_island");
        creator->assetData.tileEntityPres = {engine::Template::Get("b_tile")};
        creator->assetData.eleEntityPres = {engine::Template::Get("b_deco")};
        creator->assetData.eleGroupEntityPres = {{1, engine::Template::Get("b_group")}};
        // The allocation count covers Build and the activation alone. Creating the map object and
        // filling assetData above is timed but not counted.
        const long before = bench::Allocations();
        creator->Build(nullptr, &land);
        // The plain loop also activates each element, so this belongs to the measured work.
        for (EleEntity* e : map->eleEntities) e->GetGameObject()->SetActive(true);
        allocs += bench::Allocations() - before;
        state.PauseTiming();
        // The map is destroyed inside each iteration so that scenes don't pile up, and with the
        // timer paused so that teardown doesn't count as building.
        engine::DestroyImmediate(map->GetGameObject());
        state.ResumeTiming();
    }
    // The total runs over all iterations, so it is divided by both counts: 30,000 allocations in
    // two iterations come to 1.5 per element.
    state.counters["allocs/element"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kElements);
}
BENCHMARK(BM_MapCreatorBuild)->Unit(benchmark::kMillisecond);

void BM_PlainInstantiate(benchmark::State& state) {
    RegisterTemplates();
    LandDetail& land = Land();
    // The templates are looked up once, before the loop, so the baseline times instantiating,
    // parenting and placing without the lookups.
    const engine::Template island = engine::Template::Get("b_island"), tile = engine::Template::Get("b_tile"),
                           deco = engine::Template::Get("b_deco"), group = engine::Template::Get("b_group");
    for (auto _ : state) {
        auto* root = engine::GameObject::Create("Map");
        std::vector<IslandEntity*> islands;
        for (int r = 1; r <= kRegions; ++r) islands.push_back(engine::Instantiate(island, root->GetTransform())->GetComponent<IslandEntity>());
        for (int t = 1; t <= kTiles; ++t) {
            const auto& p = *land.TileProfiles.Find(t);
            // Region ids start at 1 and the vector at 0, hence the subtraction.
            auto* go = engine::Instantiate(tile, islands[p->basic->regionId - 1]->rootTile);
            // The 0.5 repeats the ScaleFactor set in Land(); the two must stay equal for both
            // benchmarks to use the same scale.
            go->GetTransform()->SetPosition(MapCreator::WorldPosition(p->basic->worldPos, 0.5f));
        }
        // Dividing a group id by 100 gives slots 1 to 1000, which fit in the 1,002 entries; slot 0
        // stays empty.
        std::vector<engine::GameObject*> groups(kElements / 10 + 2, nullptr);
        for (int e = 1; e <= kElements; ++e) {
            const auto& p = *land.ElementProfiles.Find(e);
            const auto& t = *land.TileProfiles.Find(p->basic->tileId);
            engine::Transform* parent = islands[t->basic->regionId - 1]->rootElement;
            auto* go = engine::Instantiate(deco, parent);
            if (p->basic->groupId) {
                // This is a reference to the slot, so a group created on the next line is stored
                // for later elements with the same id. Id 101 maps to slot 1.
                auto*& g = groups[p->basic->groupId / 100];
                if (!g) g = engine::Instantiate(group, parent);
                go->GetTransform()->SetParent(g->GetTransform(), false);
            }
            // The position is set after the last change of parent, so moving the element under its
            // group can't disturb it.
            go->GetTransform()->SetPosition(MapCreator::WorldPosition(p->basic->worldPos, 0.5f));
            go->SetActive(true);
        }
        state.PauseTiming();
        engine::DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainInstantiate)->Unit(benchmark::kMillisecond);

// The packaged scene's views (main home, warehouse, site, field) and an idle player outside them.
void BM_HomelandFrameIdle(benchmark::State& state) {
    MapAssetData assets;
    // Without the packaged templates there is nothing to instantiate, so the benchmark reports an
    // error instead of timing an empty scene.
    if (!HomelandScene::RegisterPackagedTemplates(assets)) {
        state.SkipWithError("the scene description is missing");
        return;
    }
    auto clock = std::make_shared<engine::ManualClock>();
    auto player = std::make_unique<engine::Player>(clock);
    auto* root = engine::GameObject::Create("Scene");
    for (const char* name : {"main_home", "warehouse", "building_site", "workshop", "farm_group", "producer_hen"})
        engine::Instantiate(name, root->GetTransform());
    auto* hero = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    hero->id = 106;
    // Ten frames run first so that one-off work after creation stays out of the allocation count.
    for (int i = 0; i < 10; ++i) player->Tick(1.0f / 60.0f);
    const long before = bench::Allocations();
    for (auto _ : state) player->Tick(1.0f / 60.0f);
    // The counter is set before the teardown below, so destroying the scene has no part in it.
    bench::SetAllocationCounter(state, "allocs/frame", before);
    engine::DestroyImmediate(root);
    engine::DestroyImmediate(hero->GetGameObject());
    player.reset();
}
BENCHMARK(BM_HomelandFrameIdle);

// A counter that can't be found, for instance because its benchmark was filtered out, prints
// nothing. A negative limit prints the value without a verdict. The comparison uses the unrounded
// value, so with limit 0 a result of 0.0004 prints as 0.000 and still reads OVER.
void PrintCounter(const bench::RatioReporter& r, const char* bm, const char* counter, double limit) {
    double v = 0;
    if (!r.Counter(bm, counter, v)) return;
    std::printf("%-40s %s %.3f%s\n", bm, counter, v, limit < 0 ? "" : (v <= limit ? "  ok" : "  OVER"));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("map build, creator / plain", "BM_MapCreatorBuild", "BM_PlainInstantiate", 1.5);
        // The limit of -1 makes this figure informative only, while the idle frame below must
        // reach exactly 0.
        PrintCounter(r, "BM_MapCreatorBuild", "allocs/element", -1);
        PrintCounter(r, "BM_HomelandFrameIdle", "allocs/frame", 0);
    });
}
