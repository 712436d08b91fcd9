// The shop catalogue from the server's bytes: ShopTabSync.ApplyTabs and ShopGoodsSync.ApplyGoods
// on 2,000 goods in 200 windows of 20 tabs, parse included, against parsing those bytes alone.
#include "BenchSupport.h"

#include "game/classes2/shop/ShopGoodsSync.h"
#include "game/classes2/shop/ShopTabSync.h"
#include "game/classes3/services/GameData.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

namespace {

constexpr int kTabs = 20, kWindowsPerTab = 10, kGoodsPerWindow = 10;
constexpr int kGoods = kTabs * kWindowsPerTab * kGoodsPerWindow;

struct Bytes {
    std::string tabs, goods;
    Bytes() {
        response::ShopTabResp t;
        response::ShopGoodsResp g;
        int id = 1;
        for (int tab = 0; tab < kTabs; ++tab) {
            auto* ti = t.add_tabs();
            ti->set_tabid(tab + 1);
            ti->set_tabtype(1 + tab % 3);
            ti->set_styleid("main");
            ti->set_displaynavbar(1);
            for (int w = 0; w < kWindowsPerTab; ++w) {
                auto* wi = ti->add_windows();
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

const Bytes& Data() {
    static Bytes bytes;
    return bytes;
}

void BM_ShopSyncFromBytes(benchmark::State& state) {
    const auto& data = Data();
    GameData::Reset();
    const long before = bench::Allocations();
    for (auto _ : state) {
        response::ShopTabResp tabs;
        tabs.ParseFromString(data.tabs);
        ShopTabSync::ApplyTabs(tabs);
        response::ShopGoodsResp goods;
        goods.ParseFromString(data.goods);
        ShopGoodsSync::ApplyGoods(goods);
        benchmark::DoNotOptimize(ShopGoodsSync::GetData().ViewModelDict.Count());
    }
    bench::SetAllocationCounter(state, "allocs/goods", before, kGoods);
    state.SetItemsProcessed(state.iterations() * kGoods);
}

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

BENCHMARK(BM_ShopSyncFromBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("shop sync from bytes vs parse", "BM_ShopSyncFromBytes", "BM_ParseOnly", 3.0);
    });
}
