// The virtualised list and the category grid against their baselines, measured in the same run:
//   SetItems of 10,000 models against instantiating 10,000 item objects (limit 1/50);
//   one scroll frame of a 10,000-item list against moving 10,000 item objects (limit 1/20),
//   with allocations per steady scroll frame (limit 0), holders made and binds per frame;
//   flattening 10,000 category cells against copying them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/lists/GridWithCategories.h"
#include "ui/lists/OSAListBase.h"

#include "BenchSupport.h"

namespace {

constexpr int kItems = 10000;

// The least a bound cell can be: one number that shows which model it was given.
class ItemView : public engine::Behaviour {
public:
    int value = 0;
};

using Holder = OSAListViewHolder<ItemView>;

class BenchList : public OSAListBase<int, Holder> {
public:
    long binds = 0;
    // Called by the list to fill a holder. Counting the calls lets the scroll benchmark report its
    // binds per frame, and the count includes holders that have no cell.
    void SetViewsHolderData(Holder* h, const int& model) override {
        ++binds;
        if (h->cell) h->cell->value = model;
    }
};

// The list and the instantiation baseline both use this template, so they are compared on the same
// item: a root with a view and a child image.
void RegisterItem() {
    engine::Template::Register("BenchItem", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<ItemView>();
        auto* img = engine::GameObject::Create("Image", root.GetTransform());
        img->AddComponent<engine::ui::RectTransform>();
        img->AddComponent<engine::ui::Image>();
    });
}

// Each benchmark call builds its own world, so holders and scroll position do not carry over from
// one to the next.
struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::GameObject* canvas = nullptr;
    BenchList* list = nullptr;
    std::vector<int> models;

    World() {
        engine::Log::SetConsole(false);
        RegisterItem();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* go = engine::GameObject::Create("List", canvas->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {500, 1000};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // Anchors from 0 to 1 with a zero sizeDelta stretch the viewport over the whole 500 by
        // 1000 list.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        list = go->AddComponent<BenchList>();
        // The viewport and the prefab are set before the first Tick, and the template must already
        // be registered when it is fetched here.
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        list->_Params.ItemPrefab = engine::Template::Get("BenchItem");
        player.Tick(0.016f);
        models.resize(kItems);
        for (int i = 0; i < kItems; ++i) models[static_cast<size_t>(i)] = i;
    }
    ~World() { engine::Log::SetConsole(true); }
};

void BM_InstantiateItems10000(benchmark::State& state) {
    World w;
    const engine::Template t = engine::Template::Get("BenchItem");
    std::vector<engine::GameObject*> made;
    // Reserving up front keeps growth of the vector out of the measured time.
    made.reserve(kItems);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) made.push_back(engine::Instantiate(t, w.canvas->GetTransform()));
        // The items are destroyed with timing paused, so only their creation is measured and each
        // pass starts with none of the earlier items on the canvas.
        state.PauseTiming();
        for (auto* go : made) engine::DestroyImmediate(go);
        made.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateItems10000)->Unit(benchmark::kMillisecond);

// Hands over the same 10,000 models each time. The holders counter shows how many item objects the
// list made for them.
void BM_SetItems10000(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.list->SetItems(w.models);
        benchmark::ClobberMemory();
    }
    state.counters["holders"] = w.list->CreatedHoldersCount();
}
BENCHMARK(BM_SetItems10000)->Unit(benchmark::kMillisecond);

void BM_MoveItems10000(benchmark::State& state) {
    World w;
    std::vector<engine::ui::RectTransform*> rects;
    for (int i = 0; i < kItems; ++i)
        rects.push_back(engine::GameObject::Create("I", w.canvas->GetTransform())->AddComponent<engine::ui::RectTransform>());
    float dy = 0;
    for (auto _ : state) {
        // dy grows each pass, so every write stores a new value.
        dy += 1;
        // Only the position field is written and no Tick follows, so the baseline is the bare cost
        // of touching 10,000 objects.
        for (auto* r : rects) r->anchoredPosition.y = dy;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveItems10000)->Unit(benchmark::kMicrosecond);

void BM_ScrollFrame10000(benchmark::State& state) {
    World w;
    w.list->SetItems(w.models);
    // Warm up: every holder made, the lists at their sizes.
    const float end = w.list->ContentSize() - w.list->ViewportSize();
    // 200 steps of 37 cover up to 7400 units. The jumps to the end and back to 0 then visit both
    // edges, so what the list makes there is made before counting starts.
    for (int i = 0; i < 200; ++i) w.list->SetScrollOffset(w.list->ScrollOffset() + 37);
    w.list->SetScrollOffset(end);
    w.list->SetScrollOffset(0);
    // Both starting values are read after the warm-up, so the counters cover the steady scrolling
    // alone.
    const long bindsBefore = w.list->binds;
    const long before = bench::Allocations();
    for (auto _ : state) {
        float next = w.list->ScrollOffset() + 37;
        // From 10 units before the end, the next offset would be 27 past it, so the scroll
        // restarts at 0 and the list is never asked to go beyond its content.
        if (next > end) next = 0;  // end to end, then again
        w.list->SetScrollOffset(next);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
    // The binds since the warm-up are shared over all iterations, so the jumps back to the start
    // are averaged in.
    state.counters["binds/frame"] =
        static_cast<double>(w.list->binds - bindsBefore) / static_cast<double>(state.iterations());
    state.counters["holders"] = w.list->CreatedHoldersCount();
    // The limit that PrintCounters holds the number of created holders against.
    state.counters["visible+2"] = w.list->VisibleItemsCount() + 2;
}
BENCHMARK(BM_ScrollFrame10000)->Unit(benchmark::kMicrosecond);

// Makes 100 categories of 97 cells, 9700 in all. 97 is not a multiple of the 5 passed to the
// converter (19 * 5 + 2), so every category ends in an incomplete group.
std::vector<std::shared_ptr<CategoryModel>> Categories() {
    std::vector<std::shared_ptr<CategoryModel>> cats;
    for (int c = 0; c < 100; ++c) {
        auto cat = std::make_shared<CategoryModel>();
        for (int i = 0; i < 97; ++i) {
            auto cell = std::make_shared<CellModel>();
            // Set from a plain pointer, so the cell does not keep its category alive. The caller
            // must hold on to the returned vector while it uses the cells.
            cell->parentCategory = cat.get();
            cat->items.push_back(cell);
        }
        cats.push_back(cat);
    }
    return cats;
}

void BM_FlattenCategories(benchmark::State& state) {
    auto cats = Categories();
    for (auto _ : state) {
        // The result is a local of the loop body, so building it and freeing it are both timed, as
        // in BM_CopyCells.
        auto cells = GridWithCategoriesDataUtil::ConvertCategoriesToListOfItemModels(5, cats);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_FlattenCategories)->Unit(benchmark::kMicrosecond);

void BM_CopyCells(benchmark::State& state) {
    auto cats = Categories();
    for (auto _ : state) {
        // Nothing is reserved, so the baseline includes the vector's growth as well as copying the
        // shared pointers.
        std::vector<std::shared_ptr<CellModel>> cells;
        for (auto& c : cats) cells.insert(cells.end(), c->items.begin(), c->items.end());
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_CopyCells)->Unit(benchmark::kMicrosecond);

void PrintCounters(const bench::RatioReporter& r) {
    double allocs = 0, binds = 0, holders = 0, limit = 0;
    if (r.Counter("BM_ScrollFrame10000", "allocs/frame", allocs))
        std::printf("allocations per steady scroll frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    if (r.Counter("BM_ScrollFrame10000", "binds/frame", binds)) std::printf("binds per scroll frame %.3f\n", binds);
    // The verdict needs both counters, so nothing is printed when either one is not found.
    if (r.Counter("BM_ScrollFrame10000", "holders", holders) && r.Counter("BM_ScrollFrame10000", "visible+2", limit))
        std::printf("holders made %.0f  (limit %.0f) %s\n", holders, limit, holders <= limit ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        // The limits 0.02 and 0.05 are the 1/50 and 1/20 stated at the top. Both benchmarks of
        // each pair are registered with the same time unit.
        reporter.PrintRatio("SetItems vs instantiate", "BM_SetItems10000", "BM_InstantiateItems10000", 0.02);
        reporter.PrintRatio("scroll frame vs move all", "BM_ScrollFrame10000", "BM_MoveItems10000", 0.05);
        reporter.PrintRatio("flatten vs copy cells", "BM_FlattenCategories", "BM_CopyCells", 0);
        PrintCounters(reporter);
    });
}
