// A 100-row page of the mini-games' world ranking into its list (decode, rows, sort, podium,
// page replaced, rows bound) against decoding the same bytes and sorting their entries by rank
// (limit 2x); allocations per row reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EventBus.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/activities/ActivityEvents.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

#include "BenchSupport.h"

namespace {

// Also the divisor for allocations per row, so the page and that counter change together.
constexpr int kRows = 100;

// Builds the encoded page once per caller. Both benchmarks start from these same bytes, so they
// decode the same work.
std::string PageBytes() {
    response::GameplayRankResp resp;
    resp.set_gametype(public_::GameTypeRace);
    resp.set_page(1);
    resp.set_pagecount(3);
    for (int i = 0; i < kRows; ++i) {
        // 37 and 100 share no factor, so every rank from 1 to 100 comes up exactly once: i = 0, 1,
        // 2, 3 gives 1, 38, 75, 12. A kRows that is a multiple of 37 would repeat ranks.
        const int rank = (i * 37) % kRows + 1;  // out of order
        auto* e = resp.add_list();
        e->set_userid("u" + std::to_string(100000 + rank));
        e->set_nickname("player number " + std::to_string(rank));
        e->set_rank(rank);
        // Scores fall as the rank number rises, from 8993 at rank 1 to 8300 at rank 100, so both
        // orders agree.
        e->set_score(9000 - rank * 7);
        e->set_faceurl("https://example.invalid/face/" + std::to_string(rank));
    }
    // The player's own entry has rank 0 and an id that no row uses, so it matches none of the 100
    // rows.
    resp.mutable_self()->set_rank(0);
    resp.mutable_self()->set_userid("me");
    return resp.SerializeAsString();
}

struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    EventBus bus;
    WorldRankItemAdapterView* list = nullptr;
    ws_proto::GeneralMsgData message;

    World() {
        engine::Log::SetConsole(false);
        ActivityEvents::SetBus(&bus);
        engine::Reachability::Set(engine::NetworkReachability::NotReachable);  // the page comes from here
        // The row template must be registered before it is fetched for ItemPrefab below.
        WorldRankItemAdapterView::RegisterRowTemplate();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* go = engine::GameObject::Create("List", canvas->GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 1000};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        list = go->AddComponent<WorldRankItemAdapterView>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        list->_Params.ItemPrefab = engine::Template::Get(WorldRankItemAdapterView::kRowTemplate);
        // The viewport, the prefab and the podium view are all set before the first Tick and
        // before Show.
        list->top3View = engine::Ref<Top3View>(engine::GameObject::Create("Top3")->AddComponent<Top3View>());
        player.Tick(0.016f);
        list->Show(WorldRankListInit{1});
        message.set_event("gameplay.rank");
        message.set_data(PageBytes());
    }
    ~World() {
        // The bus is a member and is destroyed after this body, so ActivityEvents must let go of
        // it first.
        ActivityEvents::SetBus(nullptr);
        engine::Log::SetConsole(true);
    }
};

void BM_WorldRankPage(benchmark::State& state) {
    World w;
    // The allocation count is read after this first page, so one-time setup is left out. Later
    // passes deliver the same page again and measure replacing it.
    RankingListDialog::OnRankMessage(w.message);  // warm up: holders made
    const long before = bench::Allocations();
    for (auto _ : state) {
        RankingListDialog::OnRankMessage(w.message);
        benchmark::DoNotOptimize(w.list->Count());
    }
    bench::SetAllocationCounter(state, "allocs/row", before, kRows);
    // Shows that the page really reached the list, since OnRankMessage is given only the message
    // and not the list.
    state.counters["rows"] = w.list->Count();
}

// The baseline needs no scene: it decodes, collects pointers and sorts them.
void BM_ParseAndSort(benchmark::State& state) {
    const std::string bytes = PageBytes();
    for (auto _ : state) {
        response::GameplayRankResp resp;
        resp.ParseFromString(bytes);
        // The rows point into resp, which lives until the end of the same iteration, so no entry
        // is copied.
        std::vector<const response::RankUserInfo*> rows;
        rows.reserve(static_cast<size_t>(resp.list_size()));
        for (const auto& e : resp.list()) rows.push_back(&e);
        // The ranks are all different, so it does not matter that std::sort may reorder equal
        // elements.
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->rank() < b->rank(); });
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(BM_WorldRankPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("100-row world rank page vs decode and sort", "BM_WorldRankPage", "BM_ParseAndSort", 2.0);
        double allocs = 0;
        // Printed for information only; unlike the time ratio, it has no limit.
        if (r.Counter("BM_WorldRankPage", "allocs/row", allocs)) std::printf("allocations per row %.2f\n", allocs);
    });
}
