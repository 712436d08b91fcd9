// Recycling list scroll steps: the same step (a row and a half down, then back) with 100,000 rows
// against 1,000 rows, measured in the same run. Prints the ratio after the table.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/components/RecyclingList.h"

#include "BenchSupport.h"

namespace {

// Measures whether the cost of a scroll step depends on the length of the list. A row template is
// built under a 500-high viewport, the list is set up over it, and the content then moves back and
// forth around the middle, far from both ends. RowView does next to nothing when bound, so the
// time is that of the list and the engine.
class RowView : public engine::Clonable<RowView, RecyclingListItem<int>> {
public:
    int bound = 0;
    void Initialize(const int&) override {}
    void Bind(const int& v) override { bound = v; }
    void Release() override {}
};

void BM_RecyclingListScrollStep(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    // The clock is global to Time, so it is saved here and put back once the inner scope has
    // destroyed the player.
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto* scrollGo = engine::GameObject::Create("Scroll");
        auto* scroll = scrollGo->AddComponent<engine::ui::ScrollRect>();
        auto* viewport = engine::GameObject::Create("Viewport", scrollGo->GetTransform());
        scroll->viewport = engine::ui::RectTransform::Of(viewport);
        scroll->viewport->sizeDelta = {200, 500};
        auto* contentGo = engine::GameObject::Create("Content", viewport->GetTransform());
        auto* content = engine::ui::RectTransform::Of(contentGo);
        content->anchorMin = content->anchorMax = {0, 1};
        content->pivot = {0, 1};
        contentGo->AddComponent<engine::ui::VerticalLayoutGroup>();
        scroll->content = content;
        auto* tplGo = engine::GameObject::Create("Row");
        engine::ui::RectTransform::Of(tplGo)->sizeDelta = {200, 100};
        auto* tpl = tplGo->AddComponent<RowView>();
        tplGo->SetActive(false);
        std::vector<int> data(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) data[static_cast<size_t>(i)] = i;
        RecyclingList<int> list(std::move(data), tpl, content, scroll);
        list.Setup();
        // Rows are 100 high: 1,000 rows put the middle at 50,000 and 100,000 rows at 5,000,000. A
        // float still holds whole numbers exactly at that size, so both runs move by the same 150.
        const float middle = static_cast<float>(rows / 2) * 100.0f;
        scroll->SetContentAnchoredPosition({0, middle});
        bool down = false;
        // One iteration is one move, down or back, so the reported time averages the two
        // directions.
        for (auto _ : state) {
            down = !down;
            scroll->SetContentAnchoredPosition({0, down ? middle + 150.0f : middle});
        }
        benchmark::DoNotOptimize(list.firstVisibleIndex());
    }
    engine::Time::SetClock(saved);
}

BENCHMARK(BM_RecyclingListScrollStep)->Arg(1000)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 7);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // The part after the slash is the Arg value, which the library appends to the benchmark's
        // name.
        r.PrintRatio("scroll step 100,000 rows / 1,000", "BM_RecyclingListScrollStep/100000",
                     "BM_RecyclingListScrollStep/1000", 2.0);
    });
}
