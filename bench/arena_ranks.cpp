// The arena's rank list against its baseline, measured in the same run: 1,000 rank rows bound and
// scrolled end to end through the recycling list (rows reused, labels written in place) against
// a plain loop writing the same texts into 1,000 labels (limit 3x); allocations per steady scroll
// frame (limit 0).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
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
#include "engine/ui/Text.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "proto/game/response.pb.h"

#include "BenchSupport.h"

namespace {

constexpr int kRows = 1000;
constexpr float kStep = 100;  // units scrolled per frame: a row (100 high) a frame

using RankList = RankOsaPanel<response::RankUserInfo>;

void AddLabel(engine::GameObject& root, const char* name) {
    auto* go = engine::GameObject::Create(name, root.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    go->AddComponent<engine::ui::Text>();
}

void RegisterRow() {
    engine::Template::Register("ArenaRankPlayerItem", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<ArenaRankPlayerItem>();
        auto* icon = engine::GameObject::Create("rankIcon", root.GetTransform());
        icon->AddComponent<engine::ui::RectTransform>();
        icon->AddComponent<engine::ui::Image>();
        for (const char* name : {"rankText", "playerName", "scoreText"}) AddLabel(root, name);
    });
}

std::vector<response::RankUserInfo> Records() {
    std::vector<response::RankUserInfo> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto& r = rows[size_t(i)];
        r.set_userid("u" + std::to_string(100000 + i));
        r.set_nickname("player <" + std::to_string(i) + ">");
        r.set_rank(i + 1);
        r.set_score(5000 - i * 3);
    }
    return rows;
}

struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::GameObject* canvas = nullptr;
    RankList* list = nullptr;
    std::vector<response::RankUserInfo> rows = Records();

    World() {
        engine::Log::SetConsole(false);
        RegisterRow();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* go = engine::GameObject::Create("List", canvas->GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {500, 1000};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        list = go->AddComponent<RankList>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        list->_Params.ItemPrefab = engine::Template::Get("ArenaRankPlayerItem");
        list->SetupListAnim(-1);  // the slide-in off (useListAnim unset), as after the first rows
        player.Tick(0.016f);
        list->SetItems(rows);
    }
    ~World() { engine::Log::SetConsole(true); }
};

// One pass: the list from its start to its end, a frame's scroll at a time.
void ScrollEndToEnd(RankList& list) {
    const float end = list.ContentSize() - list.ViewportSize();
    list.SetScrollOffset(0);
    for (float at = kStep; at < end; at += kStep) list.SetScrollOffset(at);
    list.SetScrollOffset(end);
}

void BM_RankRowsScrolled(benchmark::State& state) {
    World w;
    // Between passes one engine frame runs: its start phase empties the queue of components
    // switched on before their first frame (the game's frames do so every frame).
    for (int warm = 0; warm < 2; ++warm) {  // every holder made, every label's storage grown
        ScrollEndToEnd(*w.list);
        w.player.Tick(0.016f);
    }
    const int bindsBefore = w.list->binds;
    const long before = bench::Allocations();
    int frames = 0;
    for (auto _ : state) {
        ScrollEndToEnd(*w.list);
        w.player.Tick(0.016f);
        frames += int((w.list->ContentSize() - w.list->ViewportSize()) / kStep) + 2;
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames);
    state.counters["binds/pass"] = double(w.list->binds - bindsBefore) / double(state.iterations());
    state.counters["holders"] = w.list->CreatedHoldersCount();
}

void WriteNumber(std::string& out, int64_t value) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.assign(buf, end);
}

void BM_PlainLabels(benchmark::State& state) {
    World w;
    struct Labels {
        engine::ui::Text *rank, *name, *score;
    };
    std::vector<Labels> labels;
    for (int i = 0; i < kRows; ++i) {
        auto* row = engine::GameObject::Create("Row", w.canvas->GetTransform());
        auto make = [row] { return engine::GameObject::Create("L", row->GetTransform())->AddComponent<engine::ui::Text>(); };
        labels.push_back({make(), make(), make()});
    }
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            const auto& r = w.rows[size_t(i)];
            WriteNumber(labels[size_t(i)].rank->text, r.rank());
            ArenaBattleReport::EscapeMarkupInto(labels[size_t(i)].name->text, r.nickname());
            WriteNumber(labels[size_t(i)].score->text, r.score());
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RankRowsScrolled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("1,000 rank rows scrolled vs plain label writes", "BM_RankRowsScrolled", "BM_PlainLabels", 3.0);
        double allocs = 0, binds = 0;
        if (r.Counter("BM_RankRowsScrolled", "allocs/frame", allocs))
            std::printf("allocations per steady scroll frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
        if (r.Counter("BM_RankRowsScrolled", "binds/pass", binds)) std::printf("rows bound per pass %.0f\n", binds);
    });
}
