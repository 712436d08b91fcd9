// Mail over the real connection: the sandbox game server's "mail.sync" after login, a claim of
// every mail through the request queue, the server's grant coming back as the mail change, the
// claim answer and the bag record.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/net/Reachability.h"
#include "foundation/kit/TimeKit.h"
#include "game/classes2/services/RedDotService.h"
#include "game/classes3/connection/GameChannel.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/connection/ServerClock.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/MailRequests.h"
#include "game/classes3/services/MailStore.h"
#include "game/classes3/services/RequestSender.h"
#include "game/classes3/settings/GameSettings.h"
#include "model/Item.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/MailScenario.h"

namespace {

using sandbox::game::MailScenario;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

constexpr int64_t kNow = 1'700'000'000;

class MailServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ThreadMediator::RunPending();
        ThreadMediator::Setup();
        server.AcceptToken("tok-123", 123);
        server.SetServerTime(kNow);
        GameSettingsConfig settings = GameSettings::Config();
        settings.UrlWs = server.WsUrl();
        GameSettings::Override(settings);
        login->userId = 123;
        login->token = "tok-123";
        LoginHelper::SaveUserInfo(login);
        GameData::Reset();
        RedDotService::Instance().Reset();
        TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
        router.Init();
        router.Subscribe("UserDataSyncAll", [this](const auto&) { ++syncAll; });
        router.Subscribe("mail.claim", [this](const ws_proto::GeneralMsgData& m) {
            response::MailClaimResp resp;
            resp.ParseFromString(m.data());
            answers.push_back(resp);
        });
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) { router.OnMessage(m); };
        channel.onResponse = [this](const ws_proto::Resp& r) { sender.OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        sender.SetOptions(options);
        mail.Serve(server);
    }
    void TearDown() override {
        server.SetEventHandler(nullptr);
        sender.Reset();
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        router.Init();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.002f);
            channel.DispatchMessageQueue();
            std::this_thread::sleep_for(std::chrono::microseconds(2000));
        }
        return true;
    }
    int64_t Coins() {
        auto* held = GameData::User().baseData->items.Find(protocol::ItemKeyOf(MailScenario::kCoinId, MailScenario::kCoinType));
        return held && *held ? (*held)->count : 0;
    }
    int32_t RedDot() { return RedDotService::Instance().GetCount(MailStore::RedDotPath()); }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::GameServer server;
    MailScenario mail{123, kNow};
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    RequestSender& sender = RequestSender::Instance();
    std::vector<response::MailClaimResp> answers;
    int syncAll = 0;
};

TEST_F(MailServerTest, ClaimAllOverTheConnectionGrantsOnceAndTheBagFollows) {
    channel.Connect(login);
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced(); }));
    server.Push(123, "mail.sync", mail.SyncPush().data());
    ASSERT_TRUE(Pump([&] { return MailStore::GetVisibleMails().size() == 3; }));
    EXPECT_EQ(RedDot(), 3);

    MailRequests::ClaimAll();
    ASSERT_TRUE(Pump([&] { return answers.size() == 1 && Coins() == MailScenario::kCoins && RedDot() == 0; }))
        << answers.size() << " answers, " << Coins() << " coins, red dot " << RedDot() << ", acted " << server.Acted().size();
    ASSERT_EQ(answers[0].items_size(), 2);
    EXPECT_EQ(answers[0].items(0).count(), MailScenario::kCoins);
    for (const auto& m : MailStore::GetVisibleMails()) EXPECT_EQ(m->Status, 1) << m->Id;
    EXPECT_EQ(mail.Grants(), 3);

    // A second claim of everything finds nothing new.
    MailRequests::ClaimAll();
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].items_size(), 0);
    EXPECT_EQ(Coins(), MailScenario::kCoins);

    MailRequests::Delete();
    ASSERT_TRUE(Pump([&] { return MailStore::GetVisibleMails().empty(); }));
    EXPECT_EQ(mail.Status(MailScenario::kReward), -1);
}

}  // namespace
