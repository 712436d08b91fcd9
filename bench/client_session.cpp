// The main job as a person runs it: the client program with `--fast` against its embedded
// sandbox. Measured from the program's own summary, in the same run:
// - the built-in session's real time per frame against steady homeland frames (an idle script),
//   and its real time as a whole against the fixed sleep per frame that came before (a checked
//   ratio), with frames per second, the main thread's share of all threads' CPU time and the steady
//   frames' allocations;
// - start-up to the homeland's first frame (real time, frames) against the time the sandbox's
//   servers spent handling the same requests: the client's overhead.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path ClientBinary() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "client"; }

fs::path TempDir(const std::string& name) {
    return fs::temp_directory_path() / ("bench_client_" + name + "_" + std::to_string(::getpid()));
}

std::string Run(const std::string& args) {
    const std::string command = "'" + ClientBinary().string() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start the client");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    if (pclose(pipe) != 0) throw std::runtime_error("the client failed:\n" + out);
    return out;
}

// A fresh data folder each run: a new guest, the whole start-up.
std::string RunFresh(const std::string& args) {
    const fs::path dir = TempDir("data");
    fs::remove_all(dir);
    const std::string out = Run("--fast --data-dir '" + dir.string() + "' " + args);
    fs::remove_all(dir);
    return out;
}

double Number(const std::string& text, const std::regex& pattern, int group = 1) {
    std::smatch m;
    if (!std::regex_search(text, m, pattern)) throw std::runtime_error("not in the client's output:\n" + text);
    return std::stod(m[group].str());
}

const std::regex kFrames(R"(steps passed; ([0-9]+) frames, [0-9.]+ s game time, ([0-9.]+) s real time)");
const std::regex kCpu(R"(cpu: main thread ([0-9.]+) s of ([0-9.]+) s in all threads)");
const std::regex kHomeland(
    R"(homeland's first frame after ([0-9.]+) ms real time, ([0-9]+) frames; the sandbox handled requests for ([0-9.]+) ms)");

fs::path IdleScript() {
    const fs::path file = TempDir("idle.json");
    std::ofstream(file) << R"([{"step": "login_guest"}, {"step": "wait_scene", "scene": "CoreScene_Homeland"},
        {"step": "wait", "seconds": 12}, {"step": "wait", "seconds": 10}, {"step": "logout"}])";
    return file;
}

void Report(benchmark::State& state, const std::string& out, double& frames, double& seconds) {
    frames += Number(out, kFrames, 1);
    seconds += Number(out, kFrames, 2);
    state.SetIterationTime(Number(out, kFrames, 2) / Number(out, kFrames, 1));  // per frame
}

// The argument: 0, the frames wait for the servers' answers; otherwise the fixed sleep per frame
// in microseconds that came before it (the baseline, in the same run).
void BM_BuiltInSession(benchmark::State& state) {
    const std::string args = state.range(0) > 0 ? "--fast-sleep " + std::to_string(state.range(0)) : "";
    double frames = 0, seconds = 0, mainCpu = 0, allCpu = 0;
    for (auto _ : state) {
        const std::string out = RunFresh(args);
        Report(state, out, frames, seconds);
        mainCpu += Number(out, kCpu, 1);
        allCpu += Number(out, kCpu, 2);
    }
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["session_s"] = seconds / double(state.iterations());
    state.counters["main_thread_share"] = allCpu > 0 ? mainCpu / allCpu : 0;
}
BENCHMARK(BM_BuiltInSession)->Arg(0)->Arg(500)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// Baseline: the homeland standing still (the second wait's frames, after the start-up settled
// and the social layer's first periodic bounds exchange warmed its reused buffers).
void BM_SteadyHomeland(benchmark::State& state) {
    const fs::path script = IdleScript();
    const std::regex steady(R"(\n  4 +wait +ok +[0-9.]+ +([0-9.]+) +([0-9]+) +([0-9.]+)\n)");
    double frames = 0, seconds = 0, allocs = 0;
    for (auto _ : state) {
        const std::string out = RunFresh("--script '" + script.string() + "'");
        const double stepSeconds = Number(out, steady, 1), stepFrames = Number(out, steady, 2);
        state.SetIterationTime(stepSeconds / stepFrames);
        frames += stepFrames;
        seconds += stepSeconds;
        allocs += Number(out, steady, 3);
    }
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["allocs_per_frame"] = allocs / double(state.iterations());
    fs::remove(script);
}
BENCHMARK(BM_SteadyHomeland)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// Start-up, login and the homeland's first frame; the sandbox's handling of the same requests
// as a counter of the same runs.
void BM_StartupToHomeland(benchmark::State& state) {
    const fs::path script = TempDir("login.json");
    std::ofstream(script) << R"([{"step": "login_guest"}, {"step": "wait_scene", "scene": "CoreScene_Homeland"}])";
    double ms = 0, frames = 0, sandboxMs = 0;
    for (auto _ : state) {
        const std::string out = RunFresh("--verbose --script '" + script.string() + "'");
        const double took = Number(out, kHomeland, 1);
        state.SetIterationTime(took / 1e3);
        ms += took;
        frames += Number(out, kHomeland, 2);
        sandboxMs += Number(out, kHomeland, 3);
    }
    const double n = double(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["sandbox_ms"] = sandboxMs / n;
    state.counters["client_ms"] = ms / n;
    fs::remove(script);
}
BENCHMARK(BM_StartupToHomeland)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(40);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("session frame / steady homeland frame", "BM_BuiltInSession/iterations:3/manual_time",
                     "BM_SteadyHomeland/iterations:3/manual_time", 0);
        // The whole session's real time, waking for the answers against the fixed sleep.
        double woken = 0, slept = 0;
        if (r.Counter("BM_BuiltInSession/0/iterations:3/manual_time", "session_s", woken) &&
            r.Counter("BM_BuiltInSession/500/iterations:3/manual_time", "session_s", slept) && slept > 0)
            std::printf("ratio %-40s %5.2f  (limit 0.6) %s\n", "session real time, wake-up / fixed sleep", woken / slept,
                        woken / slept <= 0.6 ? "ok" : "OVER");
        double client = 0, sandbox = 0;
        const std::string name = "BM_StartupToHomeland/iterations:5/manual_time";
        if (r.Counter(name, "client_ms", client) && r.Counter(name, "sandbox_ms", sandbox) && sandbox > 0)
            std::printf("ratio %-40s %5.2f\n", "start-up to homeland / sandbox handling", client / sandbox);
    });
}
