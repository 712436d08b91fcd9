// The headless client: parses the command line, starts the engine on the real clock and runs
// the frame loop at a steady pace. Until the launcher exists it runs a short, logged session.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "network/kcp/ThreadMediator.h"

namespace {

using Kind = engine::CommandLineOption::Kind;

const std::vector<engine::CommandLineOption> kOptions = {
    {"frames", Kind::Count, "N", "run N frames, then exit (default 30)"},
    {"data-dir", Kind::Value, "PATH", "persistent data folder"},
    {"help", Kind::Flag, "", "show this help and exit"},
};

constexpr int64_t kDefaultFrames = 30;
constexpr double kFrameSeconds = 1.0 / 30.0;

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine line;
    try {
        line = engine::CommandLine::Parse(argc, argv, kOptions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "client: %s (try --help)\n", e.what());
        return 2;
    }
    if (line.Has("help")) {
        std::fputs(engine::CommandLine::Usage("client", kOptions).c_str(), stdout);
        return 0;
    }
    engine::CommandLine::SetCurrent(line);
    if (auto dataDir = line.Value("data-dir")) engine::Paths::SetPersistentDataPath(*dataDir);
    const int64_t frames = line.Count("frames", kDefaultFrames);

    try {
        engine::Player player(std::make_shared<engine::RealClock>());
        ThreadMediator::Setup();  // transports hand their callbacks to the main thread through it
        engine::Log::Info("client: engine started");
        auto next = std::chrono::steady_clock::now();
        double last = engine::Time::Clock().RealSeconds();
        for (int64_t frame = 1; frame <= frames && !player.QuitRequested(); ++frame) {
            double now = engine::Time::Clock().RealSeconds();
            player.Tick(float(now - last));
            last = now;
            engine::Log::Info("client: frame " + std::to_string(engine::Time::FrameCount()) + " dt " +
                              std::to_string(engine::Time::UnscaledDeltaTime()));
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
        player.Quit();
        engine::Prefs::ResetShared();  // pending settings reach the disk before exit
        engine::Log::Info("client: stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        std::fprintf(stderr, "client: stopped by an error: %s\n", e.what());
        return 1;
    }
    return 0;
}
