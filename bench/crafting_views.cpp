// The crafting views, measured in the same run:
//   a frame of one second with the crafting dialog's queue (8 rows, 4 counting down), its 12
//   recipe tiles and 20 workshop strips (one countdown each), against a plain loop formatting
//   those 24 countdowns into texts (limit 3x; allocations per frame reported, limit 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/CountdownFormat.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/ServerClock.h"
#include "game/crafting/ui/CraftablePanel.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"

#include "BenchSupport.h"

namespace {

using namespace homeland_model;
constexpr int kRows = 8, kCounting = 4, kTiles = 12, kStrips = 20;
// Both count seconds: kStart is the server time the run begins at, kLong the time left on the
// first craft. That craft ends at 1,801,000,000.
constexpr int64_t kStart = 1'800'000'000, kLong = 1'000'000;
// One-second frames: runs stay well short of kLong, so no countdown ends while measured.
constexpr int64_t kFrames = 500'000;

// Makes a queue with room for `slots` crafts, of which the first `crafting` are filled. Queue(4,
// 8) gives four entries and a limit of eight, Queue(1, 1) a single full slot.
std::shared_ptr<ElementCraftingData> Queue(int crafting, int slots) {
    auto d = std::make_shared<ElementCraftingData>();
    d->maxSlotCnt.SetValueWithoutEvent(slots);
    for (int i = 0; i < crafting; ++i) {
        auto s = std::make_shared<ElementCraftingSlotData>();
        s->recipeId = 1;
        s->count = 1;
        // Each craft ends a second after the one before it, so the countdowns in one queue differ.
        s->endTs = kStart + kLong + i;
        s->state.SetValueWithoutEvent(1);
        d->slotQueue.AsVector().push_back(s);
    }
    return d;
}

void BM_CraftingFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    auto clock = std::make_shared<engine::ManualClock>();
    auto player = std::make_unique<engine::Player>(clock);
    // The time source is hooked up and synced before any view is built, so the views start from
    // kStart and not from the machine's clock.
    TimeKit::SetupServerTimeGetter(&ServerClock::Now);
    ServerClock::Sync(kStart);
    ConfigTables::MapAttr = std::make_shared<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>();
    auto recipe = std::make_shared<RecipeInfo>();
    recipe->id = 1;
    recipe->cd = static_cast<int32_t>(kLong);
    recipe->outputItem.set_id(6);
    recipe->outputItem.set_type(1);
    recipe->outputItem.set_count(1);
    // The key has to equal the recipeId that the queue slots and the tiles carry, since all of
    // them refer to this one recipe.
    ConfigTables::MapAttr->recipeInfoMap.Set(1, recipe);
    auto* root = engine::GameObject::Create("Scene");
    root->AddComponent<CountDownCenter>();
    auto profile = std::make_shared<ElementInfoProfile>();
    // The recipe list is complete before the panel is built and given the profile.
    profile->attr->craft = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingInfo>();
    for (int i = 0; i < kTiles; ++i) {
        auto item = std::make_shared<::Core::Model::WorldV2::ElementConfig::CraftingItemInfo>();
        item->recipeId = 1;
        profile->attr->craft->craftingItemList.push_back(item);
    }
    auto* tiles = CraftablePanel::Build(root->GetTransform(), kTiles);
    tiles->Init({profile, nullptr, nullptr, nullptr, 26});
    auto* queue = CraftingQueuePanel::Build(root->GetTransform());
    CraftingQueuePanelData vm;
    vm.ElementId = 307;
    vm.CraftingData = Queue(kCounting, kRows);
    queue->Init(vm);
    // Owns the strips' data until the function returns, which is after the scene is destroyed, so
    // the data outlives the views shown from it.
    std::vector<std::shared_ptr<ElementCraftingData>> strips;
    for (int i = 0; i < kStrips; ++i) {
        strips.push_back(Queue(1, 1));
        CraftingTopInfo::Build(root->GetTransform())->Show(1000 + i, *strips.back());
    }
    // Three frames settle the views before the allocation count is taken, which keeps first-frame
    // work out of the steady figure. With the measured frames they use 500,003 of the 1,000,000
    // seconds.
    for (int i = 0; i < 3; ++i) player->Tick(1.0f);
    const long before = bench::Allocations();
    for (auto _ : state) player->Tick(1.0f);
    bench::SetAllocationCounter(state, "allocs/frame", before);
    // The scene goes while its player still exists, then the player, and last the global tables,
    // hooks and clock, so a later benchmark in this process starts without them.
    engine::DestroyImmediate(root);
    player.reset();
    ConfigTables::Reset();
    TimeKit::ResetHooks();
    ServerClock::ClearSync();
}
// A count chosen by the library could run past the end of the countdowns. The number is also part
// of the reported name, so changing kFrames means changing the names in main.
BENCHMARK(BM_CraftingFrame)->Iterations(kFrames);

// The same countdowns written by a plain loop.
void BM_PlainCountdowns(benchmark::State& state) {
    // The strings live across iterations, so their storage is reused and the loop measures
    // formatting and copying. There are 4 + 20 = 24 of them.
    std::vector<std::string> texts(kCounting + kStrips);
    int64_t left = kLong;
    for (auto _ : state) {
        // The first pass writes 999,999 and the last 500,000.
        --left;
        for (auto& t : texts) {
            CountdownFormat::Buffer buf;
            const std::string_view s = CountdownFormat::Short(left, buf);
            t.assign(s.data(), s.size());
        }
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_PlainCountdowns)->Iterations(kFrames);

// Prints nothing when the counter is absent, as in a filtered run, and no verdict when the limit
// is negative. The verdict uses the unrounded value: with limit 0, a count of 0.0004 prints as
// 0.000 but is marked OVER.
void PrintCounter(const bench::RatioReporter& r, const char* bm, const char* counter, double limit) {
    double v = 0;
    if (!r.Counter(bm, counter, v)) return;
    std::printf("%-40s %s %.3f%s\n", bm, counter, v, limit < 0 ? "" : (v <= limit ? "  ok" : "  OVER"));
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // Names as reported: with the fixed iteration count.
        r.PrintRatio("crafting frame / plain countdowns", "BM_CraftingFrame/iterations:500000",
                     "BM_PlainCountdowns/iterations:500000", 3.0);
        PrintCounter(r, "BM_CraftingFrame/iterations:500000", "allocs/frame", 0);
    });
}
