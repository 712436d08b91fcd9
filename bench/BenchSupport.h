// Support shared by the benchmark programs: a process-wide allocation counter and a console
// reporter that prints "ratio ..." lines (ours / baseline, measured in the same run) after the table.
//
// The header defines the replaced global allocation functions, so it is included by exactly one
// translation unit per program; each benchmark program is a single file.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace bench {

inline std::atomic<long> gAllocations{0};

// Allocations made through the global operator new (every form) since the program started.
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }

// Sets state.counters[name] to the allocations since `since` per iteration (per item when an
// iteration handles `itemsPerIteration` items) and returns the value.
inline double SetAllocationCounter(benchmark::State& state, const char* name, long since,
                                   double itemsPerIteration = 1) {
    const double value = static_cast<double>(Allocations() - since) /
                         (static_cast<double>(state.iterations()) * itemsPerIteration);
    state.counters[name] = value;
    return value;
}

namespace detail {
// Counts one allocation; null when out of memory. `align` 0 is the default alignment.
inline void* TryAllocate(std::size_t n, std::size_t align) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (align == 0) return std::malloc(n ? n : 1);
    return std::aligned_alloc(align, n ? (n + align - 1) / align * align : align);
}
inline void* Allocate(std::size_t n, std::size_t align = 0) {
    if (void* p = TryAllocate(n, align)) return p;
    throw std::bad_alloc();
}
}  // namespace detail

// Keeps the adjusted real time and the counters of every run, to print ratios after the table.
// `labelWidth` and `ratioWidth` set the columns of the "ratio" lines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(int labelWidth = 28, int ratioWidth = 5) : labelWidth_(labelWidth), ratioWidth_(ratioWidth) {}

    // With repetitions a benchmark's time is the median of its repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();  // without its "/repeats:N"
            if (const size_t at = name.find("/repeats:"); at != std::string::npos) {
                const size_t end = name.find('/', at + 1);
                name.erase(at, end == std::string::npos ? std::string::npos : end - at);
            }
            auto& all = repetitions_[name];
            all.push_back(r.GetAdjustedRealTime());
            std::vector<double> sorted = all;
            std::sort(sorted.begin(), sorted.end());
            const size_t n = sorted.size();
            times_[name] = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            counters_[name] = r.counters;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "ratio <label> <x>  (limit <y>) ok|OVER"; without the limit part when limit <= 0.
    // Prints nothing when either run is missing.
    void PrintRatio(const char* label, const std::string& ours, const std::string& baseline, double limit) const {
        auto a = times_.find(ours), b = times_.find(baseline);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        const double ratio = a->second / b->second;
        if (limit > 0)
            std::printf("ratio %-*s %*.2f  (limit %.1f) %s\n", labelWidth_, label, ratioWidth_, ratio, limit,
                        ratio <= limit ? "ok" : "OVER");
        else
            std::printf("ratio %-*s %*.2f\n", labelWidth_, label, ratioWidth_, ratio);
    }

    // The value of a user counter of a reported run; false when there is none.
    bool Counter(const std::string& benchmark, const std::string& counter, double& value) const {
        auto run = counters_.find(benchmark);
        if (run == counters_.end()) return false;
        auto it = run->second.find(counter);
        if (it == run->second.end()) return false;
        value = it->second.value;
        return true;
    }

    // The adjusted real time of a reported run; false when there is none.
    bool Time(const std::string& benchmark, double& value) const {
        auto it = times_.find(benchmark);
        if (it == times_.end()) return false;
        value = it->second;
        return true;
    }

private:
    int labelWidth_, ratioWidth_;
    std::map<std::string, double> times_;
    std::map<std::string, std::vector<double>> repetitions_;
    std::map<std::string, benchmark::UserCounters> counters_;
};

// Runs the benchmarks chosen on the command line with `reporter`, then `printRatios(reporter)`.
template <class PrintRatios>
int RunWithRatios(int argc, char** argv, RatioReporter& reporter, PrintRatios printRatios) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(static_cast<const RatioReporter&>(reporter));
    benchmark::Shutdown();
    return 0;
}
template <class PrintRatios>
int RunWithRatios(int argc, char** argv, PrintRatios printRatios) {
    RatioReporter reporter;
    return RunWithRatios(argc, argv, reporter, printRatios);
}

}  // namespace bench

// Counting replacements of the global allocation functions (all release with std::free).
// GCC can pair the malloc inside a replaced new with the free of a replaced delete and warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return bench::detail::Allocate(n); }
void* operator new[](std::size_t n) { return bench::detail::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return bench::detail::TryAllocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return bench::detail::TryAllocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t al) {
    return bench::detail::Allocate(n, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return bench::detail::Allocate(n, static_cast<std::size_t>(al));
}
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return bench::detail::TryAllocate(n, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return bench::detail::TryAllocate(n, static_cast<std::size_t>(al));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
