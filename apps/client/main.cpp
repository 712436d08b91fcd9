// The headless client's main job: reads the command line and a session script, starts the
// sandbox's stand-in servers in this process (or points the settings at real servers with
// --server-config), loads the first scene (launcher, framework start, application-wide objects,
// then the login) and plays the script's steps on the frame loop, one line per step as it starts
// and ends, then a summary table.
//
// Exit codes: 0 every step passed (or was skipped and marked optional); 1 a step or a start step
// failed, a step was skipped, or the secrets folder cannot be used (the last line says which and
// why); 2 bad command line or script.
#include <charconv>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/client/Runner.h"
#include "apps/client/Script.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/RuntimeInit.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/tasks/AnswerWait.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/launcher/AppInstance.h"
#include "foundation/launcher/AssetStartup.h"
#include "foundation/launcher/DontDestroyLoader.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/GameLauncher.h"
#include "game/Domains.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/app/ISceneBuild.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/MiniGameSceneHooks.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/SceneLoader.h"
#include "game/app/GameData.h"
#include "game/app/GameStartup.h"
#include "game/arena/ui/ArenaScene.h"
#include "game/social/SocialStartup.h"
#include "game/race/ui/RaceScene.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/ActivityLandScene.h"
#include "game/survival/ui/SurvivalScene.h"
#include "game/app/LauncherSettings.h"
#include "game/app/LocalStorageMono.h"
#include "game/app/ui/SplashPage.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/social/ui/SocialDialogTemplates.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/kit/AudioController.h"
#include "game/kit/ViewCameraManager.h"
#include "game/kit/ui/BubbleTemplates.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "network/reliable/WsReliableMsgCacheImpl.h"
#include "platform/DesktopAPI.h"
#include "platform/ad/AndroidAdBridge.h"
#include "platform/account/LoginHelper.h"
#include "apps/client/SandboxControl.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/host/SandboxHost.h"
#include "sandbox/stats/HandlingTime.h"
#include "social/sdk/SocialReliableMsgCacheImpl.h"

namespace {

using Kind = engine::CommandLineOption::Kind;
using Vantor::Framework::Account::Core::LoginHelper;

const std::vector<engine::CommandLineOption> kOptions = {
    {"script", Kind::Value, "FILE", "play this session script (default: the built-in session)"},
    {"server-config", Kind::Value, "FILE", "settings of real servers to play against (no sandbox)"},
    {"fast", Kind::Flag, "", "run frames as fast as possible on a manual clock"},
    {"fast-sleep", Kind::Count, "US",
     "under --fast, sleep US microseconds after each frame instead of waiting for the servers' answers (a benchmark's baseline)"},
    {"frames", Kind::Count, "N", "stop after at most N frames (default 18000: a session the default stops fails)"},
    {"data-dir", Kind::Value, "PATH", "persistent data folder"},
    {"secrets-dir", Kind::Value, "PATH",
     "folder of the local keys: private to this user (mode 0700, made so when the client creates it); "
     "one that others can read stops the start"},
    {"verbose", Kind::Flag, "", "print the whole engine log (default: warnings and errors)"},
    {"ui-dump", Kind::Value, "DIR", "write the interface tree of each step's last frame to DIR/<step>.txt"},
    {"help", Kind::Flag, "", "show this help and exit"},
};

constexpr int64_t kDefaultFrames = 18000;
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr const char* kFirstScene = "CoreScene_Launch";
constexpr const char* kHomeScene = "CoreScene_Homeland";
constexpr int32_t kPlayerElementId = 106;  // the player character's element id in the home

// On the manual clock a step's time limit fails it only after this many real seconds too.
constexpr double kFastMinRealSeconds = 5.0;
// Under --fast a frame that ends while an answer is awaited waits for the transports' wake-up at
// most this long.
constexpr std::chrono::microseconds kAnswerWaitCap{2000};
// While an answer is awaited, game time runs at most this far ahead of the real time since the
// wait began: the time-outs that guard the wait count what the servers take, however loaded.
constexpr double kAwaitedLeadSeconds = 1.0;
// Game seconds per real second at most: what the servers do in real time unasked (a peer's
// answer, a push after its acknowledgement) keeps up with the steps' game-time limits, and the
// default frame budget outlasts a step's real-time floor (5 s at 100 times is 15,000 frames).
constexpr double kMaxPace = 100.0;

// The frame loop's pace on the manual clock. `fixedSleep` > 0: a fixed sleep after each frame
// instead (the benchmarks' baseline).

class FastPace {
public:
    using Clock = engine::AnswerWait::Clock;

    explicit FastPace(std::chrono::microseconds fixedSleep) : fixedSleep_(fixedSleep) {}

    void After(double gameSeconds) {
        namespace wait = engine::AnswerWait;
        if (fixedSleep_.count() > 0) return std::this_thread::sleep_for(fixedSleep_);
        game_ += gameSeconds;
        // A frame that took longer than its share gives no credit to the next.
        paced_ += Seconds(gameSeconds / kMaxPace);
        if (const auto now = Clock::now(); paced_ < now) paced_ = now;
        if (!wait::Awaited()) {
            waiting_ = false;
            std::this_thread::sleep_until(paced_);
            return;
        }
        if (!waiting_) {
            waiting_ = true;
            waitReal_ = Clock::now();
            waitGame_ = game_ - gameSeconds;
        }
        // The real time by which the game time since the wait began is at most the lead ahead.
        const auto due = std::max(paced_, waitReal_ + Seconds(game_ - waitGame_ - kAwaitedLeadSeconds));
        for (;;) {
            const auto now = Clock::now();
            if (due <= now) {
                wait::Await(now + kAnswerWaitCap);
                return;
            }
            wait::Await(due);  // a hand-over, or real time caught up
            if (!wait::Awaited()) return std::this_thread::sleep_until(paced_);
        }
    }

private:
    static Clock::duration Seconds(double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    }

    std::chrono::microseconds fixedSleep_;
    double game_ = 0;  // game seconds paced so far
    Clock::time_point paced_ = Clock::now();
    bool waiting_ = false;
    Clock::time_point waitReal_{};
    double waitGame_ = 0;
};

// CPU seconds of the calling thread, or of the whole process.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// When the run started (real time), for the homeland's first frame.
std::chrono::steady_clock::time_point g_realStart;
bool g_homelandReported = false;

// The login-failure dialog, once shown.
engine::Ref<LoginFailDialog> g_failDialog;
// The embedded sandbox (none against real servers).
sandbox::SandboxHost* g_host = nullptr;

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
    engine::Template::Register("AdBridge", [](engine::GameObject& root) {
        root.AddComponent<Com::Vantor::TandemAd::AndroidAdBridge>();
    });
    engine::Template::Register("ViewCameraManager",
                               [](engine::GameObject& root) { root.AddComponent<ViewCameraManager>(); });
    // The count-downs of every view (shop offers, tickets, crops, activities) run on this one.
    engine::Template::Register("CountDownCenter", [](engine::GameObject& root) { root.AddComponent<CountDownCenter>(); });
    BubbleTemplates::Register();
    engine::SceneManager::RegisterScene(kFirstScene, [](engine::Scene&) {
        auto* launcher = engine::GameObject::Create("Launcher");
        launcher->AddComponent<LauncherSettings>();  // vibration, never sleep, tween capacity
        auto* loader = launcher->AddComponent<DontDestroyLoader>();
        for (const char* name : {"EventBus", "AppInstance", "AssetStartup", "SplashPage", "ViewCameraManager", "CountDownCenter",
                                 "AdBridge", BubbleTemplates::kController})
            loader->objects.push_back(engine::Template::Get(name));
        auto* init = launcher->AddComponent<FrameworkInit>();
        init->destroyLoader = engine::Ref<DontDestroyLoader>(loader);
        launcher->AddComponent<GameLauncher>()->frameworkInit = engine::Ref<FrameworkInit>(init);
    });
}

// A land scene's lifecycle: reports the entry; entering the home sets the social kit up and
// enters the homeland game, leaving it exits the game.
class LandSceneLifecycle : public engine::Behaviour, public ISceneLifecycle {
public:
    std::string scene;
    engine::Ref<HomelandGame> game;  // the home's game mode, made with the scene
    engine::Ref<AdventureGame> adventure;  // the adventure land's game, made with its scene
    engine::Ref<ActivityGame> activity;  // the open activity land's game, made and entered with its scene
    void OnEnter() override {
        auto& session = client::Session::Get();
        session.entered = scene;
        if (scene == LandSceneSwitcher::kEmptyScene) return;  // logged out
        const auto& land = GameData::User().landPool;
        engine::Log::Info("client: logged in as " + LoginHelper::GetUserId() + ", entered " + scene);
        engine::Log::Info("client: player data: current land type " + std::to_string(land ? land->currentLandType : 0) +
                          ", " + std::to_string(land ? land->metaMap.Count() : 0) + " land(s)");
        // The adventure land's map, player and game, built from the served land once the scene is
        // in; the script's survival road enters the game.
        if (scene == SurvivalScene::kSceneName) {
            if (!adventure)
                if (auto* built = SurvivalScene::Create()) adventure = engine::Ref<AdventureGame>(built);
            return;
        }
        if (scene == ActivityLandScene::kSceneName) {
            activity = engine::Ref<ActivityGame>(ActivityLandScene::Enter(activity.Get()));
            return;
        }
        if (scene != kHomeScene) return;
        if (!g_homelandReported) {
            g_homelandReported = true;
            char line[160];
            std::snprintf(line, sizeof line, "client: homeland's first frame after %.1f ms real time, %lld frames; the sandbox handled requests for %.2f ms",
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_realStart).count(),
                          static_cast<long long>(engine::Time::FrameCount()), sandbox::HandlingTime::Seconds() * 1e3);
            engine::Log::Info(line);
        }
        ++session.socialSetups;
        session.socialConnected = false;
        SocialStartup::OnEnterHome([] { client::Session::Get().socialConnected = true; }, [] {
            // A returning user's stored topic numbers: the fresh sandbox continues them.
            if (!g_host) return;
            const std::string user = LoginHelper::GetUserId();
            for (const auto& row : Com::Vantor::SocialSdk::SocialReliableMsgCacheImpl().Query())
                if (row.Id > 0 && row.Local > 0) g_host->ResumeSocialTopic(user, row.Id, uint32_t(row.Local));
        });
        if (game) game->Enter();
    }
    void OnLeave() override {
        if (game && game->Live()) game->Exit();
        if (adventure && adventure->Live()) adventure->Exit();
        ActivityLandScene::Leave(activity.Get());
    }
};

// The home's lifecycle: the scene's build (the joystick, the player character, the homeland game
// with its home screen, the game's start up to its entry) spread over the loading frames.
class HomeSceneLifecycle : public LandSceneLifecycle, public ISceneBuild {
public:
    engine::Task<void> Build() override {
        // What the build makes goes with this scene, whichever scene is active meanwhile.
        engine::SceneManager::SetActiveScene(*GetGameObject()->GetScene());
        if (!engine::Joystick::TryFind("Movement"))
            engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>()->joystickName = "Movement";
        HomelandGame* made = co_await HomelandScene::Build(HomelandScene::CreatePlayer(kPlayerElementId), true);
        if (!made) co_return;
        game = engine::Ref<HomelandGame>(made);
        co_await made->PrepareOverFrames();
    }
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
            // The home's objects come with its build; they go with the scene.
            if (name == kHomeScene) root->AddComponent<HomeSceneLifecycle>()->scene = name;
            else root->AddComponent<LandSceneLifecycle>()->scene = name;
        });
    engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
    // The login-failure dialog (retry, quit, a game error), with the message box's buttons; it
    // ends the login step.
    engine::Template::Register(LoginFailDialog::kTemplate, [](engine::GameObject& root) {
        g_failDialog = engine::Ref<LoginFailDialog>(LoginFailDialog::Build(root));
    });
    // The login choice shown after a logout: its buttons, by name, for the script's taps.
    engine::Template::Register("Dialog/LoginGroupDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* dialog = root.AddComponent<LoginGroupDialog>();
        for (auto [name, ref] : {std::pair{"Email", &dialog->email}, std::pair{"Facebook", &dialog->facebook},
                                 std::pair{"Google", &dialog->google}, std::pair{"Apple", &dialog->apple},
                                 std::pair{"Guest", &dialog->guest}}) {
            auto* button = engine::GameObject::Create(name, root.GetTransform());
            button->AddComponent<engine::ui::RectTransform>();
            *ref = engine::Ref<engine::ui::Button>(button->AddComponent<engine::ui::Button>());
        }
    });
}

// A login kept from an earlier run belongs to an account of an earlier sandbox: the fresh
// account service takes it back, as a real service would still know it.
void RestoreReturningUser(sandbox::SandboxHost& host) {
    for (const auto& record : {LoginHelper::GetLoginUserInfo(), LoginHelper::GetGuestUserInfo()})
        if (record && record->token && host.RestoreAccount(record->userId, *record->token))
            engine::Log::Info("client: returning user " + std::to_string(record->userId) + " (stored login)");
}

// The game push counters kept in the data folder come from earlier sandboxes (a returning
// player's, or those of an id the fresh account service hands out again): the fresh game server
// continues each user's numbering after them, as a real server never numbers a player's pushes
// from 1 again.
void ResumeGameNumbering(sandbox::SandboxHost& host) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::PersistentDataPath(), ec)) {
        const std::string name = entry.path().filename().string();
        int32_t userId = 0;
        auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), userId);
        if (err != std::errc() || end != name.data() + name.size() || userId <= 0) continue;
        if (!entry.is_directory(ec) || !std::filesystem::exists(entry.path() / Social::WS::WsReliableMsgCacheImpl::FileName, ec))
            continue;
        Social::WS::WsReliableMsgCacheImpl counters;
        counters.Setup(name);
        for (const auto& topic : counters.Query())
            if (topic.Local > 0) host.Game().ResumeNumbering(userId, uint32_t(topic.Local));
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw client::ScriptError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A --server-config file: {"<settings record>": {"<field>": value, ...}, ...}, e.g. the game
// settings' service addresses and the configuration publication. Put over the built-in settings.
std::string ApplyServerConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "server config " + path + ": cannot be read";
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(in);
    } catch (const std::exception& e) {
        return "server config " + path + ": not valid JSON: " + e.what();
    }
    if (!doc.is_object() || doc.empty()) return "server config " + path + ": expects an object of settings records";
    for (const auto& [name, fields] : doc.items())
        if (!fields.is_object()) return "server config " + path + ": \"" + name + "\" is not an object";
    for (const auto& [name, fields] : doc.items()) engine::SettingsOverrides::Set(name, fields);
    return {};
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
    const bool fast = line.Has("fast");
    const bool verbose = line.Has("verbose");

    // The script is read whole before anything starts.
    RegisterScene();
    RegisterLoginScenes();
    // The mini-games' scenes, the scene changes their dialogs ask for, the dialogs and the land
    // scenes' models that come as packaged data.
    RaceScene::Register();
    ArenaSceneRoot::Register();
    HarvestSceneRoot::Register();
    RegisterDomains();  // the domains' push handlers, login hooks, condition kinds and scene hooks
    MiniGameSceneHooks::Install();
    ActivityDialogTemplates::Install();
    SurvivalAssets::RegisterTemplates();
    SocialDialogTemplates::Register();
    std::vector<client::ScriptStep> steps;
    try {
        const auto script = line.Value("script");
        steps = client::ParseScript(script ? ReadFile(*script) : client::BuiltinScript(), script.value_or("built-in script"));
    } catch (const client::ScriptError& e) {
        std::fprintf(stderr, "client: %s\n", e.what());
        return 2;
    }
    std::filesystem::path uiDump;
    if (auto dir = line.Value("ui-dump")) {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        if (ec || !std::filesystem::is_directory(*dir)) {
            std::fprintf(stderr, "client: --ui-dump %s: not a folder\n", dir->c_str());
            return 2;
        }
        uiDump = *dir;
    }
    const auto serverConfig = line.Value("server-config");
    if (serverConfig) {
        if (std::string error = ApplyServerConfig(*serverConfig); !error.empty()) {
            std::fprintf(stderr, "client: %s\n", error.c_str());
            return 1;
        }
    }

    // The keys' folder is checked before anything reads it: a refused folder ends the start here.
    try {
        engine::SecretsFolder::Ensure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "client: %s\n", e.what());
        return 1;
    }

    // The engine's log: warnings and above unless --verbose.
    engine::Log::SetConsole(false);
    const int sink = engine::Log::AddSink([verbose](const engine::LogEntry& entry) {
        if (verbose || entry.level != engine::LogLevel::Info)
            std::fprintf(stderr, "[%s] %s\n", engine::ToString(entry.level), entry.text.c_str());
    });

    std::string failure;
    std::vector<client::StepOutcome> outcomes;
    int64_t framesRun = 0;
    double gameSeconds = 0;
    const auto realStart = std::chrono::steady_clock::now();
    g_realStart = realStart;
    try {
        std::shared_ptr<engine::IClock> clock;
        if (fast) clock = std::make_shared<engine::ManualClock>();
        else clock = std::make_shared<engine::RealClock>();
        engine::Player player(clock);
        ThreadMediator::Setup();  // transports hand their callbacks to the main thread through it
        FastPace pace(std::chrono::microseconds(line.Count("fast-sleep", 0)));
        client::Session::Get().frame = [&player, &pace, fast] {  // 1/60 s, as the roads driven in frames expect
            player.Tick(1.0f / 60.0f);
            if (fast) pace.After(1.0 / 60.0);
            else std::this_thread::sleep_for(std::chrono::microseconds(500));  // the servers' threads answer
        };

        client::Session::Get().returningPlayer = LoginHelper::GetLoginUserInfo() || LoginHelper::GetGuestUserInfo();
        std::unique_ptr<sandbox::SandboxHost> host;
        if (!serverConfig) {
            // The sandbox's configuration server checks the identification this build sends.
            auto platform = engine::LoadSettingsRecord<Com::Vantor::Platform::PlatformSettings>(
                Com::Vantor::Platform::PlatformSettings::kResourceName);
            if (!platform) platform = std::make_shared<Com::Vantor::Platform::PlatformSettings>();
            sandbox::SandboxHost::Options options;
            options.appId = platform->appId;
            options.basicInfo = platform->basicInfo;
            options.control = true;  // the steps reach the embedded servers as a separate sandbox's
            host = std::make_unique<sandbox::SandboxHost>(options);
            g_host = host.get();
            RestoreReturningUser(*host);
            ResumeGameNumbering(*host);
            host->Apply();
            engine::Log::Info("client: sandbox: configuration " + host->ConfigUrl() + ", accounts " + host->AccountUrl() +
                              ", game " + host->GameWsUrl() + " and " + host->GameKcpUrl() + ", social " + host->SocialUrl());
        }
        std::optional<client::SandboxControl> control;
        if (host) control.emplace(host->ControlUrl(), host->ControlToken());
        else control = client::SandboxControl::FromSettings();
        GameStartup::Install();
        SocialStartup::InstallHooks();
        // The local store saved on pause, blur and quit, set up as the application loads.
        engine::RuntimeInit::Register("LocalStorageMono", [] { LocalStorageMono::Setup(); });
        // The music and sound-effect sources and the default listener, kept across scenes.
        engine::RuntimeInit::Register("AudioController", [] { AudioController::Setup(); });
        client::Runner runner(std::move(steps), control ? &*control : nullptr);
        runner.uiDump = uiDump;
        if (fast) runner.minRealSeconds = kFastMinRealSeconds;
        // Faults the sandbox is told to play take effect before the world starts, so the first
        // login meets them however fast its answers come.
        runner.StartSandboxFaults();
        engine::SceneManager::LoadScene(kFirstScene);
        auto next = std::chrono::steady_clock::now();
        double last = engine::Time::Clock().RealSeconds();
        for (int64_t frame = 1; frame <= frames && !player.QuitRequested() && !runner.Done(); ++frame) {
            if (fast) {
                player.Tick(float(kFrameSeconds));
            } else {
                const double now = engine::Time::Clock().RealSeconds();
                player.Tick(float(now - last));
                last = now;
            }
            ++framesRun;
            if (!FrameworkInit::failedStep.empty()) {
                failure = "start step " + FrameworkInit::failedStep + " failed";
                break;
            }
            if (g_failDialog && g_failDialog->dialogContext && client::Session::Get().loginFailure.empty())
                client::Session::Get().loginFailure = g_failDialog->dialogContext->Message;
            runner.Frame();
            if (fast) {
                pace.After(kFrameSeconds);
            } else {
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(kFrameSeconds));
                std::this_thread::sleep_until(next);
            }
        }
        if (failure.empty() && runner.Failed()) failure = runner.FailedStep();
        if (failure.empty() && !runner.SkippedSteps().empty()) failure = runner.SkippedSteps() + " skipped, not run";
        // A budget the user gave bounds the run on purpose; the default one running out means the
        // session did not end.
        if (failure.empty() && !player.QuitRequested() && !line.Has("frames") && !runner.Unfinished().empty())
            failure = "the frame budget of " + std::to_string(frames) + " frames ran out before " +
                      runner.Unfinished() + " ended";
        g_host = nullptr;
        if (host)
            engine::Log::Info("client: the sandbox registered " +
                              std::to_string(host->Accounts().CallsTo("passport/guest/register").size()) +
                              " new guest account(s)");
        outcomes = runner.Outcomes();
        client::Session::Get().Stop();
        client::Session::Get().frame = nullptr;
        gameSeconds = engine::Time::RealtimeSinceStartup();
        LoginSequence::controller().Stop();  // the connection closes before the servers stop
        player.Quit();
        engine::Prefs::ResetShared();  // pending settings reach the disk before exit
        engine::Log::Info("client: stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    } catch (const std::exception& e) {
        failure = std::string("stopped by an error: ") + e.what();
    }
    engine::Log::RemoveSink(sink);

    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    client::Runner::PrintSummary(outcomes, framesRun, gameSeconds, realSeconds, fast);
    std::printf("  cpu: main thread %.2f s of %.2f s in all threads; the sandbox handled requests for %.2f ms\n",
                CpuSeconds(CLOCK_THREAD_CPUTIME_ID), CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), sandbox::HandlingTime::Seconds() * 1e3);
    std::printf("client: stopped after %lld frames\n", static_cast<long long>(framesRun));
    std::fflush(stdout);
    if (!failure.empty()) {
        std::fprintf(stderr, "client: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
