// Data synchroniser and stored forms against their baselines, measured in the same run:
//   applying 10,000 change items (path walk, read into the live observable, gate) against direct
//   typed assignment of the same values under the same gate; allocations per item;
//   reading a 10,000-entry dictionary into an existing observable against msgpack-cxx unpacking
//   the same bytes into a std::map;
//   writing 10,000 integers with MessagePackWriter against msgpack-cxx's packer.
// Prints the ratios (ours / baseline) after the benchmark table.
#define MSGPACK_NO_BOOST
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/ObservableDictionary.h"
#include "data/observables/ObservableFormatters.h"
#include "data/observables/ObservableProperty.h"
#include "data/observables/PropertyObserver.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace benchsync {
using namespace Vantor::Observables::Runtime;

// Change items address claimState only; furnitureState stays empty throughout these benchmarks.
struct Room {
    ObservableProperty<int32_t> claimState;
    ObservableDictionary<int32_t, int32_t> furnitureState;
};
// The path strings built in World spell these member names, so renaming a field means changing the
// pattern there as well.
ENGINE_REFLECT(Room, ENGINE_FIELD(claimState), ENGINE_FIELD(furnitureState))

struct Home {
    ObservableDictionary<int32_t, std::shared_ptr<Room>> rooms;
};
ENGINE_REFLECT(Home, ENGINE_FIELD(rooms))

struct Root {
    // Created along with Root, so World can add rooms through home without a null check.
    std::shared_ptr<Home> home = std::make_shared<Home>();
};
ENGINE_REFLECT(Root, ENGINE_PROP(home))
}  // namespace benchsync

namespace {

using namespace benchsync;
using Vantor::Observables::Runtime::PropertyObserver;

constexpr int kItems = 10000;
constexpr int kRooms = 1000;

// One change in two forms: pattern and value feed the executor, while room and number give the
// direct assignment the same target and the same value.
struct Item {
    std::string pattern;
    std::vector<uint8_t> value;
    int32_t room;
    int32_t number;
};

// State shared by the two assignment benchmarks. Room values carry over from one to the next, and
// the registered listeners hold this World's address, so it must not be copied or moved.
struct World {
    Root root;
    std::vector<Item> items[2];  // two batches with different values: every item is a change
    long heard = 0;
    World() {
        // Comes first in the constructor. DictionaryBytes and the dictionary read call TheWorld()
        // just to be sure this has run.
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        for (int r = 0; r < kRooms; ++r) {
            auto room = std::make_shared<Room>();
            // Gives every room a listener, so both assignment benchmarks write to properties that
            // are being observed.
            room->claimState.Register([this](int32_t) { ++heard; });
            root.home->rooms.Add(r, room);
        }
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < kItems; ++i) {
                // With 10,000 items over 1,000 rooms, each room is written ten times per batch.
                // Room 5 gets 5, 1005, ..., 9005 in batch 0 and 1005, 2005, ..., 10005 in batch 1.
                // Neighbouring writes differ, and so do the last value of one batch and the first
                // of the other.
                const int32_t room = i % kRooms, number = b * 1000 + i;
                items[b].push_back(Item{"home.rooms." + std::to_string(room) + ".claimState",
                                        engine::MessagePackSerializer::Serialize(number), room, number});
            }
    }
};
// Allocated once and never deleted, so the address captured by the listeners stays valid until the
// process ends.
World& TheWorld() {
    static World* w = new World();
    return *w;
}

void BM_ApplyChangeItems(benchmark::State& state) {
    World& w = TheWorld();
    int batch = 0;
    // Taken once the world exists, so building rooms and serialising items stays out of the
    // per-item figure.
    const long before = bench::Allocations();
    for (auto _ : state) {
        // The gate is switched on and off once per batch inside the timed loop, here and in the
        // typed baseline, so its cost falls on both sides of the ratio.
        PropertyObserver::SuppressEvent(true);
        for (const Item& item : w.items[batch])
            Vantor::DataSync::Observables::DataSyncObservableExecutor::ExecuteSync(w.root, item.pattern, item.value, false);
        PropertyObserver::SuppressEvent(false);
        // Flips between 0 and 1. Replaying one batch would still change values, but alternating
        // also varies them from pass to pass.
        batch ^= 1;
    }
    bench::SetAllocationCounter(state, "allocs/item", before, kItems);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// Still looks the room up by key for each item. What the ratio adds on our side is therefore the
// path walk and the decoding of the value bytes, not the dictionary access as such.
void BM_DirectTypedAssignment(benchmark::State& state) {
    World& w = TheWorld();
    int batch = 0;
    for (auto _ : state) {
        PropertyObserver::SuppressEvent(true);
        for (const Item& item : w.items[batch]) w.root.home->rooms.Item(item.room)->claimState.SetValue(item.number);
        PropertyObserver::SuppressEvent(false);
        batch ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

constexpr int kEntries = 10000;

// Both dictionary readers decode this one buffer, which is built on first use from a fixed seed.
const std::vector<uint8_t>& DictionaryBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::mt19937 rng(11);
        // Filled until Count() reaches the target rather than for a fixed number of draws, since a
        // repeated random key adds no entry. The shift keeps keys within int32: 0xFFFFFFFF >> 1 is
        // 2147483647. Values lie in 0 to 65535.
        ObservableDictionary<int32_t, int32_t> d;
        while (d.Count() < kEntries) d.AsDictionary().Set(static_cast<int32_t>(rng() >> 1), static_cast<int32_t>(rng() & 0xFFFF));
        TheWorld();  // the default options know the observables
        return engine::MessagePackSerializer::Serialize(d);
    }();
    return bytes;
}

void BM_ReadDictionaryIntoObservable(benchmark::State& state) {
    TheWorld();  // default options with the generated resolver
    ObservableDictionary<int32_t, int32_t> target;
    long heard = 0;
    target.Register(ObservableDictionary<int32_t, int32_t>::SimpleListener([&] { ++heard; }));
    // This untimed first read fills the target, so the timed reads meet a dictionary that already
    // holds the same keys and values.
    engine::MessagePackSerializer::DeserializeInto(DictionaryBytes(), target);
    for (auto _ : state) {
        PropertyObserver::SuppressEvent(true);
        engine::MessagePackSerializer::DeserializeInto(DictionaryBytes(), target);
        PropertyObserver::SuppressEvent(false);
        benchmark::DoNotOptimize(target.Count());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_MsgpackCxxUnpackToStdMap(benchmark::State& state) {
    const auto& bytes = DictionaryBytes();
    for (auto _ : state) {
        // Parsing yields an object tree owned by the handle, and convert then copies it into the
        // map. Both steps are timed, as are building and freeing a new map in each iteration.
        msgpack::object_handle oh = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::map<int32_t, int32_t> m;
        oh.get().convert(m);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_WriterIntegers(benchmark::State& state) {
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // clear() keeps the vector's capacity, so once the buffer has grown the loop measures
        // encoding rather than reallocation.
        out.clear();
        engine::MessagePackWriter w(out);
        // Values run from 0 to 9999 * 37 = 369963, so they cover MessagePack's one-byte integers
        // as well as its wider forms. The packer baseline writes the same sequence.
        for (int32_t i = 0; i < kEntries; ++i) w.Write(i * 37);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_MsgpackCxxPackerIntegers(benchmark::State& state) {
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        // Resets the size but keeps the memory, matching the cleared vector in the writer
        // benchmark.
        buffer.clear();
        msgpack::packer<msgpack::sbuffer> p(buffer);
        for (int32_t i = 0; i < kEntries; ++i) p.pack_int32(i * 37);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(BM_ApplyChangeItems);
BENCHMARK(BM_DirectTypedAssignment);
BENCHMARK(BM_ReadDictionaryIntoObservable);
BENCHMARK(BM_MsgpackCxxUnpackToStdMap);
BENCHMARK(BM_WriterIntegers);
BENCHMARK(BM_MsgpackCxxPackerIntegers);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // The last argument is the limit for ours / baseline: the executor may take up to ten
        // times as long as the typed assignment.
        r.PrintRatio("10k change items vs typed", "BM_ApplyChangeItems", "BM_DirectTypedAssignment", 10.0);
        r.PrintRatio("read-into dict vs msgpack-cxx map", "BM_ReadDictionaryIntoObservable", "BM_MsgpackCxxUnpackToStdMap",
                     2.0);
        r.PrintRatio("writer vs msgpack-cxx packer", "BM_WriterIntegers", "BM_MsgpackCxxPackerIntegers", 2.0);
    });
}
