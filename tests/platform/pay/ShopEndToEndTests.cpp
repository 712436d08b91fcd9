// The payment kit, the game's executor and the sandbox shop over a real WebSocket connection.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/net/Reachability.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/platform/StoreCarrier.h"
#include "game/app/PaymentExecutor.h"
#include "network/ws/ConnClient.h"
#include "platform/pay/PaymentHandler.h"
#include "platform/pay/QuilletPay.h"
#include "proto/general_proto_msg.pb.h"
#include "sandbox/shop/ShopService.h"
#include "sandbox/ws/WsServer.h"

namespace fs = std::filesystem;
using namespace Vantor::Pay;
using engine::StoreCarrier;
using Vantor::Framework::Network::Ws::ConnClient;
using Vantor::Framework::Network::Ws::ConnConfig;
using Vantor::Framework::Network::Ws::ConnStates;

namespace {

// Each test runs its own shop server in this process and reaches it over a socket, with the store
// carrier on the device side. Start can be called again to play a restart: the server, the shop,
// the ledger and the journal stay, while connection, executor and handler are replaced.
class ShopEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("shop_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SecretsFolder::SetFolder((dir / "secrets").string());
        engine::ProtectedStore::ResetKey();
        engine::JavaClassRegistry::Clear();
        engine::NativeMessages::Clear();
        PaymentHandler::SetJournalPath((dir / "receipts").string());
        // The address comes from the running server, so it is filled in here and used by each
        // later connection.
        config->URL = server.Url("/ws");
        config->AppId = "app";
        config->BasicInfo = "dev=1";
    }
    void TearDown() override {
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        StoreCarrier::Uninstall();
        client.reset();
        engine::SecretsFolder::SetFolder("");
        engine::ProtectedStore::ResetKey();
        fs::remove_all(dir);
    }
    // One run of the app: connection, carrier, executor and handler.
    void Start() {
        // Taken down from the handler to the connection, so that nothing of the old run is still
        // sending when the client goes.
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        client.reset();
        StoreCarrier::Install((dir / "ledger").string());
        client = ConnClient::Conn(
            config,
            [this](const std::string& bytes) {
                ws_proto::Resp resp;
                // The connection is opened before the first executor is made, so a push that
                // arrives in between is dropped by the null check.
                if (resp.ParseFromString(bytes) && resp.has_pushdata() && executor)
                    executor->OnPush(resp.pushdata().event(), resp.pushdata().errcode(), resp.pushdata().data());
            },
            [] {}, [](int) {}, [](const std::string&) {});
        // A failed ASSERT leaves only Start, not the test that called it.
        ASSERT_TRUE(Pump([this] { return client->State() == ConnStates::Open; }));
        Game::Classes3::PaymentDialogs dialogs;
        // The lambda looks up `client` when it sends, so requests go over whichever connection is
        // current at that time.
        executor = std::make_shared<Game::Classes3::PaymentExecutor>([this](const std::string& b) { client->Send(b); }, dialogs);
        // Start does not reset `done`, so it counts finished purchases over all runs of a test.
        executor->onPurchaseDone = [this](int32_t) { ++done; };
        PaymentHandler::Setup(executor);
    }
    // Turns the game loop until the condition holds or five real seconds pass. A condition that is
    // already true returns at once without a tick. The deadline uses the real clock because the
    // socket needs real time, while each round moves game time by 0.01 s.
    template <class Pred>
    bool Pump(Pred pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred() && std::chrono::steady_clock::now() < deadline) {
            player.Tick(0.01f);
            // Both queues are served in each round: server pushes arrive through the client, store
            // answers through the native messages.
            if (client) client->DispatchMessageQueue();
            engine::NativeMessages::Dispatch();
        }
        return pred();
    }
    bool Settled() { return StoreCarrier::Ledger().empty() && PaymentHandler::JournaledReceipts().empty(); }

    fs::path dir;
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::WsServer server;
    // The path is built again here because member initialisers run before SetUp sets `dir`. It
    // must stay equal to dir / "ledger", the ledger that Start gives to the store carrier, so that
    // shop and store look at the same purchases.
    sandbox::ShopService shop{server, (fs::temp_directory_path() / ("shop_" + std::to_string(::getpid()) + "_" +
                                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                                       "ledger")
                                          .string()};
    std::shared_ptr<ConnConfig> config = std::make_shared<ConnConfig>();
    std::shared_ptr<ConnClient> client;
    std::shared_ptr<Game::Classes3::PaymentExecutor> executor;
    int done = 0;
};

TEST_F(ShopEndToEndTest, APurchaseIsGrantedOnceAndConsumed) {
    Start();
    PaymentHandler::GotoPayment({"gems_100", 10});
    // Waits for the finished purchase first, since Settled is also true before the purchase has
    // begun.
    ASSERT_TRUE(Pump([this] { return done == 1; }));
    EXPECT_TRUE(Pump([this] { return Settled(); }));
    EXPECT_EQ(shop.Grants(), 1);
}

TEST_F(ShopEndToEndTest, ACrashAfterTheVerifyLeftEndsWithOneGrant) {
    Start();
    shop.ScriptNext("shop.order.verify", {true, 1});  // the answer is lost
    PaymentHandler::GotoPayment({"gems_100", 10});
    // The restart must find the purchase in both places, in the store's ledger and in the journal.
    ASSERT_TRUE(Pump([this] { return StoreCarrier::Ledger().size() == 1 && !PaymentHandler::JournaledReceipts().empty(); }));
    ASSERT_TRUE(Pump([this] { return shop.Grants() == 0; }));
    Start();  // the crash and the next run: the journal and the store's purchase verified once
    EXPECT_TRUE(Pump([this] { return Settled(); }));
    EXPECT_EQ(shop.Grants(), 1);
    // Only the second run gets an answer, so the callback fires once over both runs.
    EXPECT_EQ(done, 1);
}

TEST_F(ShopEndToEndTest, ARefusedOrderReportsNothingToTheStore) {
    Start();
    shop.ScriptNext("shop.order.create", {false, 7});
    PaymentHandler::GotoPayment({"gems_100", 10});
    ASSERT_TRUE(Pump([] { return !PaymentHandler::paymentArgs; }));
    // The order is refused before the store is asked, so no purchase is made there.
    EXPECT_EQ(StoreCarrier::PurchasesMade(), 0);
}

}  // namespace
