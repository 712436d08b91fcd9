// The message router against its baseline, measured in the same run: GameMessageRouter.OnMessage
// applying 10,000 change items (one message of 10,000; 1,000 messages of 10) against direct
// DataSyncObservableExecutor.ExecuteSync of the same decoded items under the same suppression;
// allocations per item. Prints the ratios (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/PropertyObserver.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameMessageRouter.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

using Core::Model::Base::UserData;
using ItemRecord = Core::Model::Component::Item::Item;
// Must be a multiple of every perMessage in use, because the grouping loops below index up to
// start + perMessage without clamping. 10,000 and 10 both fit.
constexpr int kItems = 10'000;

void Setup() {
    // The static's initializer runs once per process, however often the library calls the
    // benchmark functions.
    static bool done = [] {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        return true;
    }();
    (void)done;
}

// Item counts of 500 keys, set over and over, and the land type.
std::vector<protocol::DataChangeItem> Items() {
    std::vector<protocol::DataChangeItem> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        protocol::DataChangeItem item;
        // One item in ten, 1,000 in all, changes the land type. As i is a multiple of 10 here, i %
        // 4 alternates between 0 and 2, so consecutive land changes differ.
        if (i % 10 == 0) {
            item.set_pattern("landPool.currentLandType");
            auto bytes = engine::MessagePackSerializer::Serialize(int32_t(i % 4));
            // The value holds raw MessagePack bytes, which may include zeros; building the string
            // from a range keeps them all.
            item.set_value(std::string(bytes.begin(), bytes.end()));
        } else {
            // i = 7 and i = 507 both give key 701. Multiples of ten never get here, so 450
            // distinct keys each come up 20 times.
            const int key = (i % 500) * 100 + 1;
            ItemRecord record;
            record.id = key / 100;
            record.type = 1;
            // Grows with i, so within one pass a repeated key gets a new count each time.
            record.count = i;
            item.set_pattern("baseData.items." + std::to_string(key));
            auto bytes = engine::MessagePackSerializer::Serialize(record);
            item.set_value(std::string(bytes.begin(), bytes.end()));
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Packs consecutive items into messages without changing their order: perMessage 10 gives 1,000
// messages, kItems gives one.
std::vector<ws_proto::GeneralMsgData> Messages(int perMessage) {
    auto items = Items();
    std::vector<ws_proto::GeneralMsgData> messages;
    for (int start = 0; start < kItems; start += perMessage) {
        protocol::UserDataSync sync;
        for (int i = start; i < start + perMessage; ++i) *sync.add_data_change_list() = items[size_t(i)];
        ws_proto::GeneralMsgData m;
        m.set_event("game.data.change");
        // The list of changes is stored as bytes inside the message, so the router receives it
        // still encoded, whereas DirectRun starts from decoded items.
        m.set_datachange(sync.SerializeAsString());
        messages.push_back(std::move(m));
    }
    return messages;
}

void RouterRun(benchmark::State& state, int perMessage) {
    Setup();
    auto messages = Messages(perMessage);
    auto user = std::make_shared<UserData>();
    // A router of its own, not the shared instance, with the target set to a fresh user, so no
    // state is carried over from another run.
    GameMessageRouter router;
    router.Init();
    router.SetTarget(user);
    // Read once the messages and router are built, so that only the loop's allocations count.
    const long before = bench::Allocations();
    for (auto _ : state)
        for (const auto& m : messages) router.OnMessage(m);
    bench::SetAllocationCounter(state, "allocs/item", before, kItems);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void DirectRun(benchmark::State& state, int perMessage) {
    Setup();
    auto items = Items();
    auto user = std::make_shared<UserData>();
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (int start = 0; start < kItems; start += perMessage) {
            // Switched on and off around each group, not around the whole pass. With groups of 10
            // this baseline pays for the switch 1,000 times per pass.
            Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(true);
            for (int i = start; i < start + perMessage; ++i) {
                const auto& item = items[size_t(i)];
                // A view of the item's own bytes, without a copy; it stays valid because items
                // outlives the loop.
                const auto* v = reinterpret_cast<const uint8_t*>(item.value().data());
                Vantor::DataSync::Observables::DataSyncObservableExecutor::ExecuteSync(
                    *user, item.pattern(), std::span<const uint8_t>(v, item.value().size()), item.is_delete());
            }
            Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
        }
    }
    // Divides by the items of a whole pass, whatever the group size, so the figures for one
    // message and for 1,000 can be compared.
    bench::SetAllocationCounter(state, "allocs/item", before, kItems);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// Each router benchmark has a direct partner with the same group size, and main looks the pairs up
// by these function names.
void BM_RouterOneMessage(benchmark::State& state) { RouterRun(state, kItems); }
void BM_DirectOneMessage(benchmark::State& state) { DirectRun(state, kItems); }
void BM_RouterMessagesOf10(benchmark::State& state) { RouterRun(state, 10); }
void BM_DirectMessagesOf10(benchmark::State& state) { DirectRun(state, 10); }
BENCHMARK(BM_RouterOneMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOneMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouterMessagesOf10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectMessagesOf10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // The last argument is the limit for the pair. In the second pair the work done once per
        // message is spread over 10 items instead of 10,000.
        r.PrintRatio("router 1 message vs direct", "BM_RouterOneMessage", "BM_DirectOneMessage", 1.3);
        r.PrintRatio("router 1000 messages vs direct", "BM_RouterMessagesOf10", "BM_DirectMessagesOf10", 2.0);
    });
}
