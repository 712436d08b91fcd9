// Engine base kit against its baselines, measured in the same run:
//   Dictionary / HashSet against std::unordered_map / std::unordered_set (insert, lookup);
//   Event with 10 handlers against a loop over std::vector<std::function>; allocations per invoke.
// Prints the ratios (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "engine/base/HashSet.h"

#include "BenchSupport.h"

namespace {

constexpr int kKeys = 10000;

// Keys span the whole int range, negatives included, because the 32-bit draw is cast as it is. The
// seed is fixed, so our containers and the standard ones see the same keys in the same order.
const std::vector<int>& IntKeys() {
    static const std::vector<int> keys = [] {
        std::mt19937 rng(7);
        std::vector<int> k(kKeys);
        for (auto& v : k) v = static_cast<int>(rng());
        return k;
    }();
    return keys;
}
const std::vector<std::string>& StringKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        // Keys are distinct because i * 7919 is, and its largest value, 79,182,081, fits an int.
        // The first two are "item_0_key" and "item_7919_key"; the common prefix means a comparison
        // cannot be settled on the first characters.
        for (int i = 0; i < kKeys; ++i) k.push_back("item_" + std::to_string(i * 7919) + "_key");
        return k;
    }();
    return keys;
}

// Each iteration starts from an empty map with nothing reserved, so growth, rehashing and the
// final destruction are part of the time. The key list is built by the caller before the loop
// starts.
template <class Map, class Keys>
void Insert(benchmark::State& state, const Keys& keys) {
    for (auto _ : state) {
        Map m;
        for (const auto& k : keys) m[k] = 1;
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

// The map is filled once, outside the timing. Every key looked up is present, so this measures
// hits only, and found equals the key count after each pass. The lookup is passed in because the
// two map types report a hit differently.
template <class Map, class Keys, class Lookup>
void Find(benchmark::State& state, const Keys& keys, Lookup lookup) {
    Map m;
    for (const auto& k : keys) m[k] = 1;
    for (auto _ : state) {
        long found = 0;
        for (const auto& k : keys) found += lookup(m, k);
        // Using the sum keeps the compiler from discarding the lookups.
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_DictionaryIntInsert(benchmark::State& s) { Insert<engine::Dictionary<int, int>>(s, IntKeys()); }
void BM_UnorderedMapIntInsert(benchmark::State& s) { Insert<std::unordered_map<int, int>>(s, IntKeys()); }
void BM_DictionaryIntFind(benchmark::State& s) {
    // Find yields a pointer that is null on a miss; the comparison adds 1 to the sum for a hit.
    Find<engine::Dictionary<int, int>>(s, IntKeys(), [](auto& m, int k) { return m.Find(k) != nullptr; });
}
void BM_UnorderedMapIntFind(benchmark::State& s) {
    Find<std::unordered_map<int, int>>(s, IntKeys(), [](auto& m, int k) { return m.find(k) != m.end(); });
}
void BM_DictionaryStringInsert(benchmark::State& s) {
    Insert<engine::Dictionary<std::string, int>>(s, StringKeys());
}
void BM_UnorderedMapStringInsert(benchmark::State& s) {
    Insert<std::unordered_map<std::string, int>>(s, StringKeys());
}
void BM_DictionaryStringFind(benchmark::State& s) {
    Find<engine::Dictionary<std::string, int>>(s, StringKeys(),
                                               [](auto& m, const std::string& k) { return m.Find(k) != nullptr; });
}
void BM_UnorderedMapStringFind(benchmark::State& s) {
    Find<std::unordered_map<std::string, int>>(s, StringKeys(),
                                               [](auto& m, const std::string& k) { return m.find(k) != m.end(); });
}

// Insertion and lookup share one timed iteration on a fresh set. Items are counted per key, so one
// item stands for an insert plus a lookup.
template <class Set>
void SetInsertFind(benchmark::State& state) {
    const auto& keys = IntKeys();
    for (auto _ : state) {
        Set set;
        for (int k : keys) set.insert_or_add(k);
        long found = 0;
        for (int k : keys) found += set.has(k);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
// OurSet and StdSet give both containers the same two method names, so that one template can drive
// them. They add no data of their own.
struct OurSet : engine::HashSet<int> {
    void insert_or_add(int k) { Add(k); }
    bool has(int k) const { return Contains(k); }
};
struct StdSet : std::unordered_set<int> {
    void insert_or_add(int k) { insert(k); }
    bool has(int k) const { return find(k) != end(); }
};
void BM_HashSetIntInsertFind(benchmark::State& s) { SetInsertFind<OurSet>(s); }
void BM_UnorderedSetIntInsertFind(benchmark::State& s) { SetInsertFind<StdSet>(s); }

// The receiver for both event benchmarks. Its running total gives each call a visible effect.
struct Sink {
    long total = 0;
    void On(int v) { total += v; }
};

void BM_EventInvoke10(benchmark::State& state) {
    // Declared before the event, and so destroyed after it, because the delegates refer to these
    // objects by address.
    Sink sinks[10];
    engine::Event<int> ev;
    for (auto& s : sinks) ev += engine::Delegate<void(int)>(&s, &Sink::On);
    // One call before counting starts, so that whatever a first invocation might set up is left
    // out of the per-invoke allocations.
    ev.Invoke(1);
    const long before = bench::Allocations();
    for (auto _ : state) {
        ev.Invoke(1);
        // Makes the compiler assume memory is read here, so the additions to the totals cannot be
        // merged across iterations.
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs_per_invoke", before);
}
void BM_StdFunctionLoop10(benchmark::State& state) {
    Sink sinks[10];
    std::vector<std::function<void(int)>> handlers;
    // Each handler captures its sink's address by value, so it does not depend on the loop
    // variable. Building the handlers comes before the allocation count is taken.
    for (auto& s : sinks) handlers.emplace_back([p = &s](int v) { p->On(v); });
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (const auto& h : handlers) h(1);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs_per_invoke", before);
}

BENCHMARK(BM_DictionaryIntInsert);
BENCHMARK(BM_UnorderedMapIntInsert);
BENCHMARK(BM_DictionaryIntFind);
BENCHMARK(BM_UnorderedMapIntFind);
BENCHMARK(BM_DictionaryStringInsert);
BENCHMARK(BM_UnorderedMapStringInsert);
BENCHMARK(BM_DictionaryStringFind);
BENCHMARK(BM_UnorderedMapStringFind);
BENCHMARK(BM_HashSetIntInsertFind);
BENCHMARK(BM_UnorderedSetIntInsertFind);
BENCHMARK(BM_EventInvoke10);
BENCHMARK(BM_StdFunctionLoop10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        // Limits are ratios to the standard container, so 1.5 allows half as much time again. The
        // event loop below gets 2.0.
        reporter.PrintRatio("Dictionary<int> insert", "BM_DictionaryIntInsert", "BM_UnorderedMapIntInsert", 1.5);
        reporter.PrintRatio("Dictionary<int> find", "BM_DictionaryIntFind", "BM_UnorderedMapIntFind", 1.5);
        reporter.PrintRatio("Dictionary<string> insert", "BM_DictionaryStringInsert", "BM_UnorderedMapStringInsert", 1.5);
        reporter.PrintRatio("Dictionary<string> find", "BM_DictionaryStringFind", "BM_UnorderedMapStringFind", 1.5);
        reporter.PrintRatio("HashSet<int> insert+find", "BM_HashSetIntInsertFind", "BM_UnorderedSetIntInsertFind", 1.5);
        reporter.PrintRatio("Event invoke x10", "BM_EventInvoke10", "BM_StdFunctionLoop10", 2.0);
    });
}
