// Mail over the real connection: the sandbox game server's "mail.sync" after login, a claim of
// every mail through the request queue, the server's grant coming back as the mail change, the
// claim answer and the bag record.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "game/app/RedDotService.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/mail/MailRequests.h"
#include "game/mail/MailStore.h"
#include "model/Item.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/MailScenario.h"
#include "tests/game/SandboxGameLink.h"

namespace {

using sandbox::game::MailScenario;

constexpr int64_t kNow = 1'700'000'000;

// The link parts, such as the server, the channel and the router, come from the second base. The
// fixture adds the mail rules and keeps the claim answers as they arrive, so a test can wait for
// them.
class MailServerTest : public ::testing::Test, protected SandboxLinkParts {
protected:
    void SetUp() override {
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        sandbox_link::StartNetwork();
        server.SetServerTime(kNow);
        sandbox_link::SignIn(server, login, 123);
        GameData::Reset();
        RedDotService::Instance().Reset();
        sandbox_link::Wire(syncAll);
        router.Subscribe("mail.claim", [this](const ws_proto::GeneralMsgData& m) {
            response::MailClaimResp resp;
            resp.ParseFromString(m.data());
            answers.push_back(resp);
        });
        mail.Serve(server);
    }
    void TearDown() override {
        // The condition is never true, so this just runs frames for a short while and lets the
        // closing connection finish its work before the data is reset.
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        GameData::Reset();
    }
    // Runs frames until the condition holds and tells whether it did in the given time. Messages
    // come over a real connection, so a test has to wait for a state instead of counting ticks.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.002f, std::chrono::microseconds(2000));
    }
    int64_t Coins() {
        auto* held = GameData::User().baseData->items.Find(protocol::ItemKeyOf(MailScenario::kCoinId, MailScenario::kCoinType));
        // No record and an empty record both count as zero coins, so this can be polled before the
        // bag has arrived.
        return held && *held ? (*held)->count : 0;
    }
    int32_t RedDot() { return RedDotService::Instance().GetCount(MailStore::RedDotPath()); }

    MailScenario mail{123, kNow};
    std::vector<response::MailClaimResp> answers;
};

TEST_F(MailServerTest, ClaimAllOverTheConnectionGrantsOnceAndTheBagFollows) {
    channel.Connect(login);
    // Mails are listed by the server's time, so the clock has to be set before the mails are
    // pushed.
    ASSERT_TRUE(Pump([&] { return syncAll == 1 && ServerClock::IsSynced(); }));
    server.Push(123, "mail.sync", mail.SyncPush().data());
    ASSERT_TRUE(Pump([&] { return MailStore::GetVisibleMails().size() == 3; }));
    EXPECT_EQ(RedDot(), 3);

    MailRequests::ClaimAll();
    // The claim answer, the bag record and the mail change are separate messages, so all three
    // effects are awaited together; the text shows which one is missing after a time-out.
    ASSERT_TRUE(Pump([&] { return answers.size() == 1 && Coins() == MailScenario::kCoins && RedDot() == 0; }))
        << answers.size() << " answers, " << Coins() << " coins, red dot " << RedDot() << ", acted " << server.Acted().size();
    // Three mails were claimed but only two items came, as not each of them carries a reward.
    ASSERT_EQ(answers[0].items_size(), 2);
    EXPECT_EQ(answers[0].items(0).count(), MailScenario::kCoins);
    for (const auto& m : MailStore::GetVisibleMails()) EXPECT_EQ(m->Status, 1) << m->Id;
    EXPECT_EQ(mail.Grants(), 3);

    // A second claim of everything finds nothing new.
    MailRequests::ClaimAll();
    // Waiting for the second answer comes first: checked at once, the unchanged coins would prove
    // nothing.
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].items_size(), 0);
    EXPECT_EQ(Coins(), MailScenario::kCoins);

    MailRequests::Delete();
    ASSERT_TRUE(Pump([&] { return MailStore::GetVisibleMails().empty(); }));
    // The server gives -1 for a mail it no longer holds, so the mail is gone there too and not
    // just from the client's list.
    EXPECT_EQ(mail.Status(MailScenario::kReward), -1);
}

}  // namespace
