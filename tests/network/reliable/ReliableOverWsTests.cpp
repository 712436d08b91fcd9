/*
 * Drives the reliable message service over a real client connection to a sandbox WebSocket server
 * owned by the fixture. Bytes travel from the server to the client's queue, are handed out by the
 * per-frame dispatch inside `Pump`, parsed as a `Resp` and passed to the service, whose callbacks
 * record the outcome in `delivered`, `finished` and `others`. Requests take the opposite way,
 * through the send function given to `impl`. A test scripts the server, pumps until a condition
 * holds and then compares the records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/net/Reachability.h"
#include "network/reliable/WsReliableMsgCacheImpl.h"
#include "network/reliable/WsReliableMsgSdkImpl.h"
#include "network/ws/ConnClient.h"
#include "protocol/codec/MessageCodec.h"
#include "sandbox/ws/WsServer.h"

using namespace Vantor::Framework::Network::Ws;
using Social::WS::WsReliableMsg;
using Social::WS::WsReliableMsgSdkImpl;

namespace {

// What the game's network service does: one connection, one adapter and one service; every
// received message is decoded as a Resp and fed to the service.
class ReliableOverWsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The lambda reads `client` when a request is sent, so it can be installed before the
        // connection exists.
        impl->SetSendMessage([this](const ws_proto::Req& req) { client->Send(req.SerializeAsString()); });
        service.callbackMsg = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& msg) {
            delivered[msg->topic()].push_back(msg->seqid());
        };
        service.callbackTopicFinish = [this](int32_t topic) { finished.push_back(topic); };
        service.callbackResp = [this](const std::shared_ptr<const ws_proto::Resp>& resp) { others.push_back(resp->identifier()); };
        auto config = std::make_shared<ConnConfig>();
        config->URL = server.Url("/game");
        client = ConnClient::Conn(
            config,
            [this](const std::string& bytes) {
                auto resp = std::make_shared<ws_proto::Resp>();
                std::string error;
                // Returning here keeps a half-filled envelope from reaching the service; the
                // connection itself stays open.
                if (!protocol::ParseLenient(*resp, bytes, &error)) {
                    engine::Log::Warning("dropped a frame that is not an envelope: " + error);
                    return;
                }
                service.OnReceivedData(resp);
            },
            [this] { service.Run(); }, [this](int) { service.Close(); }, nullptr);
        // Each test body starts on an open connection. A fatal failure here makes gtest skip the
        // body.
        ASSERT_TRUE(Pump([this] { return client->State() == ConnStates::Open; }));
    }
    void TearDown() override {
        client->Close();
        client.reset();
    }
    // Frames of `dt` with the per-frame dispatch until `done` (5 s of real time at most).
    bool Pump(const std::function<bool()>& done, float dt = 0.05f) {
        // The limit is on real time because the sockets need it, while the game clock moves only
        // by `dt`. `done` is checked first, so a condition that already holds runs no frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(dt);
            client->DispatchMessageQueue();
        }
        return true;
    }
    // Both ends are included: Range(1, 3) gives 1, 2, 3. With first above last the list is empty.
    static std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
        std::vector<uint32_t> ids;
        for (uint32_t i = first; i <= last; ++i) ids.push_back(i);
        return ids;
    }

    // `impl` has to be declared before `service`, whose initializer uses it.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::WsServer server;
    std::shared_ptr<WsReliableMsgSdkImpl> impl = std::make_shared<WsReliableMsgSdkImpl>();
    WsReliableMsg service{impl, 10.0f};
    std::shared_ptr<ConnClient> client;
    std::map<int32_t, std::vector<uint32_t>> delivered;
    std::vector<int32_t> finished;
    std::vector<int32_t> others;
};

}  // namespace

TEST_F(ReliableOverWsTest, ShuffledAndLostPushesArriveOnceAndInOrder) {
    // The ids in braces are withheld from the pushes. 5, 77, 150 and 151 leave gaps below ids that
    // do arrive, so the service has to pull them before it can hand on what follows.
    server.PushBatch(1, 300, 10, 42, {5, 77, 150, 151, 300});
    server.PushBatch(2, 20, 0, 1);
    ASSERT_TRUE(Pump([this] { return delivered[1].size() == 299 && delivered[2].size() == 20; }));
    EXPECT_EQ(delivered[1], Range(1, 299));
    EXPECT_EQ(delivered[2], Range(1, 20));
    // Every pull asked for at most 50 ids of one topic.
    size_t pulls = 0;
    for (const auto& req : server.Received()) {
        if (req.identifier() != 1002) continue;
        ++pulls;
        for (const auto& [topic, list] : req.pullmsgbyseqlistreq().topicseqlist()) EXPECT_LE(list.seqlist_size(), 50);
    }
    // Without this count the loop above would also pass if no pull had been sent at all.
    EXPECT_GE(pulls, 1u);
    // 300 itself was never pushed: the service only knows up to 299 and waits for nothing more.
    EXPECT_EQ(service.GetTopic(1)->Local, 299);
}

TEST_F(ReliableOverWsTest, MaxMinAnswersBringTopicsUpToDate) {
    engine::LogCapture log;
    for (int i = 0; i < 120; ++i) server.Push(1, "mail.new", "", false);  // kept, never pushed
    for (int i = 0; i < 3; ++i) server.Push(2, "chat.msg", "", false);
    // Topic 3 answers its pull with a needSync mark and 40 as the last id, so its counter jumps to
    // 40 without any message.
    server.SetNeedSync(3, 40);
    for (int i = 0; i < 40; ++i) server.Push(3, "grow", "", false);
    std::vector<Vantor::server_message_process::Core::TopicPtr> topics = {service.GetTopic(1), service.GetTopic(2),
                                                                          service.GetTopic(3)};
    impl->SyncNewestSeq(&topics);  // the owner's first request; the service repeats it every 10 s
    // No game time passes: only the answers move the topics.
    ASSERT_TRUE(Pump([this] { return delivered[1].size() == 120 && delivered[2].size() == 3; }, 0.0f));
    EXPECT_EQ(delivered[1], Range(1, 120));
    EXPECT_EQ(service.GetTopic(3)->Local, 40);  // needSync: taken as delivered, nothing handed on
    EXPECT_TRUE(delivered[3].empty());
    // Topic 2 fits into one pull of at most 50 ids, while the 120 ids of topic 1 need at least
    // three, so topic 2 finishes first although it was listed second.
    EXPECT_EQ(finished, (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(log.Contains("remaining topics to synchronize: 1,3"));
    EXPECT_TRUE(service.NeedSyncTopics().Contains(3));

    // The periodic request names the topics that the last answer changed.
    size_t before = server.ReceivedCount();
    // The default frames of 0.05 s let game time run again; 10 s take about 200 of them.
    ASSERT_TRUE(Pump([&] { return server.ReceivedCount() > before; }));
    EXPECT_EQ(server.Received().back().identifier(), 1001);
    EXPECT_EQ(server.Received().back().maxandminseqreq().topiclist_size(), 3);
}

TEST_F(ReliableOverWsTest, BadFramesAffectOnlyThemselves) {
    engine::LogCapture log;
    // Every 0xff byte has the varint continuation bit set, so the first field tag does not end
    // within the four bytes and parsing fails.
    server.SendRaw(std::string("\xff\xff\xff\xff", 4));  // not an envelope
    ws_proto::Resp unknown;
    // The service does not handle this identifier itself and passes the envelope to
    // `callbackResp`.
    unknown.set_identifier(9999);
    unknown.mutable_networkerr()->set_errcode(5);
    server.Send(unknown);
    ws_proto::Resp huge;
    huge.set_identifier(2001);
    huge.mutable_pushdata()->set_topic(4);
    // 0xFFFFFFF0 is 4294967280, above the int32_t maximum of 2147483647. The id is refused with a
    // warning and the topic's Server counter stays 0.
    huge.mutable_pushdata()->set_seqid(0xFFFFFFF0u);
    server.Send(huge);
    server.Push(1, "ok");
    // The valid push was sent last and frames of one connection keep their order, so its delivery
    // shows that the three before it have been processed and the checks below need no further
    // waiting.
    ASSERT_TRUE(Pump([this] { return delivered[1].size() == 1; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped a frame that is not an envelope"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "out-of-range sequence id: 4294967280"));
    EXPECT_EQ(others, (std::vector<int32_t>{9999}));
    EXPECT_EQ(service.GetTopic(4)->Server, 0);
    EXPECT_EQ(client->State(), ConnStates::Open);
}

TEST_F(ReliableOverWsTest, CountersSurviveTheSession) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("reliable_ws_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Paths::SetPersistentDataPath(dir.string());
    auto store = std::make_shared<Social::WS::WsReliableMsgCacheImpl>();
    store->Setup("p1");
    service.SetCacheImpl(store);
    for (int i = 0; i < 3; ++i) server.Push(1, "e");
    ASSERT_TRUE(Pump([this] { return delivered[1].size() == 3; }));
    service.Save();

    // This service has no connection and its own adapter, so the counters checked below can only
    // come from the stored file.
    WsReliableMsg next{std::make_shared<WsReliableMsgSdkImpl>()};
    auto reread = std::make_shared<Social::WS::WsReliableMsgCacheImpl>();
    reread->Setup("p1");
    next.SetCacheImpl(reread);
    EXPECT_EQ(next.GetTopic(1)->Local, 3);
    EXPECT_EQ(next.GetTopic(1)->Server, 3);
    engine::Paths::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}
