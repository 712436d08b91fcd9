// Fixed-point arithmetic against plain int64 over the same 1M operand pairs, in the same run:
//   * within 3x of int64 *, / within 4x of int64 /; Sqrt, Sin, Atan2 per operation beside them.
// No operation allocates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "data/fixedpoint/FixedPoint64.h"

#include "BenchSupport.h"

namespace {

using Corvane::Math::FixedPoint::FixedPoint64;
// 2^20 is 1,048,576 pairs. It is the inner loop length, the item count and the per-operation
// divisor alike, so changing it here keeps all three in step.
constexpr size_t kPairs = 1 << 20;

// The two vectors run in parallel: a[i] and b[i] form one pair, so they must keep equal length.
struct Operands {
    std::vector<int64_t> a, b;
};
// Built once, on the first call, from a fixed seed, so each benchmark in a run works on the same
// pairs.
const Operands& Pairs() {
    static const Operands ops = [] {
        Operands o;
        std::mt19937_64 rng(11);
        // Both bounds are inclusive. Staying within 2^44 in magnitude means negating a value
        // cannot overflow and INT64_MIN / -1 cannot arise.
        std::uniform_int_distribution<int64_t> dist(-(int64_t{1} << 44), int64_t{1} << 44);
        for (size_t i = 0; i < kPairs; ++i) {
            o.a.push_back(dist(rng));
            int64_t v = dist(rng);
            // b is the divisor in both division benchmarks, and an int64 division by zero is
            // undefined, so a drawn 0 becomes 1.
            o.b.push_back(v == 0 ? 1 : v);
        }
        return o;
    }();
    return ops;
}

template <class Fn>
void Run(benchmark::State& state, Fn fn) {
    const Operands& o = Pairs();
    const int64_t* a = o.a.data();
    const int64_t* b = o.b.data();
    // Read after Pairs() has returned, so the growth of the operand vectors is not counted against
    // the first benchmark to run.
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (size_t i = 0; i < kPairs; ++i) {
            // Every result is kept on its own, so no loop (baseline or ours) is vectorised or
            // folded into a reduction: each measures one operation per pair.
            int64_t r = fn(a[i], b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPairs));
    bench::SetAllocationCounter(state, "allocs/op", before, kPairs);
}

// Products can reach 2^88, which would overflow int64. Multiplying as unsigned wraps modulo 2^64
// instead of being undefined.
void BM_Int64Mul(benchmark::State& s) { Run(s, [](int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }); }
void BM_FixedMul(benchmark::State& s) { Run(s, [](int64_t a, int64_t b) { return (FixedPoint64::FromRaw(a) * FixedPoint64::FromRaw(b)).RawValue(); }); }
void BM_Int64Div(benchmark::State& s) { Run(s, [](int64_t a, int64_t b) { return a / b; }); }
void BM_FixedDiv(benchmark::State& s) { Run(s, [](int64_t a, int64_t b) { return (FixedPoint64::FromRaw(a) / FixedPoint64::FromRaw(b)).RawValue(); }); }
// The sign is dropped first so the root gets a non-negative input; b is ignored.
void BM_FixedSqrt(benchmark::State& s) { Run(s, [](int64_t a, int64_t) { return FixedPoint64::Sqrt(FixedPoint64::FromRaw(a < 0 ? -a : a)).RawValue(); }); }
void BM_FixedSin(benchmark::State& s) { Run(s, [](int64_t a, int64_t) { return FixedPoint64::Sin(FixedPoint64::FromRaw(a)).RawValue(); }); }
void BM_FixedAtan2(benchmark::State& s) { Run(s, [](int64_t a, int64_t b) { return FixedPoint64::Atan2(FixedPoint64::FromRaw(a), FixedPoint64::FromRaw(b)).RawValue(); }); }

BENCHMARK(BM_Int64Mul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedMul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Div)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedDiv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedSqrt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedSin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedAtan2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // Ours comes first, the baseline second. The strings must match the registered function
        // names, so rename both together.
        r.PrintRatio("FixedPoint64 * / int64 *", "BM_FixedMul", "BM_Int64Mul", 3.0);
        r.PrintRatio("FixedPoint64 / / int64 /", "BM_FixedDiv", "BM_Int64Div", 4.0);
        r.PrintRatio("Sqrt / int64 /", "BM_FixedSqrt", "BM_Int64Div", 0);
        r.PrintRatio("Sin / int64 /", "BM_FixedSin", "BM_Int64Div", 0);
        r.PrintRatio("Atan2 / int64 /", "BM_FixedAtan2", "BM_Int64Div", 0);
    });
}
