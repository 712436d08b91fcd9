// Acknowledged event requests against the raw transport, measured in the same run over loopback
// WebSocket and KCP with the sandbox game server acknowledging at once: RequestSender.Enqueue
// until its ack has come back, against ConnClient.Send / KcpClient.SendData of the same frame
// until the ack frame arrives (the client only draining). Requests/s, main-thread CPU per request
// and frames per request.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/net/Reachability.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/app/WsGameConnection.h"
#include "game/app/GameSettings.h"
#include "network/kcp/KcpClient.h"
#include "network/kcp/ThreadMediator.h"
#include "network/ws/ConnClient.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {

// Counts only the calling thread, so work done on network threads is left out. 1 s and 500,000,000
// ns give 1.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct World {
    World() {
        engine::Log::SetConsole(false);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        ThreadMediator::Setup();
        // The accepted token and user id must equal those in the login below, or the handshake
        // would not be recognised as this user's.
        server.AcceptToken("tok-1", 1);
        login->userId = 1;
        login->token = "tok-1";
        LoginHelper::SaveUserInfo(login);
        GameMessageRouter::Instance().Init();
        auto& channel = GameChannel::Instance();
        // The channel's callbacks are set before the first Connect, so the pushes that follow a
        // connection already find their receiver.
        channel.onPush = [](const ws_proto::GeneralMsgData& m) { GameMessageRouter::Instance().OnMessage(m); };
        // Every response passes here, whichever benchmark caused it. The raw benchmark waits on
        // the count, while the sender needs the call to learn of its ack.
        channel.onResponse = [this](const ws_proto::Resp& r) {
            ++responses;
            RequestSender::Instance().OnResponse(r);
        };
        MessageSendOptions options;
        // Gives the sender the same channel the raw benchmark's connection belongs to. Forget
        // drops the result of the asynchronous send; the sender goes by the ack.
        options.OnSend = [](const std::string& bytes) { GameChannel::Instance().Send(bytes).Forget(); };
        RequestSender::Instance().SetOptions(options);
    }
    // Connects over "ws" or "kcp" (once per switch), the launch pushes drained.
    void Use(const std::string& transport) {
        // The library may call a benchmark function several times while it settles the iteration
        // count. Those calls keep the open connection instead of paying for a new one.
        if (transport == current) return;
        auto& channel = GameChannel::Instance();
        channel.Close();
        GameSettingsConfig settings;
        settings.UrlWs = transport == "kcp" ? server.KcpUrl() : server.WsUrl();
        // The new address has to be in place before Connect is called.
        GameSettings::Override(settings);
        channel.Connect(login);
        while (!channel.IsConnected()) Frame();
        const size_t pushes = 4;  // login check, config sync, user data, time
        while (server.FramesSent() < sentAtSwitch + pushes) Frame();
        for (int i = 0; i < 50; ++i) Frame();
        sentAtSwitch = server.FramesSent();
        current = transport;
    }
    // One frame; virtual time follows wall time (the KCP engine and the sender's waits count it).
    void Frame() {
        // There is no sleep here, so waiting for an ack is a busy loop, and its polling is part of
        // the CPU time in both benchmarks.
        const auto now = std::chrono::steady_clock::now();
        player.Tick(std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        GameChannel::Instance().DispatchMessageQueue();
    }
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    std::string current;
    size_t sentAtSwitch = 0;
    size_t responses = 0;  // responses the client has received
};

// Lives for the rest of the process, which the callbacks need, as one of them captures the World's
// address.
World& TheWorld() {
    static World world;
    return world;
}

// Any argument other than 1 means WebSocket.
const char* Transport(const benchmark::State& state) { return state.range(0) == 1 ? "kcp" : "ws"; }

// Sends one request at a time and waits for its ack, so the result is the cost of a full round
// trip, not the throughput of many requests in flight.
void BM_RequestSenderAcked(benchmark::State& state) {
    World& w = TheWorld();
    w.Use(Transport(state));
    auto& sender = RequestSender::Instance();
    // Both starting values are read after Use, which keeps connecting and the launch pushes out of
    // the figures.
    const size_t framesBefore = w.server.FramesReceived();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        // The queue empties only once the request is done with, so each iteration starts with
        // nothing pending.
        sender.Enqueue(EventRequestFactory::Create("bench.op"));
        while (sender.QueueLength() > 0) w.Frame();
    }
    const double n = double(state.iterations());
    // Seconds to microseconds per request: 0.002 s over 100 requests is 20.
    state.counters["cpu_us/req"] = (ThreadCpuSeconds() - cpuBefore) * 1e6 / n;
    // 1.0 means one frame from the client for each request; resends or other frames it sends in
    // the meantime raise the figure.
    state.counters["frames/req"] = double(w.server.FramesReceived() - framesBefore) / n;
    state.SetItemsProcessed(state.iterations());
}

// The same frames straight through the transport: ConnClient.Send or KcpClient.SendData.
void BM_RawTransportAcked(benchmark::State& state) {
    World& w = TheWorld();
    const bool kcp = state.range(0) == 1;
    w.Use(Transport(state));
    // Fetched after Use, since a switch of transport closes the old connection and opens another.
    auto connection = GameChannel::Instance().connection();
    auto* ws = connection->WsClient();
    auto* kcpClient = connection->GetKcpClient();
    // Checks just the client that the loop will dereference; the other one may be null.
    if ((kcp && !kcpClient) || (!kcp && !ws)) {
        state.SkipWithError("no transport client");
        return;
    }
    auto req = EventRequestFactory::Create("bench.op");
    // Serves two purposes: it makes each operation name distinct within this call and tells how
    // many acks should have arrived by now.
    int64_t counter = 0;
    // Makes the wait relative: with 40 responses before the loop, the third send waits until 43
    // have arrived.
    const size_t responsesBefore = w.responses;
    const size_t framesBefore = w.server.FramesReceived();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        // Naming and serializing the request happen inside the timed loop, so they belong to the
        // raw figure too.
        req.set_operation("raw_" + std::string(Transport(state)) + "_" + std::to_string(++counter));
        const std::string frame = req.SerializeAsString();
        if (kcp)
            kcpClient->SendData(std::vector<uint8_t>(frame.begin(), frame.end()));
        else
            ws->Send(frame);
        // The ack comes back through the same receive path; the client only drains it.
        while (w.responses - responsesBefore < size_t(counter)) w.Frame();
    }
    const double n = double(state.iterations());
    state.counters["cpu_us/req"] = (ThreadCpuSeconds() - cpuBefore) * 1e6 / n;
    state.counters["frames/req"] = double(w.server.FramesReceived() - framesBefore) / n;
    state.SetItemsProcessed(state.iterations());
}

// 0: WebSocket, 1: KCP.
BENCHMARK(BM_RequestSenderAcked)->Arg(0)->Arg(1)->UseRealTime();
// The arguments and UseRealTime must match those of the sender benchmark, because main pairs the
// two by name, such as "BM_RawTransportAcked/1/real_time".
BENCHMARK(BM_RawTransportAcked)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        for (const char* arg : {"0", "1"}) {
            const std::string ours = std::string("BM_RequestSenderAcked/") + arg + "/real_time";
            const std::string raw = std::string("BM_RawTransportAcked/") + arg + "/real_time";
            const std::string name = std::string(arg[0] == '1' ? "kcp" : "ws");
            r.PrintRatio((name + " sender vs raw (time/request)").c_str(), ours, raw, 0);
            double oursCpu = 0, rawCpu = 0;
            // Skips the line when either benchmark did not run, and guards the division against a
            // zero baseline.
            if (r.Counter(ours, "cpu_us/req", oursCpu) && r.Counter(raw, "cpu_us/req", rawCpu) && rawCpu > 0)
                std::printf("ratio %-34s %6.2f  (limit 4.0) %s\n", (name + " main-thread CPU per request").c_str(),
                            oursCpu / rawCpu, oursCpu / rawCpu <= 4.0 ? "ok" : "OVER");
            // Not compared with the raw run: the sender's own frames per request are held against
            // 2.0, so 1.0 prints "ok" and 2.5 prints "OVER".
            double frames = 0;
            if (r.Counter(ours, "frames/req", frames))
                std::printf("ratio %-34s %6.2f  (limit 2.0) %s\n", (name + " frames per request").c_str(), frames,
                            frames <= 2.0 ? "ok" : "OVER");
        }
    });
}
