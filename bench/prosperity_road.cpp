// A steady scroll frame of the prosperity road with 200 ranges (rows of the reward view, the
// background following the list) against a fixed-row list of 200 plain rows; allocations per
// frame (limit 0), ratio limit 3.
#include "BenchSupport.h"

#include <memory>
#include <optional>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/prosperity/ui/ProsperityMainBg.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "ui/lists/OSAListBase.h"

namespace {

constexpr int kRanges = 200;
// Frames in one benchmark iteration, so a reported time covers 600 frames, not one.
constexpr int kFrames = 600;

// The cell of a plain row: binding it stores one number, which keeps the baseline down to the cost
// of the list itself.
class RowView : public engine::Behaviour {
public:
    int value = 0;
};

class FixedList : public OSAListBase<int, OSAListViewHolder<RowView>> {
public:
    void SetViewsHolderData(OSAListViewHolder<RowView>* h, const int& model) override {
        if (h->cell) h->cell->value = model;
    }
};

// Makes the one player both benchmarks tick. The first call also silences the log and installs the
// configuration loader, so the benchmarks call it before they build any objects. The player is
// deliberately held by a plain pointer and lives until the process ends.
engine::Player& Frames() {
    static engine::Player* player = [] {
        engine::Log::SetConsole(false);
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        return new engine::Player(std::make_shared<engine::ManualClock>());
    }();
    return *player;
}

// Returns a new root of 1080 x 1920; the caller destroys it at the end of its run.
engine::GameObject* Canvas() {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
    canvas->AddComponent<engine::ui::RectTransform>();
    return canvas;
}

// Scrolls end to end in steps, then measures kFrames frames of one step each.
template <class List>
void Scroll(benchmark::State& state, List* list) {
    auto& frames = Frames();
    // The largest offset, at which the end of the content meets the end of the viewport.
    const float end = list->ContentSize() - list->ViewportSize();
    auto step = [&] {
        float next = list->ScrollOffset() + 37;
        // Past the end the scroll starts over. With an end of 100 the offsets run 37, 74, then 0,
        // since 111 would be too far. That jump is part of the measured frames.
        if (next > end) next = 0;
        list->SetScrollOffset(next);
        frames.Tick(1.0f / 60.0f);
    };
    // 400 untimed steps, up to 14,800 units of scrolling, let the list make and bind its rows
    // before the allocations are read.
    for (int i = 0; i < 2 * kRanges; ++i) step();
    const long before = bench::Allocations();
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) step();
    bench::SetAllocationCounter(state, "allocs/frame", before, kFrames);
}

void BM_RoadScroll200(benchmark::State& state) {
    auto& frames = Frames();
    engine::GameObject* canvas = Canvas();
    // The template has to be registered before Instantiate asks for it by name.
    ProsperityMainDialog::RegisterTemplate();
    auto* go = engine::Instantiate("Dialog/ProsperityMainDialog", canvas->GetTransform());
    auto* panel = go->GetComponent<ProsperityMainDialog>()->prosperityMainPanel;
    frames.Tick(1.0f / 60.0f);
    auto vm = std::make_shared<ProsperityMainVm>();
    // 50 x 200 = 10,000, which is the prog of the 100th range, so the progress stands halfway
    // along the road.
    vm->Progress = vm->SliderProgress = 50 * kRanges;
    for (int i = 0; i < kRanges; ++i) {
        auto r = std::make_shared<::Core::Model::Activity::RangeReward>();
        // For i = 9 this makes a range at 1000 with claim stage 10, holding 100 of item 900101 and
        // 1 of item 900104. The second item cycles through seven ids and three counts, so
        // neighbouring rows differ.
        r->prog = 100 * (i + 1);
        r->claimStage = i + 1;
        public_::Item coins, other;
        coins.set_id(900101);
        coins.set_count(10 * (i + 1));
        other.set_id(900102 + i % 7);
        other.set_count(1 + i % 3);
        r->rewards = std::vector<public_::Item>{coins, other};
        vm->Rewards.push_back(r);
    }
    // Stages 1 to 50 are claimed and 51 to 200 locked, so the scroll binds rows of both states.
    vm->GetClaimState = [](int32_t stage) { return stage <= kRanges / 4 ? ClaimState::Claimed : ClaimState::Locked; };
    panel->Show(vm);
    for (int i = 0; i < 60; ++i) frames.Tick(1.0f / 60.0f);  // the entry scroll ends
    Scroll(state, panel->adapter);
    // The player is shared, so a canvas left behind would still be there during the next
    // benchmark's frames.
    engine::DestroyImmediate(canvas);
}

void BM_FixedRows200(benchmark::State& state) {
    auto& frames = Frames();
    engine::GameObject* canvas = Canvas();
    engine::Template::Register("BenchRow", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<RowView>();
        engine::GameObject::Create("Image", root.GetTransform())->AddComponent<engine::ui::Image>();
    });
    auto* go = engine::GameObject::Create("List", canvas->GetTransform());
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {840, 1200};
    auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
    // Anchors from 0 to 1 with no size delta stretch the viewport over its 840 x 1200 parent. With
    // rows of 240, five fill it.
    vp->anchorMin = {0, 0};
    vp->anchorMax = {1, 1};
    vp->sizeDelta = {0, 0};
    auto* list = go->AddComponent<FixedList>();
    // The list gets its viewport, row template and row size before its first frame and before
    // SetItems.
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
    list->_Params.ItemPrefab = engine::Template::Get("BenchRow");
    list->_Params.defaultItemSize = 240;
    frames.Tick(1.0f / 60.0f);
    // All 200 models are 0: the baseline needs the number of rows, not their content.
    std::vector<int> models(kRanges);
    list->SetItems(models);
    Scroll(state, list);
    engine::DestroyImmediate(canvas);
}

}  // namespace

BENCHMARK(BM_RoadScroll200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedRows200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(40, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // Both benchmarks run 600 frames per iteration, so the ratio of their times is also the
        // ratio per frame.
        r.PrintRatio("road scroll vs fixed rows, 200 ranges", "BM_RoadScroll200", "BM_FixedRows200", 3);
    });
}
