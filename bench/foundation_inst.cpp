// Pooled instantiator's caches against baselines measured in the same run:
//   LruCache get-or-put mixes (about 90 % and 50 % hits, 1,000 and 100,000 int keys) against a
//   std::list + std::unordered_map LRU doing the same operations; allocations per hit;
//   InstPool put + take with 1,000 pooled instances against the same with 10.
// Prints the ratios (ours / baseline) after the benchmark table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/inst/InstPool.h"
#include "foundation/inst/LruCache.h"

#include "BenchSupport.h"

namespace {

// Compares two caches and a pool with baselines under identical load. StdLru keeps its entries in
// a list ordered from least to most recently used, and a hash map leads from each key to its list
// node. The cache benchmarks replay the same key sequence over prefilled caches, and the pool
// benchmark varies only how many other objects are parked. main pairs the results by name and
// prints the ratios.
class StdLru {
public:
    // The map briefly holds one entry more than the capacity, so reserving twice as much avoids a
    // rehash during the run.
    explicit StdLru(size_t cap) : cap_(cap) { map_.reserve(cap * 2); }
    bool Get(int key, int& value) {
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        // Splicing relinks the node at the back without copying or allocating, and the iterator
        // stored in the map stays valid.
        order_.splice(order_.end(), order_, it->second);
        value = it->second->second;
        return true;
    }
    // With capacity 2, after Put 1, Put 2 and Get 1 the order is 2, 1; Put 3 then evicts 2.
    // Putting a key that is present replaces its value and makes it the newest, with no eviction.
    void Put(int key, int value) {
        auto it = map_.find(key);
        if (it != map_.end()) {
            it->second->second = value;
            order_.splice(order_.end(), order_, it->second);
            return;
        }
        order_.emplace_back(key, value);
        map_.emplace(key, std::prev(order_.end()));
        while (map_.size() > cap_) {
            // The key is read from the front node, so the map entry has to go before the node is
            // popped.
            map_.erase(order_.front().first);
            order_.pop_front();
        }
    }

private:
    size_t cap_;
    std::list<std::pair<int, int>> order_;
    std::unordered_map<int, std::list<std::pair<int, int>>::iterator> map_;
};

// A miss makes its value (the key), as the baseline's get-then-put does.
class Cache : public foundation::inst::LruCache<int, int> {
public:
    using LruCache::LruCache;

protected:
    int Create(const int& key) override { return key; }
};

// Draws keys evenly from a range wider than the cache: capacity 1,000 at 90 percent gives 1,111
// possible keys, at 50 percent 2,000. The fixed seed gives both caches the same sequence.
std::vector<int> Keys(int capacity, int hitPercent) {
    const int space = capacity * 100 / hitPercent;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> d(0, space - 1);
    std::vector<int> keys(1 << 16);
    for (int& k : keys) k = d(rng);
    return keys;
}

void BM_LruCache(benchmark::State& state) {
    const int cap = static_cast<int>(state.range(0));
    Cache cache(cap);
    const auto keys = Keys(cap, static_cast<int>(state.range(1)));
    for (int k : keys) cache.Put(k, k);
    size_t i = 0;
    long sum = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division, which works only because the number of keys
        // is a power of two (65,536).
        const int k = keys[i++ & (keys.size() - 1)];
        sum += cache.Get(k);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_StdLru(benchmark::State& state) {
    const int cap = static_cast<int>(state.range(0));
    StdLru cache(static_cast<size_t>(cap));
    const auto keys = Keys(cap, static_cast<int>(state.range(1)));
    for (int k : keys) cache.Put(k, k);
    size_t i = 0;
    long sum = 0;
    for (auto _ : state) {
        const int k = keys[i++ & (keys.size() - 1)];
        // Left unset on purpose: Get writes it only on a hit, and only that branch reads it.
        int v;
        if (cache.Get(k, v)) {
            sum += v;
        } else {
            cache.Put(k, k);
        }
    }
    benchmark::DoNotOptimize(sum);
}

// Allocations of Get on present keys (expected 0).
void BM_LruCacheHitAllocations(benchmark::State& state) {
    Cache cache(1000);
    for (int k = 0; k < 1000; ++k) cache.Put(k, k);
    int k = 0;
    long sum = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        sum += cache.Get(k);
        // 7 shares no factor with 1,000, so the walk reaches every key before repeating: 0, 7, up
        // to 994, then 1.
        k = (k + 7) % 1000;
    }
    bench::SetAllocationCounter(state, "allocs/hit", before);
    benchmark::DoNotOptimize(sum);
}

void BM_InstPoolPutTake(benchmark::State& state) {
    const int pooled = static_cast<int>(state.range(0));
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        foundation::inst::InstPool pool;
        std::vector<engine::GameObject*> parked;
        for (int i = 0; i < pooled; ++i) {
            auto* go = engine::GameObject::Create("Parked");
            // The parked objects share one address and the moving one has its own, so each take
            // asks for the single object just put, and the pool is back at its starting size after
            // every iteration.
            pool.Put(go, "Parked");
        }
        auto* moving = engine::GameObject::Create("Moving");
        // Made once, so that the loop does not time the construction of a string.
        const std::string address = "Moving";
        for (auto _ : state) {
            pool.Put(moving, address);
            benchmark::DoNotOptimize(pool.Get<engine::GameObject>(address));
        }
    }
    engine::Time::SetClock(saved);
}

BENCHMARK(BM_LruCache)->Args({1000, 90})->Args({1000, 50})->Args({100000, 90})->Args({100000, 50});
BENCHMARK(BM_StdLru)->Args({1000, 90})->Args({1000, 50})->Args({100000, 90})->Args({100000, 50});
BENCHMARK(BM_LruCacheHitAllocations);
BENCHMARK(BM_InstPoolPutTake)->Arg(10)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 7);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        for (const char* args : {"1000/90", "1000/50", "100000/90", "100000/50"}) {
            const std::string label = std::string("LruCache / std LRU ") + args;
            r.PrintRatio(label.c_str(), std::string("BM_LruCache/") + args, std::string("BM_StdLru/") + args, 1.5);
        }
        r.PrintRatio("InstPool put+take 1000 / 10", "BM_InstPoolPutTake/1000", "BM_InstPoolPutTake/10", 1.5);
        // The starting value is never printed: the line appears only if the counter was found. The
        // test is for exactly zero, so even one allocation in many hits shows as OVER.
        double allocs = -1;
        if (r.Counter("BM_LruCacheHitAllocations", "allocs/hit", allocs))
            std::printf("allocations per LruCache hit: %.3f (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
