// The headless client's main job: parses the command line, embeds the sandbox's configuration
// server, loads the first scene (launcher, framework start, application-wide objects) and runs
// the frame loop on the real clock. Once the start has handed over to the login, it synchronises
// the configuration once over HTTP against the sandbox (until the login's own configuration sync
// takes this over), prints a summary and exits.
//
// Exit codes: 0 done; 1 a start step or the configuration sync failed (one line names it);
// 2 bad command line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "data/configurator/ConfigUpdateModes.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/launcher/AppInstance.h"
#include "foundation/launcher/AssetStartup.h"
#include "foundation/launcher/DontDestroyLoader.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/GameLauncher.h"
#include "game/classes3/connection/ConfigSync.h"
#include "game/views/SplashPage.h"
#include "game/views/camera/ViewCameraManager.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/DesktopAPI.h"
#include "sandbox/config/ConfigServer.h"

namespace {

using Kind = engine::CommandLineOption::Kind;

const std::vector<engine::CommandLineOption> kOptions = {
    {"frames", Kind::Count, "N", "stop after at most N frames (default 900)"},
    {"data-dir", Kind::Value, "PATH", "persistent data folder"},
    {"help", Kind::Flag, "", "show this help and exit"},
};

constexpr int64_t kDefaultFrames = 900;
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr const char* kFirstScene = "CoreScene_Launch";
// How long downloads may take once the publication was handled.
constexpr double kDownloadSeconds = 10.0;

// The models the embedded configuration server publishes: a newer bird table, the current
// client settings and a newer activity table.
void PublishModels(sandbox::ConfigServer& server) {
    server.Publish("client_settings_config", 1,
                   R"({"networkCfg":{"launchCheckTimeout":10000,"reLoginTime":600,"messageSendQueueMaxSize":50,)"
                   R"("messageSendTimeout":3000,"messageSendMaxRetry":3}})",
                   2);
    server.Publish("bird_config", 3,
                   R"({"birds":[{"id":1,"name":"sparrow","speed":2.5},{"id":2,"name":"robin","speed":3.0},)"
                   R"({"id":3,"name":"swift","speed":4.5}]})",
                   1);
    server.Publish("common_activity_config", 2,
                   R"({"activities":[{"id":101,"type":1,"open":true},{"id":102,"type":2,"open":false}]})", 0);
    server.SetControllerVersion(7);
}

// The first scene and the templates its DontDestroyLoader instantiates.
void RegisterScene() {
    engine::Template::Register("EventBus", [](engine::GameObject& root) {
        auto* bus = root.AddComponent<EngineEventBus>();
        root.AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    });
    engine::Template::Register("AppInstance", [](engine::GameObject& root) {
        root.AddComponent<AppInstance>();
        root.AddComponent<NotifyPlatformCallback>();
    });
    engine::Template::Register("AssetStartup", [](engine::GameObject& root) {
        auto* assets = root.AddComponent<AssetStartup>();
        assets->loggable = true;
        assets->fetchUpdates = engine::Ref<FetchUpdates>(root.AddComponent<FetchUpdates>());
    });
    engine::Template::Register("SplashPage", [](engine::GameObject& root) { root.AddComponent<SplashPage>(); });
    engine::Template::Register("ViewCameraManager",
                               [](engine::GameObject& root) { root.AddComponent<ViewCameraManager>(); });
    engine::SceneManager::RegisterScene(kFirstScene, [](engine::Scene&) {
        auto* launcher = engine::GameObject::Create("Launcher");
        auto* loader = launcher->AddComponent<DontDestroyLoader>();
        for (const char* name : {"EventBus", "AppInstance", "AssetStartup", "SplashPage", "ViewCameraManager"})
            loader->objects.push_back(engine::Template::Get(name));
        auto* init = launcher->AddComponent<FrameworkInit>();
        init->destroyLoader = engine::Ref<DontDestroyLoader>(loader);
        launcher->AddComponent<GameLauncher>()->frameworkInit = engine::Ref<FrameworkInit>(init);
    });
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

struct SyncState {
    bool started = false;
    bool finished = false;  // the publication was handled (downloads may still run)
    double finishedAt = 0;
    std::string error;
    std::vector<std::string> updated;
};

engine::Task<void> SyncOverHttp(SyncState* state) {
    engine::Log::Info("client: configuration sync over HTTP against the sandbox");
    auto mode = std::make_shared<HttpConfigUpdateMode>(
        [](const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
            ConfigSync::ReqConfigByHttp(url, std::move(onSuccess));
        },
        [state](const std::string& name) {
            state->updated.push_back(name);
            auto bytes = ConfigLoader::LoadFileContent(name);
            engine::Log::Info("client: config " + name + " " + std::to_string(bytes ? bytes->size() : 0) + " bytes");
        });
    try {
        co_await ConfigManager::Initialize(mode);
    } catch (const std::exception& e) {
        state->error = e.what();
    }
    state->finished = true;
    state->finishedAt = engine::Time::RealtimeSinceStartup();
}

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

    int exitCode = 0;
    std::string failure;
    try {
        engine::Player player(std::make_shared<engine::RealClock>());
        ThreadMediator::Setup();  // transports hand their callbacks to the main thread through it

        // The sandbox's configuration server checks the identification this build sends.
        auto platform = engine::LoadSettingsRecord<Com::Vantor::Platform::PlatformSettings>(
            Com::Vantor::Platform::PlatformSettings::kResourceName);
        if (!platform) platform = std::make_shared<Com::Vantor::Platform::PlatformSettings>();
        sandbox::ConfigServer server(platform->appId, platform->basicInfo);
        PublishModels(server);
        engine::SettingsOverrides::Set("ConfigSettings", {{"configVersionUrl", server.PublishUrl()}});
        engine::Log::Info("client: engine started, configuration server at " + server.BaseUrl());

        RegisterScene();
        engine::SceneManager::LoadScene(kFirstScene);

        SyncState sync;
        engine::Task<void> syncTask;
        auto next = std::chrono::steady_clock::now();
        double last = engine::Time::Clock().RealSeconds();
        for (int64_t frame = 1; frame <= frames && !player.QuitRequested(); ++frame) {
            double now = engine::Time::Clock().RealSeconds();
            player.Tick(float(now - last));
            last = now;
            if (!FrameworkInit::failedStep.empty()) {
                failure = "start step " + FrameworkInit::failedStep + " failed";
                break;
            }
            if (GameLauncher::launched && !sync.started) {
                sync.started = true;
                syncTask = SyncOverHttp(&sync);
            }
            if (sync.finished && ConfigLoader::PendingVersionWrites() == 0 &&
                (ConfigManager::IsAllSyncDone() || !sync.error.empty() ||
                 engine::Time::RealtimeSinceStartup() - sync.finishedAt > kDownloadSeconds))
                break;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
        if (failure.empty() && sync.finished) {
            std::vector<std::string> downloaded, current;
            for (const auto& name : sync.updated)
                (server.RequestCount(name) > 0 ? downloaded : current).push_back(name);
            auto pending = ConfigManager::PendingModels();
            std::sort(downloaded.begin(), downloaded.end());  // downloads finish in any order
            std::sort(current.begin(), current.end());
            engine::Log::Info("client: config sync summary: downloaded " + std::to_string(downloaded.size()) + " [" +
                              Join(downloaded) + "], current " + std::to_string(current.size()) + " [" +
                              Join(current) + "], pending " + std::to_string(pending.size()) + " [" +
                              Join(pending) + "]");
            if (!sync.error.empty()) {
                failure = "configuration sync failed: " + sync.error;
            } else if (!pending.empty()) {
                failure = "configuration sync left models pending: " + Join(pending);
            }
        }
        player.Quit();
        engine::Prefs::ResetShared();  // pending settings reach the disk before exit
        engine::Log::Info("client: stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    } catch (const std::exception& e) {
        failure = std::string("stopped by an error: ") + e.what();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "client: %s\n", failure.c_str());
        exitCode = 1;
    }
    return exitCode;
}
