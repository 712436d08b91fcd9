// Acknowledged event requests against the raw transport, measured in the same run over loopback
// WebSocket with the sandbox game server acknowledging at once: RequestSender.Enqueue until its
// ack has come back, against ConnClient.Send of the same frame until the ack frame arrives (the
// client only draining). Requests/s, main-thread CPU per request and frames per request.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/net/Reachability.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/services/EventRequestFactory.h"
#include "game/classes3/services/RequestSender.h"
#include "game/classes3/services/WsGameConnection.h"
#include "game/classes3/settings/GameSettings.h"
#include "network/ws/ConnClient.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {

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
        server.AcceptToken("tok-1", 1);
        GameSettingsConfig settings;
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        login->userId = 1;
        login->token = "tok-1";
        LoginHelper::SaveUserInfo(login);
        GameMessageRouter::Instance().Init();
        auto& channel = GameChannel::Instance();
        channel.onPush = [](const ws_proto::GeneralMsgData& m) { GameMessageRouter::Instance().OnMessage(m); };
        channel.onResponse = [](const ws_proto::Resp& r) { RequestSender::Instance().OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [](const std::string& bytes) { GameChannel::Instance().Send(bytes).Forget(); };
        RequestSender::Instance().SetOptions(options);
        channel.Connect(login);
        while (!channel.IsConnected()) Frame();
    }
    void Frame() {
        player.Tick(0);
        GameChannel::Instance().DispatchMessageQueue();
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_RequestSenderAcked(benchmark::State& state) {
    World& w = TheWorld();
    auto& sender = RequestSender::Instance();
    const size_t framesBefore = w.server.FramesReceived();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        sender.Enqueue(EventRequestFactory::Create("bench.op"));
        while (sender.QueueLength() > 0) w.Frame();
    }
    const double n = double(state.iterations());
    state.counters["cpu_us/req"] = (ThreadCpuSeconds() - cpuBefore) * 1e6 / n;
    state.counters["frames/req"] = double(w.server.FramesReceived() - framesBefore) / n;
    state.SetItemsProcessed(state.iterations());
}

void BM_RawConnClientAcked(benchmark::State& state) {
    World& w = TheWorld();
    auto* client = GameChannel::Instance().connection()->WsClient();
    auto req = EventRequestFactory::Create("bench.op");
    int64_t counter = 0;
    const size_t acksBefore = w.server.AcksSent();
    const size_t framesBefore = w.server.FramesReceived();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        req.set_operation("raw_" + std::to_string(++counter));
        client->Send(req.SerializeAsString());
        // The ack comes back through the same receive path; the client only drains it.
        while (w.server.AcksSent() - acksBefore < size_t(counter)) w.Frame();
        w.Frame();
    }
    const double n = double(state.iterations());
    state.counters["cpu_us/req"] = (ThreadCpuSeconds() - cpuBefore) * 1e6 / n;
    state.counters["frames/req"] = double(w.server.FramesReceived() - framesBefore) / n;
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RequestSenderAcked)->UseRealTime();
BENCHMARK(BM_RawConnClientAcked)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("sender vs raw send (time/request)", "BM_RequestSenderAcked/real_time", "BM_RawConnClientAcked/real_time", 0);
        double ours = 0, raw = 0;
        if (r.Counter("BM_RequestSenderAcked/real_time", "cpu_us/req", ours) &&
            r.Counter("BM_RawConnClientAcked/real_time", "cpu_us/req", raw) &&
            raw > 0)
            std::printf("ratio %-34s %6.2f  (limit 4.0) %s\n", "main-thread CPU per request", ours / raw,
                        ours / raw <= 4.0 ? "ok" : "OVER");
    });
}
