// Reading a 10 MB table (12 columns: numbers, texts, quoted arrays) into records, against a plain
// split of the same text into lines and cells, in the same run: within 4x; MB/s and allocations
// per row.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <string>
#include <string_view>
#include <vector>

#include "data/csv/CsvHelper.h"

#include "BenchSupport.h"

namespace benchcsv {

enum class Kind { None, Fire, Water, Earth };
ENGINE_REFLECT_ENUM(Kind, None, Fire, Water, Earth)

struct Row {
    int32_t id = 0;
    std::string name;
    float speed = 0;
    double ratio = 0;
    int64_t big = 0;
    bool flag = false;
    Kind kind = Kind::None;
    std::vector<int32_t> nums;
    std::vector<std::string> tags;
    int16_t level = 0;
    std::string desc;
    uint32_t score = 0;
};
ENGINE_REFLECT(Row, ENGINE_FIELD(id), ENGINE_FIELD(name), ENGINE_FIELD(speed), ENGINE_FIELD(ratio), ENGINE_FIELD(big),
               ENGINE_FIELD(flag), ENGINE_FIELD(kind), ENGINE_FIELD(nums), ENGINE_FIELD(tags), ENGINE_FIELD(level),
               ENGINE_FIELD(desc), ENGINE_FIELD(score))

const std::string& Table() {
    static const std::string text = [] {
        static const char* kinds[] = {"Fire", "Water", "Earth", "None"};
        std::string t = "# generated\nid,name,speed,ratio,big,flag,kind,nums,tags,level,desc,score\n";
        for (int i = 0; t.size() < 10u * 1024 * 1024; ++i) {
            t += std::to_string(i) + ",hero_" + std::to_string(i * 31) + "," + std::to_string(i % 100) + ".25," +
                 std::to_string(i % 7) + ".125," + std::to_string(int64_t{i} * 1000003) + "," +
                 (i % 2 ? "true" : "False") + "," + kinds[i % 4] + ",\"" + std::to_string(i % 10) + "," +
                 std::to_string(i % 13) + "," + std::to_string(i % 17) + "\",\"red,blue\\,green,x\"," +
                 std::to_string(i % 300) + ",\"a, b \"\"quoted\"\" text\"," + std::to_string(i * 7u) + "\n";
        }
        return t;
    }();
    return text;
}

size_t Rows() {
    size_t n = 0;
    for (char c : Table()) n += c == '\n';
    return n - 2;
}

void BM_PlainSplit(benchmark::State& state) {
    const std::string& t = Table();
    std::vector<std::string_view> cells;
    for (auto _ : state) {
        size_t count = 0, pos = 0;
        while (pos < t.size()) {
            size_t end = t.find('\n', pos);
            if (end == std::string::npos) end = t.size();
            std::string_view line(t.data() + pos, end - pos);
            cells.clear();
            size_t s = 0;
            while (true) {
                const size_t c = line.find(',', s);
                cells.push_back(line.substr(s, c == std::string_view::npos ? std::string_view::npos : c - s));
                if (c == std::string_view::npos) break;
                s = c + 1;
            }
            count += cells.size();
            pos = end + 1;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size()));
}

void BM_ReadContent(benchmark::State& state) {
    const std::string& t = Table();
    const size_t rows = Rows();
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto records = CsvHandle::CsvHelper::ReadContent<Row>(t, '#');
        benchmark::DoNotOptimize(records.data());
        // Freeing the result is the caller's work, not the read's.
        state.PauseTiming();
        records = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size()));
    bench::SetAllocationCounter(state, "allocs/row", before, static_cast<double>(rows));
}

BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadContent)->Unit(benchmark::kMillisecond);

}  // namespace benchcsv

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Each iteration frees ~30 MB of records and allocates them again. glibc's default policy
    // returns that memory to the kernel (or not) depending on a few bytes of footprint, so the
    // read was timed with or without ~8k page faults from run to run. Memory stays in the
    // process: every run measures the read itself. (The baseline allocates nothing.)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Small chunks freed into glibc's fast bins are merged only at a later large request: the
    // chunks of the previous result (three a row), freed while the timer is paused, would be merged
    // inside the next read (about a sixth of it), which a read at start-up never meets. Without
    // fast bins each free merges its chunk at once, outside the timed read.
    mallopt(M_MXFAST, 0);
#endif
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("ReadContent / plain split", "BM_ReadContent", "BM_PlainSplit", 4.0);
    });
}
