// Typed configuration loads: LoadConfig<T> of a 10 MB model of nested records (file read, JSON
// parse, binding through the reflection descriptors) against nlohmann::json::parse of the same
// bytes alone. Also reported: the file read alone, the cache hit, and LoadConfigAsync's
// main-thread time (everything but the pool's read and parse). The document read straight from
// its text against the same read through a parsed tree: time and allocations per read.
#include "BenchSupport.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/JsonParse.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "protocol/model/json/DocumentJson.h"
#include "protocol/model/json/DocumentText.h"

namespace {

struct Reward {
    int32_t id = 0;
    int32_t count = 0;
};
// The names listed here are also the JSON keys that Content writes by hand, so renaming a field
// means changing that text too. Model nests Level and Level nests Reward, which makes the binding
// three records deep.
ENGINE_REFLECT(Reward, ENGINE_FIELD(id), ENGINE_FIELD(count))

struct Level {
    int32_t level = 0;
    std::string name;
    double weight = 0;
    bool locked = false;
    std::vector<Reward> rewards;
};
ENGINE_REFLECT(Level, ENGINE_FIELD(level), ENGINE_FIELD(name), ENGINE_FIELD(weight), ENGINE_FIELD(locked),
               ENGINE_FIELD(rewards))

struct Model {
    std::vector<Level> levels;
};
ENGINE_REFLECT(Model, ENGINE_FIELD(levels))

const std::string& Content() {
    // Built once, at the first call, then shared. The benchmarks reach it before their timed
    // loops, so the cost of building the text stays out of the results.
    static const std::string text = [] {
        std::string s = "{\"levels\":[";
        // The size is checked before each record, so the text ends a little past 10 * 2^20 =
        // 10,485,760 bytes and with a whole record. The comma goes in front of every record but
        // the first, since JSON allows none after the last.
        for (int i = 0; s.size() < 10u << 20; ++i) {
            if (i) s += ',';
            // For i = 4 this writes level 4, name level_4, weight 1.000000, locked false (4 % 3 is
            // 1) and the rewards {4, 3} and {7, 4}. Levels 0, 3, 6 and so on are locked.
            s += "{\"level\":" + std::to_string(i) + ",\"name\":\"level_" + std::to_string(i) +
                 "\",\"weight\":" + std::to_string(i * 0.25) + ",\"locked\":" + (i % 3 ? "false" : "true") +
                 ",\"rewards\":[{\"id\":" + std::to_string(i % 97) + ",\"count\":3},{\"id\":7,\"count\":" +
                 std::to_string(i % 11) + "}]}";
        }
        return s + "]}";
    }();
    return text;
}

struct World {
    World() {
        engine::Log::SetConsole(false);
        // The process id keeps two runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        folder = std::filesystem::temp_directory_path() / ("bench-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The data path points at the temporary folder before the loader is initialised and before
        // the model is written under its download path.
        engine::Paths::SetPersistentDataPath(folder.string());
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ConfigLoader::Init();
        engine::File::WriteAllText(ConfigLoader::DownloadPath + "/big_model", Content());
    }
    ~World() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::unique_ptr<engine::Player> player;
};

World& TheWorld() {
    // A function-local static: the first benchmark that needs the loader pays for writing the
    // file, before its timed loop, and the others reuse it. It lasts until the program exits.
    static World w;
    return w;
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = Content();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_LoadConfigUncached(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        // Dropping the cached model makes each iteration read, parse and bind again; without it
        // only the first would do the work.
        ConfigLoader::RemoveCache("big_model");
        auto model = ConfigLoader::LoadConfig<Model>("big_model");
        // A load that fails early would look very fast, so it is reported as an error instead of a
        // time. The null test comes first because the second one dereferences the model.
        if (!model || model->levels.empty()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model);
    }
    // The file holds exactly Content(), so this throughput compares directly with that of
    // BM_NlohmannParse.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Content().size()));
}
BENCHMARK(BM_LoadConfigUncached)->Unit(benchmark::kMillisecond);

void BM_FileReadOnly(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) benchmark::DoNotOptimize(ConfigLoader::LoadFileContent("big_model"));
}
BENCHMARK(BM_FileReadOnly)->Unit(benchmark::kMillisecond);

void BM_LoadConfigCached(benchmark::State& state) {
    TheWorld();
    // Fills the cache outside the timed loop, so the first timed iteration is a hit as well.
    ConfigLoader::LoadConfig<Model>("big_model");
    for (auto _ : state) benchmark::DoNotOptimize(ConfigLoader::LoadConfig<Model>("big_model"));
}
BENCHMARK(BM_LoadConfigCached)->Unit(benchmark::kMillisecond);

void BM_DocumentThroughTree(benchmark::State& state) {
    const std::string& text = Content();
    const long before = bench::Allocations();
    for (auto _ : state) {
        // A new Model each time, so that growing its vectors and strings counts in every read,
        // here and in BM_DocumentFromText alike. The two then differ only in the tree built
        // between text and model.
        Model model;
        protocol::ReadDocument(engine::ParseOrderedJson(text), &model, engine::TypeOf<Model>());
        benchmark::DoNotOptimize(model);
    }
    bench::SetAllocationCounter(state, "allocs/read", before);
}
BENCHMARK(BM_DocumentThroughTree)->Unit(benchmark::kMillisecond);

void BM_DocumentFromText(benchmark::State& state) {
    const std::string& text = Content();
    const long before = bench::Allocations();
    for (auto _ : state) {
        Model model;
        protocol::ReadDocumentText(text, &model, engine::TypeOf<Model>());
        benchmark::DoNotOptimize(model);
    }
    bench::SetAllocationCounter(state, "allocs/read", before);
}
BENCHMARK(BM_DocumentFromText)->Unit(benchmark::kMillisecond);

// Main-thread time of LoadConfigAsync: the frames' own work while the pool reads and parses.
void BM_LoadConfigAsyncMainThread(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        ConfigLoader::RemoveCache("big_model");
        // Sums the starting call and each Tick, and leaves out the sleeps between them. A call of
        // 1 ms followed by three ticks of 0.1 ms reports 1.3 ms, however long the pool took.
        double mainSeconds = 0;
        auto t0 = std::chrono::steady_clock::now();
        auto task = ConfigLoader::LoadConfigAsync<Model>("big_model");
        mainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        while (!task.IsCompleted()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            auto t1 = std::chrono::steady_clock::now();
            w.player->Tick(1.0f / 30);
            mainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        }
        state.SetIterationTime(mainSeconds);
    }
}
// The count is fixed because the library would otherwise choose it from the small manual time,
// while each iteration lasts a whole load. It also adds the suffix to the name that main looks up.
BENCHMARK(BM_LoadConfigAsyncMainThread)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("LoadConfig / json::parse", "BM_LoadConfigUncached", "BM_NlohmannParse", 3.0);
        r.PrintRatio("file read share", "BM_FileReadOnly", "BM_LoadConfigUncached", 0);
        r.PrintRatio("cache hit share", "BM_LoadConfigCached", "BM_LoadConfigUncached", 0);
        r.PrintRatio("async main thread share", "BM_LoadConfigAsyncMainThread/iterations:3/manual_time", "BM_LoadConfigUncached", 0);
        r.PrintRatio("document from text / tree", "BM_DocumentFromText", "BM_DocumentThroughTree", 1.0);
        double text = 0, tree = 0;
        // Both counters must exist and the divisor be above zero, so a run filtered to other
        // benchmarks prints nothing here. For example, 30 allocations against 100 give 0.30, which
        // is ok; exactly 0.5 still passes.
        if (r.Counter("BM_DocumentFromText", "allocs/read", text) && r.Counter("BM_DocumentThroughTree", "allocs/read", tree) && tree > 0)
            std::printf("ratio %-28s %5.2f  (limit 0.5) %s\n", "document allocs text / tree", text / tree,
                        text / tree <= 0.5 ? "ok" : "OVER");
    });
}
