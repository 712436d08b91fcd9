// A money goods from the shop: the store purchase through the payment kit and the sandbox shop
// service, whose verification grants the goods through the game server's shop once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "engine/net/Reachability.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/platform/StoreCarrier.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/shop/ui/ShopPayments.h"
#include "game/app/PaymentExecutor.h"
#include "game/app/LoginHooks.h"
#include "game/app/PushRouter.h"
#include "game/app/RequestSender.h"
#include "model/Shop.h"
#include "network/ws/ConnClient.h"
#include "platform/pay/QuilletPay.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/shop/ShopService.h"
#include "sandbox/ws/WsServer.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

namespace fs = std::filesystem;
using namespace Vantor::Pay;
using engine::StoreCarrier;
using sandbox::game::ShopScenario;
using Vantor::Framework::Network::Ws::ConnClient;
using Vantor::Framework::Network::Ws::ConnConfig;
using Vantor::Framework::Network::Ws::ConnStates;

// Runs a purchase across the store carrier, the payment kit, a socket to the sandbox server and
// the push router. The steps meet in Pump, so a test that waits for any of them has to wait
// through it.
class ShopPaymentTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // ledger, receipts and secrets. Process ids are reused, so leftovers under the same name
        // are deleted first.
        dir = fs::temp_directory_path() / ("shop_pay_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SecretsFolder::SetFolder((dir / "secrets").string());
        engine::ProtectedStore::ResetKey();
        engine::JavaClassRegistry::Clear();
        // A carrier an earlier test made (a price look-up makes one) would keep its receiver
        // name without the receiver: it is made again after the messages are cleared.
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        engine::NativeMessages::Clear();
        PaymentHandler::SetJournalPath((dir / "receipts").string());
        config->URL = ws.Url("/ws");
        config->AppId = "app";
        config->BasicInfo = "dev=1";
        shopService = std::make_unique<sandbox::ShopService>(ws, (dir / "ledger").string());
        // The hook just queues what the scenario answers. Pump dispatches it later, so the push
        // handlers run on the thread that pumps and not inside the service's call.
        shopService->SetGrantHook([this](const std::string& sku) {
            auto messages = scenario.PurchaseVerified(scenario.GoodsOfSku(sku));
            std::lock_guard lock(mutex);
            for (auto& m : messages) granted.push_back(m);
        });
        // The test bodies push no catalogue themselves; the money goods they look up must be there
        // once these pushes are dispatched.
        for (const auto& m : scenario.LoginPushes()) router.Dispatch(m);
        verified = EventHandler<PurchaseVerifiedEvent>([this](const PurchaseVerifiedEvent& e) { verifiedGoods.push_back(e.GoodsId); });
        bus.Subscribe(verified);
        // The carrier gets the same ledger path as the shop service above, which is what ties a
        // purchase made in the store to its verification.
        StoreCarrier::Install((dir / "ledger").string());
        client = ConnClient::Conn(
            config,
            [this](const std::string& bytes) {
                // Bytes that do not parse, and responses without push data, are dropped here; the
                // payment code sees nothing but pushes.
                ws_proto::Resp resp;
                if (resp.ParseFromString(bytes) && resp.has_pushdata()) ShopPayments::OnPush(resp.pushdata());
            },
            [] {}, [](int) {}, [](const std::string&) {});
        // The executor sends through this client, so the connection must be open before it is
        // installed. If the assertion fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(Pump([this] { return client->State() == ConnStates::Open; }));
        // The game's own executor, as the client makes it once its game connection is set up.
        ShopPayments::Install([this](const std::string& b) { client->Send(b); });
    }
    // The kit and the carrier are shut down before the folder that holds their files is removed.
    void TearDown() override {
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        StoreCarrier::Uninstall();
        client.reset();
        ShopPayments::Reset();
        engine::SecretsFolder::SetFolder("");
        engine::ProtectedStore::ResetKey();
        fs::remove_all(dir);
        ShopTest::TearDown();
    }
    // Plays the part of the game's main loop: frame tick, socket messages, native messages, then
    // queued grants. The condition is checked before the first round, so one that already holds
    // costs no tick. The result is a last check of it, and false means the time ran out.
    template <class Pred>
    bool Pump(Pred pred, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!pred() && std::chrono::steady_clock::now() < deadline) {
            player_->Tick(0.01f);
            if (client) client->DispatchMessageQueue();
            engine::NativeMessages::Dispatch();
            std::vector<ws_proto::GeneralMsgData> messages;
            {
                // The queue is swapped out under the lock and dispatched after its release. A
                // handler that led to another grant on this thread would otherwise lock the same
                // mutex twice.
                std::lock_guard lock(mutex);
                messages.swap(granted);
            }
            for (const auto& m : messages) router.Dispatch(m);
        }
        return pred();
    }

    fs::path dir;
    sandbox::WsServer ws;
    std::unique_ptr<sandbox::ShopService> shopService;
    ShopScenario scenario;
    PushRouter router;
    // Guards granted, which the grant hook fills and Pump empties.
    std::mutex mutex;
    std::vector<ws_proto::GeneralMsgData> granted;
    std::shared_ptr<ConnConfig> config = std::make_shared<ConnConfig>();
    std::shared_ptr<ConnClient> client;
    EventHandler<PurchaseVerifiedEvent> verified;
    std::vector<int32_t> verifiedGoods;
};

TEST_F(ShopPaymentTest, AMoneyGoodsIsOnePaymentAndOneGrant) {
    auto goods = ShopGoodsSync::GetData().ViewModelDict.At(ShopScenario::kMoneyGoods);
    ShopHelper::OnGoodsClick(goods, "");
    // One frame lets the first tap take effect, so the second one meets a payment already under
    // way.
    player_->Tick(0.1f);
    ShopHelper::OnGoodsClick(goods, "");  // a second tap while the payment runs starts nothing
    // Waiting for the event alone would not do: the gems have to be in the item storage as well
    // before the counts below mean anything.
    ASSERT_TRUE(Pump([&] { return verifiedGoods.size() == 1 && ItemStorageAccess::GetCount(ShopScenario::kGem) == 100; }));
    // The condition is never true, so this pumps for the full 300 ms and gives a late second grant
    // time to show up.
    Pump([] { return false; }, 0.3);
    // The store, the shop service and the game's scenario each keep their own count, so a repeat
    // at any one stage is seen even if a later stage swallows it.
    EXPECT_EQ(StoreCarrier::PurchasesMade(), 1);
    EXPECT_EQ(shopService->Grants(), 1);
    EXPECT_EQ(scenario.Grants(), 1);
    EXPECT_EQ(verifiedGoods, (std::vector<int32_t>{ShopScenario::kMoneyGoods}));
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), scenario.Count(ShopScenario::kGem));
    // The view model was fetched before the purchase, so the lower count must have been written
    // into that same object.
    EXPECT_EQ(goods->BuyLeft, 4);
    EXPECT_TRUE(RequestSender::Instance().queue().empty());  // never "shop.buy.goods"
    EXPECT_EQ(presented.size(), 1u);
}

// The client hands the kit this executor when its game connection is first set up (a frame
// later, once the login's connection exists), and the game's push routing carries the server's
// answers to it.
TEST_F(ShopPaymentTest, TheGameConnectionsSetUpHandsTheKitItsExecutor) {
    // SetUp has already installed an executor. Both the payments' own and the kit's reference are
    // cleared, or the checks below would pass without the hooks doing anything.
    ShopPayments::Reset();
    PaymentHandler::executor.reset();
    ASSERT_FALSE(ShopPayments::Installed());
    auto enqueue = [](ws_proto::Req request) { RequestSender::Instance().Enqueue(std::move(request)); };
    // Stands in for the login: each registered hook receives a function that sends requests.
    for (const auto& handTo : LoginHooks::Instance().requestSenders) handTo(enqueue);
    EXPECT_FALSE(ShopPayments::Installed());
    // Installation is put off to a later frame; three ticks are the limit, so a hook that does
    // nothing fails the assertion instead of looping on.
    for (int i = 0; i < 3 && !ShopPayments::Installed(); ++i) player_->Tick(0.02f);
    ASSERT_TRUE(ShopPayments::Installed());
    EXPECT_EQ(PaymentHandler::executor.get(), ShopPayments::Executor());
    // A newly made router must know both events by itself, since nothing is registered on it here.
    PushRouter routes;
    EXPECT_TRUE(routes.Handles(Game::Classes3::PaymentExecutor::kCreate));
    EXPECT_TRUE(routes.Handles(Game::Classes3::PaymentExecutor::kVerify));
}

}  // namespace
}  // namespace shop_test
