// A survival-like frame (1,000 world behaviours) with the phone up and idle (the packaged phone
// with its screen's clock and battery and the home screen with four app icons) against the same
// frame without the phone, in the same run; the phone's frame allocates nothing.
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
#include "game/app/ConditionService.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneUIManager.h"
#include "model/Component.h"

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
        ModuleUnlock::ModuleGuideConfig = std::make_shared<Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        ModuleUnlock::ModuleGuideConfig->phoneConfig.emplace();
        auto& service = PhoneService::Instance();
        service.Reset();
        for (ModuleType m : {ModuleType::Settings, ModuleType::Mail, ModuleType::Prosperity, ModuleType::Friend}) {
            auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
            cfg->moduleId = static_cast<int32_t>(m);
            cfg->name = "app";
            ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(cfg);
            service.apps[m].config = cfg;
        }
        service.ShowPhone({0, 0, 0}).Forget();
    }
    for (int i = 0; i < 60; ++i) player.Tick(0.016f);  // past the fly-in
    if (withPhone && !PhoneService::Instance().dialogStack.Top()) std::fprintf(stderr, "the phone's home screen did not come up\n");
    const long before = bench::Allocations();
    for (auto _ : state) {
        player.Tick(0.016f);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
    if (withPhone) PhoneService::Instance().Reset();
    engine::Log::SetConsole(true);
}

void BM_SurvivalFrame(benchmark::State& state) { Frame(state, false); }
void BM_SurvivalFramePhoneUp(benchmark::State& state) { Frame(state, true); }
// Each frame builds its world anew, and a run after another one pays for the heap that one left
// (a tenth or more). The two alternate, five runs each; the ratio compares their medians.
BENCHMARK(BM_SurvivalFrame);
BENCHMARK(BM_SurvivalFramePhoneUp);
BENCHMARK(BM_SurvivalFrame);
BENCHMARK(BM_SurvivalFramePhoneUp);
BENCHMARK(BM_SurvivalFrame);
BENCHMARK(BM_SurvivalFramePhoneUp);
BENCHMARK(BM_SurvivalFrame);
BENCHMARK(BM_SurvivalFramePhoneUp);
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
