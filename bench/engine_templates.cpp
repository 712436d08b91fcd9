// Templates written as data against their baselines, measured in the same run:
//   reading a 121-object template file (RegisterFromJson: parse, read, check) against the
//   library's map-based JSON tree of the same text alone (what reading it used to start from);
//   building an instance of it against the same tree built by a recipe written in code.
// Allocations per read and per instance are reported: the time ratio, then the allocation ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include "BenchSupport.h"

namespace {

constexpr int kRows = 40;  // each row: a label and an icon under it, with a reference to the label

class Caption : public engine::Behaviour {
public:
    std::string text;
    int32_t size = 0;
    bool bold = false;
};

class Row : public engine::Behaviour {
public:
    engine::Ref<Caption> caption;
    engine::Ref<engine::Transform> icon;
};

std::string RowName(int i) { return "Row_" + std::to_string(i); }

// The file: a root with kRows rows; each row has a Row component pointing at its label and icon.
const std::string& TemplateText() {
    static const std::string text = [] {
        std::string t = R"({"templates": [{"name": "Bench/List", "root": {"children": [)";
        for (int i = 0; i < kRows; ++i) {
            const std::string row = RowName(i);
            t += (i ? "," : "") + std::string(R"({"name": ")") + row + R"(", "components": [{"type": "Row", "fields": {"caption": ")" +
                 row + R"(/Label", "icon": ")" + row + R"(/Icon"}}], "children": [{"name": "Label", "components": [{"type": "Caption",
                 "fields": {"text": "a caption long enough to leave the short-string buffer", "size": 24, "bold": true}}]},
                 {"name": "Icon", "active": false}]})";
        }
        return t + "]}}]}";
    }();
    return text;
}

// The same tree, as a recipe written in code.
void BuildByCode(engine::GameObject& root) {
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* row = engine::GameObject::Create(RowName(i), root.GetTransform());
        auto* r = row->AddComponent<Row>();
        engine::GameObject* label = engine::GameObject::Create("Label", row->GetTransform());
        auto* caption = label->AddComponent<Caption>();
        engine::GameObject* icon = engine::GameObject::Create("Icon", row->GetTransform());
        icon->SetActive(false);
        caption->text = "a caption long enough to leave the short-string buffer";
        caption->size = 24;
        caption->bold = true;
        r->caption = engine::Ref<Caption>(caption);
        r->icon = engine::Ref<engine::Transform>(icon->GetTransform());
    }
}

void RegisterTypes() {
    engine::TemplateData::RegisterComponent<Caption>("Caption").Field("text", &Caption::text).Field("size", &Caption::size).Field("bold", &Caption::bold);
    engine::TemplateData::RegisterComponent<Row>("Row").Ref("caption", &Row::caption).Ref("icon", &Row::icon);
}

void BM_MapJsonTree(benchmark::State& state) {
    const std::string& text = TemplateText();
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    bench::SetAllocationCounter(state, "allocs", before);
}
BENCHMARK(BM_MapJsonTree);

void BM_RegisterTemplateData(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player;
    RegisterTypes();
    const std::string& text = TemplateText();
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto result = engine::TemplateData::RegisterFromJson(text);
        if (result.registered.size() != 1) state.SkipWithError("the bench template was refused");
        benchmark::DoNotOptimize(result);
    }
    bench::SetAllocationCounter(state, "allocs", before);
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_RegisterTemplateData);

template <bool kData>
void Instantiate(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Player player;
    RegisterTypes();
    if (kData) {
        if (engine::TemplateData::RegisterFromJson(TemplateText()).registered.size() != 1) state.SkipWithError("refused");
    } else {
        engine::Template::Register("Bench/List", BuildByCode);
    }
    const engine::Template t = engine::Template::Get("Bench/List");
    engine::DestroyImmediate(engine::Instantiate(t));  // warm: type lists, scene room
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        engine::GameObject* go = engine::Instantiate(t);
        allocations += bench::Allocations() - before;
        state.PauseTiming();
        engine::DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["allocs"] = double(allocations) / double(state.iterations());
    engine::Log::SetConsole(true);
}
void BM_InstantiateCodeRecipe(benchmark::State& state) { Instantiate<false>(state); }
void BM_InstantiateTemplateData(benchmark::State& state) { Instantiate<true>(state); }
BENCHMARK(BM_InstantiateCodeRecipe);
BENCHMARK(BM_InstantiateTemplateData);

void PrintAllocationRatio(const bench::RatioReporter& reporter, const char* label, const char* ours, const char* baseline, double limit) {
    double a = 0, b = 0;
    if (!reporter.Counter(ours, "allocs", a) || !reporter.Counter(baseline, "allocs", b) || b <= 0) return;
    const double ratio = a / b;
    std::printf("allocations %-34s %8.1f / %8.1f = %.2f  (limit %.2f) %s\n", label, a, b, ratio, limit, ratio <= limit ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Instantiate, data / code", "BM_InstantiateTemplateData", "BM_InstantiateCodeRecipe", 2.5);
        PrintAllocationRatio(reporter, "read / map tree alone", "BM_RegisterTemplateData", "BM_MapJsonTree", 0.5);
        PrintAllocationRatio(reporter, "instance, data / code", "BM_InstantiateTemplateData", "BM_InstantiateCodeRecipe", 1.02);
    });
}
