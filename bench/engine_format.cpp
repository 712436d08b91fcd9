// Invariant-culture formatting against snprintf into a std::string, measured in the same run,
// with the allocations of each call counted through a replaced global operator new.
//   "{0:D2}:{1:D2}" (a short result that fits the string's inline buffer: no allocation),
//   a result longer than the inline buffer (one allocation: the result),
//   the default text of a double against to_chars + std::string (digits only, no layout).
// Prints the ratios (ours / baseline) and allocations per call after the benchmark table.
#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Text.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

std::map<std::string, double> gAllocsPerCall;

void Report(benchmark::State& state, long before, const char* name) {
    const double perCall = static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_call"] = perCall;
    gAllocsPerCall[name] = perCall;
}

void BM_FormatD2(benchmark::State& state) {
    int i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        std::string s = engine::Format("{0:D2}:{1:D2}", i % 60, (i * 7) % 60);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    Report(state, before, "BM_FormatD2");
}

void BM_SnprintfD2(benchmark::State& state) {
    int i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        char buf[32];
        const int n = std::snprintf(buf, sizeof(buf), "%02d:%02d", i % 60, (i * 7) % 60);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
        ++i;
    }
    Report(state, before, "BM_SnprintfD2");
}

void BM_FormatLong(benchmark::State& state) {
    int i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        std::string s = engine::Format("{0:D2}:{1:D2}:{2:D2} left, {3:F1}% done", i % 24, i % 60, (i * 7) % 60,
                                       (i % 1000) / 10.0);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    Report(state, before, "BM_FormatLong");
}

void BM_SnprintfLong(benchmark::State& state) {
    int i = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        char buf[64];
        const int n = std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d left, %.1f%% done", i % 24, i % 60,
                                    (i * 7) % 60, (i % 1000) / 10.0);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
        ++i;
    }
    Report(state, before, "BM_SnprintfLong");
}

void BM_ToStringDouble(benchmark::State& state) {
    double v = 0.1;
    const long before = gAllocations.load();
    for (auto _ : state) {
        std::string s = engine::ToString(v);
        benchmark::DoNotOptimize(s);
        v += 1.37;
    }
    Report(state, before, "BM_ToStringDouble");
}

void BM_ToCharsDouble(benchmark::State& state) {
    double v = 0.1;
    const long before = gAllocations.load();
    for (auto _ : state) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof(buf), v);
        std::string s(buf, r.ptr);
        benchmark::DoNotOptimize(s);
        v += 1.37;
    }
    Report(state, before, "BM_ToCharsDouble");
}

BENCHMARK(BM_FormatD2);
BENCHMARK(BM_SnprintfD2);
BENCHMARK(BM_FormatLong);
BENCHMARK(BM_SnprintfLong);
BENCHMARK(BM_ToStringDouble);
BENCHMARK(BM_ToCharsDouble);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* label, const char* ours, const char* baseline) const {
        auto a = times_.find(ours), b = times_.find(baseline);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        std::printf("ratio %-26s %5.2f\n", label, a->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};

void PrintAllocations(const char* name, double limit) {
    auto it = gAllocsPerCall.find(name);
    if (it == gAllocsPerCall.end()) return;
    std::printf("allocations %-22s %4.2f per call (limit %.0f) %s\n", name, it->second, limit,
                it->second <= limit ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Format {0:D2}:{1:D2}", "BM_FormatD2", "BM_SnprintfD2");
    reporter.PrintRatio("Format long result", "BM_FormatLong", "BM_SnprintfLong");
    reporter.PrintRatio("ToString(double)", "BM_ToStringDouble", "BM_ToCharsDouble");
    PrintAllocations("BM_FormatD2", 1);
    PrintAllocations("BM_FormatLong", 1);
    PrintAllocations("BM_ToStringDouble", 1);
    benchmark::Shutdown();
    return 0;
}
