// Purchases and draws over the real game connection to the sandbox server: a drop after the
// server applied a request and before its acknowledgement re-sends the same operation, which
// the server does not act on again; its pushes reach the client once, by the pulls.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>

#include "data/datasync/DataSyncStartup.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/StoreCarrier.h"
#include "game/app/PaymentExecutor.h"
#include "game/shop/ShopEvents.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/shop/ui/ShopPayments.h"
#include "platform/pay/PaymentHandler.h"
#include "platform/pay/QuilletPay.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "model/DrawArena.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/SandboxGameLink.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

class ShopConnectionTest : public ShopTest {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        ShopTest::SetUp();
        sandbox_link::StartNetwork();
        sandbox_link::SignIn(server, login, 9);
        router.Init();
        channel.onPush = [this](const ws_proto::GeneralMsgData& m) {
            router.OnMessage(m);
            ++pushes[m.event()];
        };
        channel.onResponse = [](const ws_proto::Resp& r) { RequestSender::Instance().OnResponse(r); };
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) { channel.Send(bytes).Forget(); };
        RequestSender::Instance().SetOptions(options);
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = int32_t(DrawType::Rare);
        config->drawShowCfg.Set(ShopScenario::kDrawShowRule, rule);
        ClawMachine::SetDrawConfig(config);
        shop.Attach(server, 9);
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return pushes["UserDataSyncAll"] == 1; }));
        ItemStorageSet::Player().Base = GameData::User().baseData;
        for (const auto& m : shop.LoginPushes()) server.PushSequenced(9, m);
        ASSERT_TRUE(Pump([&] { return pushes["game.draw.info"] == 1; }));
    }
    void TearDown() override {
        server.SetEventHandler(nullptr);
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions(MessageSendOptions{});
        channel.Close();
        Pump([] { return false; }, 0.05);
        channel.onPush = nullptr;
        channel.onResponse = nullptr;
        LoginHelper::DeleteUserInfo();
        ClawMachine::SetDrawConfig(nullptr);
        ShopTest::TearDown();
    }
    // Frames of `dt` engine seconds, each after about 2 ms of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.005f) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player_->Tick(dt);
            channel.DispatchMessageQueue();
            engine::NativeMessages::Dispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void Both(int32_t key, int64_t count) {
        Hold(key, count);
        shop.Hold(key, count);
    }
    std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> G(int32_t id) {
        return ShopGoodsSync::GetData().ViewModelDict.At(id);
    }

    sandbox::GameServer server;
    ShopScenario shop;
    std::shared_ptr<LoginUserInfo> login = std::make_shared<LoginUserInfo>();
    GameChannel& channel = GameChannel::Instance();
    GameMessageRouter& router = GameMessageRouter::Instance();
    std::map<std::string, int> pushes;
};

TEST_F(ShopConnectionTest, ADropAfterTheServerAppliedIsResentAndAppliedOnce) {
    ASSERT_EQ(ShopHelper::GetTabs(1).size(), 2u);
    Both(ShopScenario::kCoin, 250);
    Both(ShopScenario::kGem, 100);
    auto queueEmpty = [] { return RequestSender::Instance().QueueLength() == 0; };
    sandbox::GameServer::Faults faults;
    faults.dropBeforeAck = "shop.buy.goods";
    server.SetFaults(faults);
    ShopHelper::OnGoodsClick(G(ShopScenario::kCoinGoods), "");
    auto* confirm = Top<ShopConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirmClick();
    ASSERT_TRUE(Pump(queueEmpty, 20, 0.05f));

    faults.dropBeforeAck = "claw.random.reward";
    server.SetFaults(faults);
    ClawMachine::RequestRandomReward(ShopScenario::kMultiDraw);
    ASSERT_TRUE(Pump(queueEmpty, 20, 0.05f));

    // The next push behind the kept ones makes the reliable layer pull them.
    ShopHelper::ConfirmPurchase(G(ShopScenario::kCoinGoods));
    ASSERT_TRUE(Pump([&] { return pushes["game.shop.goods.change"] == 2 && pushes["game.claw.random.rare.animal.reward"] == 1; },
                     10, 0.05f));
    Pump([] { return false; }, 0.5, 0.05f);

    std::map<std::string, int> sends;
    for (const auto& req : server.EventRequests()) ++sends[req.operation()];
    ASSERT_EQ(server.Acted().size(), 3u);
    EXPECT_GE(sends[server.Acted()[0]], 2);  // re-sent with the same operation
    EXPECT_GE(sends[server.Acted()[1]], 2);
    EXPECT_EQ(pushes["game.item.change"], 3);  // once each
    EXPECT_EQ(pushes["game.claw.random.rare.animal.reward"], 1);
    EXPECT_EQ(shop.BuyLeft(ShopScenario::kCoinGoods), 1);
    EXPECT_EQ(G(ShopScenario::kCoinGoods)->BuyLeft, 1);
    for (int32_t key : {ShopScenario::kCoin, ShopScenario::kGem, 501})
        EXPECT_EQ(ItemStorageAccess::GetCount(key), shop.Count(key)) << key;
    EXPECT_EQ(shop.CounterProgress(), 10);
    EXPECT_EQ(presented.size(), 2u);  // each purchase's gains, once
}

// Money goods over the game connection: the kit's executor sends the order, the verification and
// the failure to the game server, with or without the store's carrier.
class ShopMoneyTest : public ShopConnectionTest {
protected:
    void StartPayments(bool withStore) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Vantor::Pay::PaymentHandler::Reset();
        Vantor::Pay::QuilletPay::Destroy();
        engine::NativeMessages::Clear();
        engine::JavaClassRegistry::Clear();
        Vantor::Pay::PaymentHandler::SetJournalPath((dir / "receipts").string());
        if (withStore) engine::StoreCarrier::Install((dir / "ledger").string());
        ShopPayments::Reset();
        ShopPayments::Install([](const std::string& bytes) { GameChannel::Instance().Send(bytes).Forget(); });
        bus.Subscribe(onVerified);
    }
    void TearDown() override {
        bus.Unsubscribe(onVerified);
        Vantor::Pay::PaymentHandler::Reset();
        Vantor::Pay::QuilletPay::Destroy();
        engine::StoreCarrier::Uninstall();
        engine::JavaClassRegistry::Clear();
        ShopPayments::Reset();
        std::filesystem::remove_all(dir);
        ShopConnectionTest::TearDown();
    }
    static bool Idle() { return !Vantor::Pay::PaymentHandler::paymentArgs; }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shop_money_" + std::to_string(::getpid()));
    std::vector<int32_t> verified;
    EventHandler<PurchaseVerifiedEvent> onVerified{[this](const PurchaseVerifiedEvent& e) { verified.push_back(e.GoodsId); }};
};

// A tap on money goods: the purchase completes against the server, the goods granted once and
// the store's purchase consumed.
TEST_F(ShopMoneyTest, AMoneyPurchaseCompletesAgainstTheGameServer) {
    StartPayments(true);
    ShopHelper::OnGoodsClick(G(ShopScenario::kMoneyGoods), "");
    EXPECT_TRUE(Pump([&] { return verified.size() == 1 && Idle(); }));
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(verified, (std::vector<int32_t>{ShopScenario::kMoneyGoods}));
    EXPECT_EQ(engine::StoreCarrier::PurchasesMade(), 1);
    EXPECT_TRUE(engine::StoreCarrier::Ledger().empty());  // consumed after the server's answer
    EXPECT_EQ(shop.Grants(), 1);
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), 100);
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), shop.Count(ShopScenario::kGem));
    EXPECT_EQ(G(ShopScenario::kMoneyGoods)->BuyLeft, 4);
    EXPECT_EQ(Top<CommonMsgDialog>(), nullptr);  // no time-out box

    // A second purchase is answered too (the requests carry no operation).
    ShopHelper::OnGoodsClick(G(ShopScenario::kMoneyGoods), "");
    EXPECT_TRUE(Pump([&] { return verified.size() == 2 && Idle(); }));
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), 200);
}

// Without the store's carrier (a build for another platform) the order is made, the purchase ends
// at once and the server hears of the failed order; nothing is granted, no time-out box.
TEST_F(ShopMoneyTest, WithoutAStoreTheOrderFailsAtOnceAndTheServerHearsOfIt) {
    StartPayments(false);
    ShopHelper::OnGoodsClick(G(ShopScenario::kMoneyGoods), "");
    EXPECT_TRUE(Pump([&] { return shop.PayFails().size() == 1 && Idle(); }));
    ASSERT_EQ(shop.PayFails().size(), 1u);
    EXPECT_EQ(shop.PayFails()[0].first.rfind("order-", 0), 0u);
    EXPECT_EQ(shop.PayFails()[0].second, Vantor::Pay::QuilletPay::kNoCarrier);
    EXPECT_TRUE(shop.Orders().empty());
    EXPECT_TRUE(verified.empty());
    EXPECT_EQ(shop.Grants(), 0);
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), 0);
    EXPECT_EQ(Top<CommonMsgDialog>(), nullptr);
}

}  // namespace
}  // namespace shop_test
