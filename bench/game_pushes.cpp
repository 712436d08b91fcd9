// A pushed "game.item.change" of 100 balances through PushRouter.Dispatch, with 50 handlers of
// ItemChangeEvent and 10 resource counters listening, against decoding the same bytes and
// setting the counts directly; allocations per balance. Prints the ratio (ours / baseline).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/items/ItemKeys.h"
#include "game/items/ItemChangeHandler.h"
#include "game/app/PushRouter.h"
#include "game/activities/ActivityEvents.h"
#include "model/UserData.h"

namespace {

// Both the size of the pushed message and the divisor for the per-balance figures of the two
// benchmarks.
constexpr int kBalances = 100;

// A listener that does almost nothing itself: it always reports itself active and accepting, and a
// refresh only raises a number, so the time measured is that of the code calling it.
class Counter final : public IResourceCounter {
public:
    void SetLandingPoint(std::optional<engine::Vector3>) override {}
    std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
    engine::Vector3 LandingPosition() override { return {}; }
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    void RefreshNow() override { ++refreshed; }
    long refreshed = 0;
};

ws_proto::GeneralMsgData Message() {
    response::ItemChangeInfo info;
    info.set_source("shop");  // the shop's handler refreshes the counters of spent balances
    // The first balance is made from 101 with count 1000, the last from 10001 with count 1099.
    // World seeds the same keys with 1, so the first application changes each of them.
    for (int i = 0; i < kBalances; ++i) *info.add_balance() = ItemKeys::MakeProtoItem((i + 1) * 100 + 1, 1000 + i);
    ws_proto::GeneralMsgData message;
    message.set_event("game.item.change");
    message.set_data(info.SerializeAsString());
    return message;
}

// Installs global state for one benchmark run and takes it back in the destructor. The registry
// and ActivityEvents are given plain addresses of members, so they must be cleared before those
// members go.
struct World {
    World() {
        engine::Log::SetConsole(false);
        ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
        for (int i = 0; i < kBalances; ++i) ItemStorageAccess::SetCount((i + 1) * 100 + 1, 1);
        ActivityEvents::SetBus(&bus);
        for (int i = 0; i < 50; ++i)
            bus.Subscribe<ItemChangeEvent>(EventHandler<ItemChangeEvent>([this](const ItemChangeEvent& e) {
                // One event with all 100 balances adds 5,000 to the sum across the 50 handlers.
                seen += e.info.balance_size();
            }));
        // Sized before any address is taken; growing the vector later would move the counters and
        // leave the registered pointers dangling.
        counters.resize(10);
        // Registers 101, 1101 and so on up to 9101, all of them among the keys in the message.
        for (int i = 0; i < 10; ++i) CollectTargetRegistry::Register((i * 10 + 1) * 100 + 1, &counters[size_t(i)]);
    }
    ~World() {
        CollectTargetRegistry::Clear();
        ActivityEvents::SetBus(nullptr);
        ItemStorageSet::Player().Base.reset();
    }
    EventBus bus;
    std::vector<Counter> counters;
    long seen = 0;
};

void BM_PushRouterItemChange(benchmark::State& state) {
    World world;
    const auto message = Message();
    PushRouter router;
    // Read after the world, message and router exist, so their allocations are not charged to the
    // balances.
    const long before = bench::Allocations();
    for (auto _ : state) router.Dispatch(message);
    bench::SetAllocationCounter(state, "allocs/balance", before, kBalances);
    state.SetItemsProcessed(state.iterations() * kBalances);
    benchmark::DoNotOptimize(world.seen);
}

void BM_DecodeAndSetCounts(benchmark::State& state) {
    World world;
    const auto message = Message();
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Decoded anew in each iteration, because Dispatch is also handed the encoded bytes.
        response::ItemChangeInfo info;
        if (!info.ParseFromString(message.data())) state.SkipWithError("decode");
        for (const auto& item : info.balance()) ItemStorageAccess::SetCount(ItemKeys::KeyOf(item), item.count());
    }
    bench::SetAllocationCounter(state, "allocs/balance", before, kBalances);
    state.SetItemsProcessed(state.iterations() * kBalances);
}

BENCHMARK(BM_PushRouterItemChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndSetCounts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("item change push vs direct", "BM_PushRouterItemChange", "BM_DecodeAndSetCounts", 2.0);
    });
}
