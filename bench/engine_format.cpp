// Invariant-culture formatting against snprintf into a std::string, measured in the same run,
// with the allocations of each call counted through a replaced global operator new.
//   "{0:D2}:{1:D2}" (a short result that fits the string's inline buffer: no allocation),
//   a result longer than the inline buffer (one allocation: the result),
//   the default text of a double against to_chars + std::string (digits only, no layout).
// Prints the ratios (ours / baseline) and allocations per call after the benchmark table.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include "BenchSupport.h"

namespace {

// The counter feeds the arguments so that they change between calls and the text cannot be folded
// to a constant. For i = 61 they are 1 and 427 % 60 = 7, giving "01:07".
void BM_FormatD2(benchmark::State& state) {
    int i = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        std::string s = engine::Format("{0:D2}:{1:D2}", i % 60, (i * 7) % 60);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

// Same arguments and same text as the Format version. The result is built as a std::string too, so
// both sides pay for creating one.
void BM_SnprintfD2(benchmark::State& state) {
    int i = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        char buf[32];
        // snprintf returns the length without the terminator, here 5, which lets the string be
        // built without a scan for its end.
        const int n = std::snprintf(buf, sizeof(buf), "%02d:%02d", i % 60, (i * 7) % 60);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
        ++i;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

// Chosen to outgrow the string's inline buffer. For i = 61 the text is "13:01:07 left, 6.1% done",
// 24 characters.
void BM_FormatLong(benchmark::State& state) {
    int i = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        std::string s = engine::Format("{0:D2}:{1:D2}:{2:D2} left, {3:F1}% done", i % 24, i % 60, (i * 7) % 60,
                                       (i % 1000) / 10.0);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

void BM_SnprintfLong(benchmark::State& state) {
    int i = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        char buf[64];
        // The percent sign is doubled for snprintf, whereas the Format string above takes it
        // singly; the two outputs must stay the same for a fair ratio.
        const int n = std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d left, %.1f%% done", i % 24, i % 60,
                                    (i * 7) % 60, (i % 1000) / 10.0);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
        ++i;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

void BM_ToStringDouble(benchmark::State& state) {
    double v = 0.1;
    const long before = bench::Allocations();
    for (auto _ : state) {
        std::string s = engine::ToString(v);
        benchmark::DoNotOptimize(s);
        // The step moves the value on each call, so different digits are produced every time. The
        // baseline uses the same start and step.
        v += 1.37;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

void BM_ToCharsDouble(benchmark::State& state) {
    double v = 0.1;
    const long before = bench::Allocations();
    for (auto _ : state) {
        char buf[32];
        // to_chars writes no terminator, so the string is built up to r.ptr, one past the last
        // character. The shortest form of a double needs at most 24 characters, so 32 are enough.
        const auto r = std::to_chars(buf, buf + sizeof(buf), v);
        std::string s(buf, r.ptr);
        benchmark::DoNotOptimize(s);
        v += 1.37;
    }
    bench::SetAllocationCounter(state, "allocs_per_call", before);
}

BENCHMARK(BM_FormatD2);
BENCHMARK(BM_SnprintfD2);
BENCHMARK(BM_FormatLong);
BENCHMARK(BM_SnprintfLong);
BENCHMARK(BM_ToStringDouble);
BENCHMARK(BM_ToCharsDouble);

// Prints one line judging a benchmark's allocations per call. The limit is inclusive: 1.00 against
// 1 is ok, 1.01 is OVER. The verdict is text only and is not returned to the caller.
void PrintAllocations(const bench::RatioReporter& reporter, const char* name, double limit) {
    double perCall = 0;
    // Without a recorded counter under that name there is nothing to judge, so the line is left
    // out.
    if (!reporter.Counter(name, "allocs_per_call", perCall)) return;
    std::printf("allocations %-22s %4.2f per call (limit %.0f) %s\n", name, perCall, limit,
                perCall <= limit ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(26);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("Format {0:D2}:{1:D2}", "BM_FormatD2", "BM_SnprintfD2", 0);
        reporter.PrintRatio("Format long result", "BM_FormatLong", "BM_SnprintfLong", 0);
        reporter.PrintRatio("ToString(double)", "BM_ToStringDouble", "BM_ToCharsDouble", 0);
        // Only our three functions are held to an allocation limit; the baselines record the same
        // counter but get no line here.
        PrintAllocations(reporter, "BM_FormatD2", 1);
        PrintAllocations(reporter, "BM_FormatLong", 1);
        PrintAllocations(reporter, "BM_ToStringDouble", 1);
    });
}
