// The exposure manager's refresh on a cell change: a 10,000-element land on 100 tiles, the nine
// tiles around the player holding 300 exposure spots (all taken) among their 900 elements, 200
// exposures waiting. Baseline: a plain loop over the same nine region sets making the same
// element checks.
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameData.h"
#include "game/exposure/ExposureEntityBase.h"
#include "game/exposure/ExposureManager.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

// Builds one fixed world and times the exposure manager's reaction to a cell change against a bare
// scan of the same nine tiles. Both benchmarks share the world through TheWorld, so its setup runs
// once and stays out of the timings. The refresh is triggered by invoking the area's Changed event
// with the tiles left as they were, which repeats the same full-occupancy case. Each benchmark
// checks that it really deals with 300 spots, since a smaller number would make the ratio
// meaningless.
constexpr int kElements = 10000, kTiles = 100, kSpots = 300, kPlaced = 300, kWaiting = 200;

// The constructor's order matters: land, template and exposure data are all in place before Init
// hands the area to the manager.
struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<LandDetail> land = std::make_shared<LandDetail>();
    GridCellNeighbourhood area;
    engine::GameObject* go = nullptr;
    ExposureManager* manager = nullptr;

    World() {
        engine::Log::SetConsole(false);
        GameData::Reset();
        land->Data = std::make_shared<homeland_model::LandDetailData>();
        HomelandContext::LandDetail = land;
        engine::Template::Register("exposure_entity_1", [](engine::GameObject& root) {
            root.AddComponent<ExposureEntityBase>()->floatingAnim = false;
        });
        // Tiles 1..9 are the player's; every third element there is a spot.
        int spots = 0;
        // Ids are dealt round the tiles, 100 to each. In every block of 100 ids the first nine
        // fall on tiles 1 to 9, and three of those nine are multiples of 3, which gives exactly
        // 300 spots. Id 102 lands on tile 2 and is a spot; id 12 lands on tile 12 and is not.
        for (int id = 1; id <= kElements; ++id) {
            const int tile = 1 + (id - 1) % kTiles;
            const bool near = tile <= 9;
            const bool spot = near && spots < kSpots && id % 3 == 0;
            spots += spot;
            auto profile = std::make_shared<homeland_model::ElementInfoProfile>();
            profile->basic->id = id;
            profile->basic->pos = {id % 50, 0, id / 50};
            profile->attr->eleType = spot ? ExposureManager::kSpotType : 1 + id % 5;
            land->ElementProfiles.Set(id, profile);
            land->ElementsByTile[tile].Add(id);
            auto data = std::make_shared<homeland_model::ElementData>();
            data->levelStage = std::make_shared<Core::Model::WorldV2::Element::LevelStage>();
            data->levelStage->lv.SetValue(1);
            land->Data->elementMap.SetItem(id, data);
        }
        for (int d = 0; d < 9; ++d) area.NeighbourTiles[static_cast<size_t>(d)] = d + 1;
        auto& map = GameData::User().exposureData->newExposureContentMap;
        // 500 exposures compete for 300 spots, which leaves 200 waiting. The first 300 get
        // priority 1000 and the rest 0 to 16, so the two groups never tie: number 299 has 1000,
        // number 300 has 300 % 17 = 11.
        for (int i = 0; i < kPlaced + kWaiting; ++i) {
            auto e = std::make_shared<Core::Model::Exposure::ExposureData>();
            e->exposureId = "exposure_" + std::to_string(i);
            e->templateId = 1;
            e->exhibitState = 1;
            e->priority = i < kPlaced ? 1000 : i % 17;
            map.SetItem(*e->exposureId, e);
        }
        go = engine::GameObject::Create("Exposures");
        manager = go->AddComponent<ExposureManager>();
        manager->Init(&area);
    }
};

// Built on the first call and never deleted, so the player and its objects are not torn down
// during static destruction at exit.
World& TheWorld() {
    static World* world = new World();
    return *world;
}

void BM_PlainRegionLoop(benchmark::State& state) {
    World& w = TheWorld();
    std::vector<int32_t> found;
    // Reserved for the full result, and clear keeps the capacity, so the baseline does not pay for
    // growing the vector.
    found.reserve(kSpots);
    for (auto _ : state) {
        found.clear();
        for (int32_t tile : w.area.NeighbourTiles) {
            const auto* elements = w.land->ElementsByTile.Find(tile);
            if (!elements) continue;
            for (int32_t id : *elements) {
                const auto* profile = w.land->ElementProfiles.Find(id);
                if (!profile || (*profile)->attr->eleType != ExposureManager::kSpotType) continue;
                if (ElementQuery::IsBuilt(id)) found.push_back(id);
            }
        }
        benchmark::DoNotOptimize(found.data());
    }
    // Looks at the last pass only. An exact match also shows that all the spots count as built and
    // that no ordinary element shares the spot type.
    if (static_cast<int>(found.size()) != kSpots) state.SkipWithError("spots not found");
}

void BM_ExposureRefresh(benchmark::State& state) {
    World& w = TheWorld();
    // Checked before timing: with free spots left, the first refresh could place exposures and
    // later ones would do different work.
    if (w.manager->OccupiedSpots().Count() != kSpots) state.SkipWithError("spots not all taken");
    w.area.Changed.Invoke(w.area);  // the scratch lists grow here
    const long before = bench::Allocations();
    for (auto _ : state) w.area.Changed.Invoke(w.area);
    bench::SetAllocationCounter(state, "allocs/refresh", before);
}

BENCHMARK(BM_PlainRegionLoop);
BENCHMARK(BM_ExposureRefresh);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("exposure refresh on a cell change", "BM_ExposureRefresh", "BM_PlainRegionLoop", 2.0);
    });
}
