// The headless client's main job: parses the command line, embeds the sandbox's servers
// (configuration server, account service, game server), loads the first scene (launcher,
// framework start, application-wide objects) and runs the frame loop on the real clock. The
// start hands over to the login (guest account, game connection, launch checks, the land scene);
// once the land scene is entered, it synchronises the configuration once over HTTP against the
// sandbox (until the login's own configuration sync takes this over), prints a summary and exits.
//
// Exit codes: 0 done; 1 a start step, the configuration sync or the login failed (one line
// names it); 2 bad command line.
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
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/launcher/AppInstance.h"
#include "foundation/launcher/AssetStartup.h"
#include "foundation/launcher/DontDestroyLoader.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/GameSettingsConfig.h"
#include "foundation/launcher/GameLauncher.h"
#include "game/classes2/services/LandSceneSwitcher.h"
#include "game/classes3/connection/ConfigSync.h"
#include "game/classes3/connection/LoginSequence.h"
#include "game/classes3/connection/SceneLoader.h"
#include "game/classes3/services/GameData.h"
#include "game/views/common/CommonMsgDialog.h"
#include "model/UserData.h"
#include "game/views/SplashPage.h"
#include "game/views/camera/ViewCameraManager.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/DesktopAPI.h"
#include "platform/account/LoginHelper.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/config/ConfigServer.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/http/HttpServer.h"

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
// How long the login may take from the hand-over to the land scene (its own launch checks give
// up after 10 s with the login-failure dialog).
constexpr double kLoginSeconds = 30.0;

using Vantor::Framework::Account::Core::LoginHelper;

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

// What the login reached: the land scene it entered, or the failure dialog it showed.
struct LoginState {
    std::string entered;  // the land scene, once entered
    engine::Ref<LoginFailDialog> failDialog;
};
LoginState g_login;

// An empty land scene's lifecycle: reports the entry. The scenes' content comes with the
// homeland views.
class LandSceneLifecycle : public engine::Behaviour, public ISceneLifecycle {
public:
    std::string scene;
    void OnEnter() override { g_login.entered = scene; }
    void OnLeave() override {}
};

// The scenes the login enters: every land's scene, the empty scene of logout and account switch,
// and the loading scene shown between two of them.
void RegisterLoginScenes() {
    std::vector<std::string> lands = {LandSceneSwitcher::kEmptyScene};
    for (const auto& [type, name] : LandSceneSwitcher::GetSceneByLandType()) lands.push_back(name);
    for (const auto& name : lands)
        engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
            auto* root = engine::GameObject::Create(name);
            root->SetTag(SceneLoader::kLifecycleTag);
            if (name != LandSceneSwitcher::kEmptyScene) root->AddComponent<LandSceneLifecycle>()->scene = name;
        });
    engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
    // The login-failure dialog (retry, quit, a game error) ends the job; its widgets come with
    // the interface.
    engine::Template::Register("Dialog/LoginFailDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        g_login.failDialog = engine::Ref<LoginFailDialog>(root.AddComponent<LoginFailDialog>());
    });
}

// The seeded world of a new sandbox user: a homeland as the current land.
void SeedUser(Core::Model::Base::UserData& user) {
    auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
    meta->id = 1;
    meta->landType = 2;
    user.landPool->metaMap.SetItem(meta->id, meta);
    user.landPool->currentLandType = meta->landType;
}

// A login kept from an earlier run belongs to an account of an earlier sandbox: the fresh
// account service takes it back, as a real service would still know it.
void RestoreReturningUser(sandbox::AccountService& accounts) {
    for (const auto& record : {LoginHelper::GetLoginUserInfo(), LoginHelper::GetGuestUserInfo()})
        if (record && record->token) accounts.RestoreAccount(record->userId, *record->token);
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

        // The sandbox's account service issues the tokens its game server accepts.
        sandbox::HttpServer accountHttp;
        sandbox::AccountService accounts(accountHttp);
        sandbox::GameServer game;
        game.SetTokenChecker([&accounts](const std::string& token) { return accounts.UserIdOfToken(token); });
        game.SetUserSetup(SeedUser);
        RestoreReturningUser(accounts);
        // Over the built-in settings only: a build without them fails its start naming the step.
        if (engine::Resources::Find(GameSettingsConfig::kResourceName))
            engine::SettingsOverrides::Set(GameSettingsConfig::kResourceName,
                                           {{"UrlLogin", accounts.AccountBaseUrl()},
                                            {"UrlEmailLogin", accounts.EmailBaseUrl()},
                                            {"UrlWs", game.WsUrl()}});
        engine::Log::Info("client: account service at " + accounts.AccountBaseUrl() + ", game server at " +
                          game.WsUrl());

        RegisterScene();
        RegisterLoginScenes();
        engine::SceneManager::LoadScene(kFirstScene);

        SyncState sync;
        engine::Task<void> syncTask;
        double launchedAt = 0;
        bool enteredLogged = false;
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
            if (GameLauncher::launched && launchedAt == 0) launchedAt = engine::Time::RealtimeSinceStartup();
            if (!g_login.entered.empty() && !enteredLogged) {
                enteredLogged = true;
                const auto& land = GameData::User().landPool;
                engine::Log::Info("client: logged in as " + LoginHelper::GetUserId() + ", entered " + g_login.entered);
                engine::Log::Info("client: player data: current land type " +
                                  std::to_string(land ? land->currentLandType : 0) + ", " +
                                  std::to_string(land ? land->metaMap.Count() : 0) + " land(s)");
            }
            // After the login's own configuration sync (a launch check): the configuration
            // manager runs one synchronisation at a time.
            if (enteredLogged && !sync.started) {
                sync.started = true;
                syncTask = SyncOverHttp(&sync);
            }
            if (g_login.failDialog && g_login.failDialog->dialogContext) {
                failure = "login failed: " + g_login.failDialog->dialogContext->Message;
                break;
            }
            if (launchedAt > 0 && !enteredLogged &&
                engine::Time::RealtimeSinceStartup() - launchedAt > kLoginSeconds) {
                failure = "login failed: no land scene after " + std::to_string(int(kLoginSeconds)) + " s";
                break;
            }
            const bool syncDone = sync.finished && ConfigLoader::PendingVersionWrites() == 0 &&
                                  (ConfigManager::IsAllSyncDone() || !sync.error.empty() ||
                                   engine::Time::RealtimeSinceStartup() - sync.finishedAt > kDownloadSeconds);
            if (syncDone) break;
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
        LoginSequence::controller().Stop();  // the connection closes before the servers stop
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
