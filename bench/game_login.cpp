// Login round trips, counted: a stored login, a new guest and a reconnect during login (dropped
// after "game.login.check", the launch pushes sent again), each through LoginSequence.StartLogin
// against the sandbox account service and game server over loopback WebSocket and KCP. Counted
// per login: account requests, game-server handshakes, frames each way, request frames sent more
// than once, and the virtual time from StartLogin to the home scene's OnEnter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/Reachability.h"
#include "engine/platform/ProtectedStore.h"
#include "game/app/GameChannel.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/SceneLoader.h"
#include "game/account/AccountService.h"
#include "game/app/GameSettings.h"
#include "game/app/ui/SplashPage.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/http/HttpServer.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

using Vantor::Framework::Account::Core::LoginHelper;

namespace {

// Raised by either registered scene and zeroed by Prepare. Login polls it to learn that the home
// scene was reached.
int g_enters = 0;

struct Lifecycle : engine::Behaviour, ISceneLifecycle {
    void OnEnter() override { ++g_enters; }
    void OnLeave() override {}
};

// One process-wide setup holding both ends of the login: the client's engine state and the sandbox
// servers it talks to. Its frame loop is driven by hand, so nothing on the client advances unless
// Frame is called.
struct World {
    World() {
        engine::Log::SetConsole(false);
        // The process id in the name keeps two runs at the same time apart. Prepare deletes this
        // directory, and would otherwise remove the files of the other run.
        dataDir = (std::filesystem::temp_directory_path() / ("bench_login_" + std::to_string(::getpid()))).string();
        engine::Paths::SetPersistentDataPath(dataDir);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        ThreadMediator::Setup();
        for (std::string name : {"CoreScene_Homeland", "EmptyScene"})
            engine::SceneManager::RegisterScene(name, [](engine::Scene&) {
                auto* root = engine::GameObject::Create("lifecycle");
                root->SetTag(SceneLoader::kLifecycleTag);
                root->AddComponent<Lifecycle>();
            });
        // The loading scene gets no Lifecycle component, so passing through it does not raise
        // g_enters and cannot end the measurement early.
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        auto* splash = engine::GameObject::Create("SplashPage");
        // Prepare calls SplashPage::Instance() before each login, including after an earlier login
        // has left for another scene, so the object has to survive scene loads.
        engine::DontDestroyOnLoad(splash);
        splash->AddComponent<SplashPage>()->SetActive();
        // Ties the two sandbox servers together: a token the account service issued during login
        // is resolved to its user when the game server asks about it.
        server.SetTokenChecker([this](const std::string& token) { return accounts.UserIdOfToken(token); });
        // The account service's first guest is user 123; its home is a land of type 2.
        server.Change(123, [](Core::Model::Base::UserData& u) {
            // The current land type and the metadata entry below must agree on 2, so that the
            // user's current land has a matching entry in metaMap.
            u.landPool->currentLandType = 2;
            auto meta = std::make_shared<Core::Model::WorldV2::Land::LandMetaData>();
            meta->id = 9;
            meta->landType = 2;
            u.landPool->metaMap.SetItem(9, meta);
        }, {});
        // Replaced by an empty function so that a login path asking to quit does not end the
        // benchmark process.
        LoginSequence::quitApplication = [] {};
    }
    // One turn of the client's main loop. Virtual time advances by the wall time since the
    // previous call, so the first frame after a pause receives the whole pause as its dt. The
    // short sleep leaves the processor to the other threads between turns.
    void Frame() {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - lastFrame).count();
        lastFrame = now;
        player.Tick(dt);
        GameChannel::Instance().DispatchMessageQueue();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Settings for one transport; a fresh process's stored login state when `forget`.
    void Prepare(const std::string& transport, bool forget) {
        LoginSequence::Teardown();
        // At least 4 ms of sleep in total (20 times 200 microseconds), in which work left from the
        // torn-down login can run out before the state below is reset.
        for (int i = 0; i < 20; ++i) Frame();
        // Starts from the current configuration, so only the three addresses below change.
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = transport == "kcp" ? server.KcpUrl() : server.WsUrl();
        settings.UrlLogin = accounts.AccountBaseUrl();
        settings.UrlEmailLogin = accounts.EmailBaseUrl();
        GameSettings::Override(settings);
        if (forget) {  // a new install: no stored login, no guest file
            LoginHelper::DeleteUserInfo();
            std::filesystem::remove_all(dataDir);
            std::filesystem::create_directories(dataDir);
        }
        // From here on both cases share the same resets. With `forget` false the files in dataDir
        // stay in place, which is how a login stored earlier can be found again.
        engine::Prefs::ResetShared();
        LoginHelper::Reset();
        AccountService::Startup();
        SceneLoader::ResetState();
        SplashPage::Instance()->ShowAgain();
        // Cleared last, so that a scene entry during the frames above is not taken for the next
        // login's.
        g_enters = 0;
    }
    struct Counts {
        double accountRequests = 0, handshakes = 0, framesIn = 0, framesOut = 0, resent = 0, secondsToEnter = 0;
        bool entered = false;
    };
    // One login from StartLogin to OnEnter (20 s of wall time at most).
    Counts Login() {
        // The servers' tallies run on for the whole process. These starting values turn them into
        // figures for this login alone, so they must be read before StartLogin.
        const size_t calls = accounts.Calls().size(), shakes = server.Handshakes().size();
        const size_t in = server.FramesReceived(), out = server.FramesSent(), events = server.EventRequests().size();
        const double start = clock->RealSeconds();
        LoginSequence::StartLogin();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (g_enters == 0 && std::chrono::steady_clock::now() < deadline) Frame();
        Counts c;
        // On a timeout g_enters is still 0 and the login counts as failed; two entries within the
        // last frame fail it as well.
        c.entered = g_enters == 1;
        // Taken before the trailing frames below, so they add nothing to the time, although they
        // do add to the frame and request counts.
        c.secondsToEnter = clock->RealSeconds() - start;
        for (int i = 0; i < 50; ++i) Frame();  // what follows the entry (held sends, pulls)
        c.accountRequests = double(accounts.Calls().size() - calls);
        c.handshakes = double(server.Handshakes().size() - shakes);
        c.framesIn = double(server.FramesReceived() - in);
        c.framesOut = double(server.FramesSent() - out);
        // A request counts as resent when its operation was already seen in this login: operations
        // a, b, a, a give 2.
        std::set<std::string> seen;
        auto requests = server.EventRequests();
        for (size_t i = events; i < requests.size(); ++i)
            if (!seen.insert(requests[i].operation()).second) ++c.resent;
        return c;
    }

    std::string dataDir;
    // Must stay above player, whose initializer uses it; members are built in declaration order.
    // The same holds for http and accounts below.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Player player{clock};
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    sandbox::GameServer server;
    sandbox::HttpServer http;
    sandbox::AccountService accounts{http};
};

// Never destroyed: the engine's own statics go first at exit.
World& TheWorld() {
    // Built on first use and shared by all benchmark cases, so server state carries over from one
    // case to the next.
    static World* world = new World;
    return *world;
}

// The values become the first number in the benchmark names. The name strings in main repeat them
// as digits, so renumbering here means changing those too.
enum Scenario : int64_t { kNewGuest = 0, kStored = 1, kReconnect = 2 };

void Report(benchmark::State& state, const World::Counts& c) {
    state.counters["account_req"] = c.accountRequests;
    state.counters["handshakes"] = c.handshakes;
    state.counters["frames_in"] = c.framesIn;
    state.counters["frames_out"] = c.framesOut;
    state.counters["resent"] = c.resent;
    state.counters["s_to_enter"] = c.secondsToEnter;
    if (!c.entered) state.SkipWithError("the home scene was not entered");
}

void BM_Login(benchmark::State& state) {
    World& w = TheWorld();
    const std::string transport = state.range(1) == 1 ? "kcp" : "ws";
    // Holds the counts of the last iteration only, which is enough because the benchmark is
    // registered with a single iteration.
    World::Counts last;
    for (auto _ : state) {
        state.PauseTiming();
        const auto scenario = Scenario(state.range(0));
        w.Prepare(transport, scenario == kNewGuest);
        if (scenario != kNewGuest) {  // a stored login first
            // Clears a fault left by an earlier reconnect case, so that the preparing login runs
            // undisturbed. Its counts are discarded; only the login it stores matters.
            w.server.SetFaults({});
            w.Login();
            w.Prepare(transport, false);
        }
        sandbox::GameServer::Faults faults;
        // Set after the preparing login, so the drop hits only the measured one.
        if (scenario == kReconnect) faults.closeAfterPush = "game.login.check";
        w.server.SetFaults(faults);
        state.ResumeTiming();
        last = w.Login();
    }
    Report(state, last);
}

// {scenario, transport}: new guest, stored login, reconnect; 0 WebSocket, 1 KCP.
BENCHMARK(BM_Login)->ArgsProduct({{kNewGuest, kStored, kReconnect}, {0, 1}})->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // Prints nothing when the counter is not found, for example when a filter left that
        // benchmark out.
        auto check = [&r](const std::string& bench, const char* counter, double limit, const char* what) {
            double value = 0;
            if (!r.Counter(bench, counter, value)) return;
            std::printf("count %-44s %6.0f  (at most %.0f) %s\n", what, value, limit, value <= limit ? "ok" : "OVER");
        };
        for (const char* t : {"0", "1"}) {
            const std::string transport = t[0] == '1' ? "kcp" : "ws";
            // Has to match the library's name exactly, including the suffixes that Iterations(1)
            // and UseRealTime() add: "BM_Login/0/1/iterations:1/real_time" is a new guest over
            // KCP.
            const std::string guest = std::string("BM_Login/0/") + t + "/iterations:1/real_time";
            const std::string stored = std::string("BM_Login/1/") + t + "/iterations:1/real_time";
            check(stored, "account_req", 0, (transport + " stored login: account requests").c_str());
            check(stored, "handshakes", 1, (transport + " stored login: handshakes").c_str());
            check(guest, "account_req", 1, (transport + " new guest: account requests").c_str());
            // The reconnect case has no limit here; its counters appear in the benchmark results
            // only.
            for (const auto& b : {guest, stored}) check(b, "resent", 0, (transport + " request frames resent").c_str());
        }
        std::filesystem::remove_all(TheWorld().dataDir);
        std::fflush(stdout);
    });
}
