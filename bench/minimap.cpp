// The mini-map on a 10,000-element land of 2,500 tiles (a 50 x 50 grid of ground and bridges, all
// open; per tile four elements: a field, a storage, berry bushes and decorations, so element
// cells, clusters and ground all occur): the configuration alone against a plain loop copying the
// same cells and regions from a precomputed list, and the configuration with the dialog's layout
// against a plain loop making the same cell objects from that list. Allocations per cell
// reported.
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/homeland/ui/MiniMapDialog.h"
#include "engine/core/Log.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/MiniMapConfigBuilder.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"

namespace {

using ::Core::Model::WorldV2::LandConfig::MiniMapCfg;
using ::Core::Model::WorldV2::LandConfig::MiniMapRegionCfg;
using ::Core::Model::WorldV2::LandConfig::MiniMapTileCfg;

// Builds one synthetic land on first use and times four ways of turning it into mini-map cells.
// The fixture holds the land, a configuration already built from it and an instantiated dialog;
// each benchmark fetches that same instance before it reads the allocation count, so setup stays
// out of the figures. The two plain loops take their cells from the stored configuration, which
// keeps their cell count equal to the builder's. At the end main compares the timings in pairs,
// looked up by benchmark name.
constexpr int kSide = 50, kPerTile = 4;

// Gives the middle of a 6-unit tile, divided by the land's scale. At scale 1, c = 1 gives 3, c = 2
// gives 9 and c = -1 gives -3; c = 0 lands on 3 as well. The fixture passes 1 to 50 only.
float Centre(int c, float scale) { return (c > 0 ? c - 0.5f : c + 0.5f) * 6.0f / scale; }

struct Land {
    // Declared first, so the player exists before the constructor body instantiates the dialog,
    // and is destroyed after the other members.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<LandDetail> land = std::make_shared<LandDetail>();
    std::shared_ptr<MiniMapCfg> expected;

    Land() {
        engine::Log::SetConsole(false);
        land->Data = std::make_shared<homeland_model::LandDetailData>();
        int element = 1;
        for (int z = 1; z <= kSide; ++z)
            for (int x = 1; x <= kSide; ++x) {
                // Ids run row by row from 1: x = 1, z = 2 gives 51, and the last tile is 2500.
                const int tile = (z - 1) * kSide + x;
                auto t = std::make_shared<homeland_model::TileInfoProfile>();
                t->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
                t->basic->id = tile;
                // Integer division cuts the land into five strips of ten columns: x = 10 is still
                // region 1, x = 11 starts region 2, x = 50 is in region 5.
                t->basic->regionId = 1 + (x - 1) / 10;
                t->basic->worldPos = {Centre(x, land->ScaleFactor), 0, Centre(z, land->ScaleFactor)};
                t->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
                // Every seventh id is a bridge, 357 of the 2,500 tiles; the rest are ground.
                t->attr->modelId = tile % 7 == 0 ? "tile_entity_bridge" : "tile_entity_ground";
                land->TileProfiles.Set(tile, t);
                auto data = std::make_shared<homeland_model::TileData>();
                data->state = 1;
                land->Data->tileMap.SetItem(tile, data);
                // The element id carries on across tiles: tile 1 gets 1 to 4, tile 2 gets 5 to 8,
                // and the last id is 10,000.
                for (int k = 0; k < kPerTile; ++k, ++element) {
                    auto e = std::make_shared<homeland_model::ElementInfoProfile>();
                    e->basic->id = element;
                    e->basic->tileId = tile % 3 == 0 ? tile : 0;  // two tiles in three keep their elements unplaced
                    e->basic->worldPos = t->basic->worldPos;
                    static const char* const kModels[] = {"crop_entity_field_1", "storage_entity", "crop_entity_berry_1",
                                                          "decoration_entity_3"};
                    // Four consecutive values of k reach all four models, so a tile has one of
                    // each; adding the tile id only changes which comes first. Tile 3 starts with
                    // the decoration, tile 4 with the field.
                    e->attr->modelId = kModels[(tile + k) % kPerTile];
                    land->ElementProfiles.Set(element, e);
                }
            }
        HomelandContext::LandDetail = land;
        // Runs once the loops have stored all tiles and elements, and ahead of the first Build.
        LandDetailIndexer::BuildTileGridIndex(*land);
        // Made by the same builder, with the same flag, that the benchmarks time, so it serves as
        // the plain loops' list and as the cell count for the per-cell figures.
        expected = MiniMapConfigBuilder::Build(*land, true);
        // Flattens the id-keyed regions into the list that Layout takes. The pointers are shared
        // with the configuration, not copies of the regions.
        for (const auto& [id, r] : expected->regionCfg) regions.push_back(r);
        // The template has to be registered before the next line looks it up by name.
        CoreGamePlay::Peripheral::View::MiniMap::Scripts::MiniMapDialog::RegisterTemplate();
        dialogRoot = engine::Instantiate(engine::Template::Get(Dialog::kTemplate));
        dialog = dialogRoot->GetComponent<Dialog>();
    }
    using Dialog = CoreGamePlay::Peripheral::View::MiniMap::Scripts::MiniMapDialog;
    std::vector<std::shared_ptr<MiniMapRegionCfg>> regions;
    engine::GameObject* dialogRoot = nullptr;
    Dialog* dialog = nullptr;
    // The function-local static is built on the first call and then shared by the benchmarks, so a
    // change one of them makes to the dialog is seen by those that run later.
    static Land& Get() {
        static Land l;
        return l;
    }
};

void BM_PlainCellsFromList(benchmark::State& state) {
    const MiniMapCfg& list = *Land::Get().expected;
    const long before = bench::Allocations();
    for (auto _ : state) {
        MiniMapCfg cfg;
        // Copies each cell into a new object instead of sharing the pointer, since sharing would
        // leave out the allocation being compared. The vector grows without a reserve, and cfg is
        // destroyed in each iteration, so growth and freeing are timed too.
        for (const auto& c : list.tileCfg) cfg.tileCfg.push_back(std::make_shared<MiniMapTileCfg>(*c));
        for (const auto& [id, r] : list.regionCfg) cfg.regionCfg.Set(id, std::make_shared<MiniMapRegionCfg>(*r));
        benchmark::DoNotOptimize(cfg);
    }
    state.counters["cells"] = double(list.tileCfg.size());
    bench::SetAllocationCounter(state, "allocs/cell", before, double(list.tileCfg.size()));
}

void BM_MiniMapConfigBuild(benchmark::State& state) {
    const LandDetail& land = *Land::Get().land;
    const double cells = double(Land::Get().expected->tileCfg.size());
    const long before = bench::Allocations();
    // The returned configuration is a temporary that dies at the end of the statement, so its
    // release is part of the time, as in the plain copy.
    for (auto _ : state) benchmark::DoNotOptimize(MiniMapConfigBuilder::Build(land, true));
    state.counters["cells"] = cells;
    bench::SetAllocationCounter(state, "allocs/cell", before, cells);
}

// The same cell objects from the list: the item template placed and coloured, under one root.
void BM_PlainCellObjectsFromList(benchmark::State& state) {
    Land& l = Land::Get();
    const MiniMapCfg& list = *l.expected;
    // Cells go under the dialog's own content root, giving them a real parent in the dialog's
    // hierarchy.
    engine::Transform* root = l.dialog->contentRoot;
    const long before = bench::Allocations();
    for (auto _ : state) {
        std::vector<engine::GameObject*> made;
        made.reserve(list.tileCfg.size());
        for (const auto& c : list.tileCfg) {
            engine::GameObject* go = engine::Instantiate(engine::Template::Get(Land::Dialog::kItemAsset), root);
            auto* item = go->GetComponent<CoreGamePlay::Peripheral::View::MiniMap::Scripts::MiniMapItemBase>();
            // A cell is 90 units wide and high here, so tile index 2 lands at 180.
            item->rect->anchoredPosition = engine::Vector2(float(c->tileIndexX) * 90.0f, float(c->tileIndexZ) * 90.0f);
            item->bgImage->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
            made.push_back(go);
        }
        // Destroyed inside the timed loop, so cells don't pile up under the root from one
        // iteration to the next. No player tick runs here, so the removal can't be left to a later
        // frame.
        for (engine::GameObject* go : made) engine::DestroyImmediate(go);
    }
    bench::SetAllocationCounter(state, "allocs/cell", before, double(list.tileCfg.size()));
}

void BM_MiniMapBuildAndLayout(benchmark::State& state) {
    Land& l = Land::Get();
    const double cells = double(l.expected->tileCfg.size());
    const long before = bench::Allocations();
    for (auto _ : state) {
        const auto cfg = MiniMapConfigBuilder::Build(*l.land, true);
        // The region list comes from the fixture, so flattening it isn't timed; only the tile
        // cells come from the configuration just built.
        l.dialog->Layout(cfg->tileCfg, l.regions, engine::Vector3(60, 0, 60));
    }
    // Read back from the dialog after the last Layout, while the per-cell allocation figure uses
    // the expected configuration's count.
    state.counters["cells"] = double(l.dialog->Cells().size());
    bench::SetAllocationCounter(state, "allocs/cell", before, cells);
}

// These function names are also the strings main looks up, so a rename has to be made in both
// places.
BENCHMARK(BM_PlainCellsFromList);
BENCHMARK(BM_MiniMapConfigBuild);
BENCHMARK(BM_PlainCellObjectsFromList);
BENCHMARK(BM_MiniMapBuildAndLayout);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("mini-map configuration", "BM_MiniMapConfigBuild", "BM_PlainCellsFromList", 0);
        // The ratio is the first benchmark's time over the second's: 6 ms against 2 ms gives 3.0,
        // the limit here.
        reporter.PrintRatio("mini-map configuration and layout", "BM_MiniMapBuildAndLayout",
                            "BM_PlainCellObjectsFromList", 3.0);
    });
}
