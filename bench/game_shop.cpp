// The shop catalogue from the server's bytes: ShopTabSync.ApplyTabs and ShopGoodsSync.ApplyGoods
// on 2,000 goods in 200 windows of 20 tabs, parse included, against parsing those bytes alone.
// That shop open in a panel, 50 of its windows counting down: a frame's allocations, and a
// Refresh after an unchanged tab sync against Init of the same goods items in a plain loop.
#include "BenchSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/shop/ui/ShopHelper.h"
#include "engine/ui/LayoutGroup.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/activities/ActivityEvents.h"

#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ShopTabSync.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

namespace {

constexpr int kTabs = 20, kWindowsPerTab = 10, kGoodsPerWindow = 10;
constexpr int kGoods = kTabs * kWindowsPerTab * kGoodsPerWindow;

// Builds both responses in one pass, so the goods ids a window lists are the ids the goods
// response carries. Only the serialized strings are kept; the message objects die with the
// constructor.
struct Bytes {
    std::string tabs, goods;
    Bytes() {
        response::ShopTabResp t;
        response::ShopGoodsResp g;
        // Runs on across windows and tabs without a restart, giving ids 1 to 2000. The item in
        // slot k of window w in tab t gets t * 100 + w * 10 + k + 1: tab 2, window 3, slot 4 is
        // 235.
        int id = 1;
        for (int tab = 0; tab < kTabs; ++tab) {
            auto* ti = t.add_tabs();
            ti->set_tabid(tab + 1);
            // Types cycle 1, 2, 3, 1 and so on over the tabs. OpenShop overwrites them before it
            // applies its copy.
            ti->set_tabtype(1 + tab % 3);
            ti->set_styleid("main");
            ti->set_displaynavbar(1);
            for (int w = 0; w < kWindowsPerTab; ++w) {
                auto* wi = ti->add_windows();
                // Unique because w stays below 100: the last window of the last tab is 1909. As
                // 100 divides by 4, the id modulo 4 depends on w alone, which OpenShop uses to
                // spread its countdown windows.
                wi->set_windowid(tab * 100 + w);
                wi->set_styleid("normal");
                wi->set_refreshts(1'700'000'000 + w);
                for (int k = 0; k < kGoodsPerWindow; ++k, ++id) {
                    wi->add_goodsids(id);
                    auto* goods = g.add_goods();
                    goods->set_id(id);
                    goods->mutable_price()->set_id(1);
                    goods->mutable_price()->set_type(1);
                    goods->mutable_price()->set_count(100 + k);
                    for (int r = 0; r < 2; ++r) {
                        auto* reward = goods->add_rewards();
                        reward->set_id(5 + r);
                        reward->set_type(1);
                        reward->set_count(3);
                    }
                    goods->set_buyleft(3);
                    goods->set_maxcnt(3);
                    goods->set_styleid("normal");
                }
            }
        }
        tabs = t.SerializeAsString();
        goods = g.SerializeAsString();
    }
};

// Built on the first call and shared from then on, so both byte benches parse identical input.
// Callers fetch it before they read the allocation count, which keeps the building out of their
// figures.
const Bytes& Data() {
    static Bytes bytes;
    return bytes;
}

void BM_ShopSyncFromBytes(benchmark::State& state) {
    const auto& data = Data();
    // Reset once, not per iteration: the first pass fills empty data, and the later ones sync onto
    // what the pass before left.
    GameData::Reset();
    const long before = bench::Allocations();
    for (auto _ : state) {
        response::ShopTabResp tabs;
        tabs.ParseFromString(data.tabs);
        ShopTabSync::ApplyTabs(tabs);
        response::ShopGoodsResp goods;
        goods.ParseFromString(data.goods);
        ShopGoodsSync::ApplyGoods(goods);
        // Reading the size of the synced dictionary gives the optimizer a result it has to keep.
        benchmark::DoNotOptimize(ShopGoodsSync::GetData().ViewModelDict.Count());
    }
    bench::SetAllocationCounter(state, "allocs/goods", before, kGoods);
    state.SetItemsProcessed(state.iterations() * kGoods);
}

// Messages are constructed, parsed and destroyed inside the loop exactly as in the sync bench, so
// what remains between the two is the cost of the two Apply calls.
void BM_ParseOnly(benchmark::State& state) {
    const auto& data = Data();
    const long before = bench::Allocations();
    for (auto _ : state) {
        response::ShopTabResp tabs;
        tabs.ParseFromString(data.tabs);
        response::ShopGoodsResp goods;
        goods.ParseFromString(data.goods);
        benchmark::DoNotOptimize(goods.goods_size() + tabs.tabs_size());
    }
    bench::SetAllocationCounter(state, "allocs/goods", before, kGoods);
    state.SetItemsProcessed(state.iterations() * kGoods);
}

// Every tab of the main shop; 50 windows show only their countdown.
constexpr int kCountdowns = 50;

// Makes a named child with a Text under a template's root. The templates below wrap the returned
// pointer in a Ref on the component that will write to it.
engine::ui::Text* TextUnder(engine::GameObject& root, const char* name) {
    return engine::GameObject::Create(name, root.GetTransform())->AddComponent<engine::ui::Text>();
}

// Holds the open panel and all it stands on. The constructor sets up clock, bus, time and
// templates first, then the data, and opens the panel last; the refresh bench later applies the
// same tabs again.
struct OpenShop {
    std::unique_ptr<engine::Player> player;
    EventBus bus;
    ShopPanel* panel = nullptr;
    response::ShopTabResp tabs;
    // The object count once the panel has settled, which the refresh bench compares with the count
    // after its run.
    size_t objects = 0;

    OpenShop() {
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        ActivityEvents::SetBus(&bus);
        // Server time stands still, so the end times computed from it below stay equally far ahead
        // however many frames are run.
        TimeKit::SetupServerTimeGetter([] { return int64_t(1'700'000'000); });
        engine::GameObject::Create("CountDownCenter")->AddComponent<CountDownCenter>();
        // The part after the last underscore is a style id from the data: "main" for tabs,
        // "normal" or "countdown" for windows, "normal" for goods. A new style in the data needs a
        // template registered here before the panel opens.
        engine::Template::Register("ShopTabs/ShopTabItem_main", [](engine::GameObject& r) { r.AddComponent<ShopTabView>(); });
        engine::Template::Register("ShopWindows/ShopWindowItem_normal",
                                   [](engine::GameObject& r) {
                                       r.AddComponent<ShopWindowItemBase>();
                                       auto* fill = r.AddComponent<ShopWindowWidgetAutoFill>();
                                       auto* grid = engine::GameObject::Create("Grid", r.GetTransform())->AddComponent<engine::ui::GridLayoutGroup>();
                                       grid->constraintCount = 3;
                                       fill->autoFillGrid = engine::Ref<engine::ui::GridLayoutGroup>(grid);
                                   });
        engine::Template::Register("ShopWindows/ShopWindowItem_countdown", [](engine::GameObject& r) {
            r.AddComponent<ShopWindowItemHomeValentines>()->refreshTime = engine::Ref<engine::ui::Text>(TextUnder(r, "RefreshTime"));
        });
        engine::Template::Register("ShopGoods/GoodsItem_normal", [](engine::GameObject& r) {
            auto* item = r.AddComponent<ShopGoodsItemBase>();
            item->priceText = engine::Ref<engine::ui::Text>(TextUnder(r, "Price"));
            item->rewardCount = engine::Ref<engine::ui::Text>(TextUnder(r, "Count"));
            item->discountText = engine::Ref<engine::ui::Text>(TextUnder(r, "Discount"));
        });
        const auto& data = Data();
        tabs.ParseFromString(data.tabs);
        int countdowns = 0;
        for (auto& tab : *tabs.mutable_tabs()) {
            // In the bytes only 7 of the 20 tabs have type 1; setting it on all of them puts the
            // whole catalogue in one shop.
            tab.set_tabtype(1);
            // Windows 0, 4 and 8 of a tab pass the modulo test, three per tab. Sixteen tabs give
            // 48 countdowns and the seventeenth the last two, so the cap of 50 is reached before
            // the tabs run out.
            for (auto& w : *tab.mutable_windows())
                if (countdowns < kCountdowns && w.windowid() % 4 == 0) {
                    w.set_styleid("countdown");
                    // Each window ends 7 seconds after the one before, so no two countdowns share
                    // an end time.
                    w.set_refreshts(TimeKit::GetServerTime() + 365 * 86400 + countdowns * 7);  // outlives the run
                    ++countdowns;
                }
        }
        response::ShopGoodsResp goods;
        goods.ParseFromString(data.goods);
        // Goods and tabs are both applied before Init, so the panel opens on complete data.
        ShopGoodsSync::ApplyGoods(goods);
        ShopTabSync::ApplyTabs(tabs);
        panel = engine::GameObject::Create("ShopPanel")->AddComponent<ShopPanel>();
        panel->Init(-1);
        // A few frames run first so that work left over from opening is not counted into the
        // baseline.
        for (int i = 0; i < 3; ++i) player->Tick(1.0f / 60);
        objects = Objects();
    }
    // The player goes first, while the bus and the shop data still exist for anything its shutdown
    // runs. The bus pointer is cleared next, before the bus itself dies as a member.
    ~OpenShop() {
        player.reset();
        ActivityEvents::SetBus(nullptr);
        GameData::Reset();
    }
    // Counts objects by their Transforms; the true argument takes in inactive ones too, so hiding
    // an item does not look like destroying it.
    size_t Objects() const { return panel->GetGameObject()->GetComponentsInChildren<engine::Transform>(true).size(); }
};

// Opened on first use and then shared by the three panel benches, so each of them starts from the
// state the previous one left.
OpenShop& Shop() {
    static OpenShop shop;
    return shop;
}

void BM_ShopFrameWith50Countdowns(benchmark::State& state) {
    auto& shop = Shop();
    const long before = bench::Allocations();
    for (auto _ : state) shop.player->Tick(1.0f / 60);
    bench::SetAllocationCounter(state, "allocs/frame", before, 1);
    // Shows that the countdowns really ran during the frames measured; without a center it reports
    // 0.
    state.counters["countdowns"] = CountDownCenter::DefaultCenter() ? CountDownCenter::DefaultCenter()->Count() : 0;
}

void BM_ShopRefreshAfterUnchangedSync(benchmark::State& state) {
    auto& shop = Shop();
    // Applied once, outside the timing: the loop measures Refresh alone.
    ShopTabSync::ApplyTabs(shop.tabs);  // the same tabs again: the panel rebuilds from them
    size_t goodsItems = 0;
    for (auto* tab : shop.panel->TabViews())
        for (auto* window : tab->WindowItems()) goodsItems += window->GoodsItems().size();
    for (auto _ : state) shop.panel->Refresh();
    // The counts are unsigned, so the smaller is taken from the larger to keep the difference from
    // wrapping. It is a net figure and should be read as 0 when the refresh reuses its objects.
    state.counters["objects made or destroyed"] = double(shop.Objects() > shop.objects ? shop.Objects() - shop.objects
                                                                                        : shop.objects - shop.Objects());
    state.SetItemsProcessed(state.iterations() * int64_t(goodsItems));
}

void BM_GoodsItemsInitLoop(benchmark::State& state) {
    auto& shop = Shop();
    // The pointers are gathered before timing and stay usable because nothing in this bench
    // refreshes the panel.
    std::vector<ShopGoodsItemBase*> items;
    for (auto* tab : shop.panel->TabViews())
        for (auto* window : tab->WindowItems())
            for (auto* item : window->GoodsItems()) items.push_back(item);
    const PurchaseAction purchase = &ShopHelper::OnGoodsClick;
    // Each item is initialized with the goods it already shows, so the loop repeats the binding
    // work without changing what is on screen.
    for (auto _ : state)
        for (auto* item : items) item->Init(item->Goods(), purchase);
    state.SetItemsProcessed(state.iterations() * int64_t(items.size()));
}

// The library runs benches in registration order by default. The sync bench resets GameData, so it
// stands ahead of the benches that share the open shop's data.
BENCHMARK(BM_ShopSyncFromBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopFrameWith50Countdowns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopRefreshAfterUnchangedSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoodsItemsInitLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // The last argument is the limit. The sync bench includes the parse, so a limit of 3
        // leaves twice the parse time for applying tabs and goods.
        r.PrintRatio("shop sync from bytes vs parse", "BM_ShopSyncFromBytes", "BM_ParseOnly", 3.0);
        r.PrintRatio("shop refresh vs goods init loop", "BM_ShopRefreshAfterUnchangedSync", "BM_GoodsItemsInitLoop", 2.0);
    });
}
