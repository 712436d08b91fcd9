// A survival-like frame (1,000 world behaviours) with the phone up and idle (the phone, its
// screen's clock and battery) against the same frame without the phone, in the same run; the
// phone's frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/survival/phone/Phone.h"
#include "game/survival/phone/PhoneUIManager.h"

#include "BenchSupport.h"

namespace {

constexpr int kWorld = 1000;

class WorldBehaviour : public engine::Behaviour {
public:
    void Update() override { ++count; }
    long count = 0;
};

void Frame(benchmark::State& state, bool withPhone) {
    engine::Log::SetConsole(false);
    engine::Player player(std::make_shared<engine::ManualClock>());
    for (int i = 0; i < kWorld; ++i) engine::GameObject::Create("W")->AddComponent<WorldBehaviour>();
    if (withPhone) {
        auto* go = engine::GameObject::Create("Phone");
        auto* phone = go->AddComponent<Phone>();
        phone->closeOnTapEnabled = true;  // up, waiting for a tap
        auto* screen = engine::GameObject::Create("Screen", go->GetTransform());
        auto* ui = screen->AddComponent<PhoneUIManager>();
        ui->rect = engine::Ref<engine::ui::RectTransform>(screen->AddComponent<engine::ui::RectTransform>());
        ui->timeText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("time", screen->GetTransform())->AddComponent<engine::ui::Text>());
        ui->homeBtn = engine::Ref<engine::ui::Button>(engine::GameObject::Create("home", screen->GetTransform())->AddComponent<engine::ui::Button>());
        ui->rotate = engine::Ref<Phone>(phone);
        phone->phoneUIManager = engine::Ref<PhoneUIManager>(ui);
    }
    for (int i = 0; i < 3; ++i) player.Tick(0.016f);
    const long before = bench::Allocations();
    for (auto _ : state) {
        player.Tick(0.016f);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
    engine::Log::SetConsole(true);
}

void BM_SurvivalFrame(benchmark::State& state) { Frame(state, false); }
void BM_SurvivalFramePhoneUp(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_SurvivalFrame);
BENCHMARK(BM_SurvivalFramePhoneUp);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("frame with the phone up and idle", "BM_SurvivalFramePhoneUp", "BM_SurvivalFrame", 1.1);
        double allocs = 0;
        if (reporter.Counter("BM_SurvivalFramePhoneUp", "allocs/frame", allocs))
            std::printf("allocations per phone frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
