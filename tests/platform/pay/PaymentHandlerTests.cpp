/*
 * Runs PaymentHandler and the QuilletPay carrier object against a scripted store and a scripted
 * game server, and checks the events, verifications, grants and leftover receipts. A purchase asks
 * the executor for an order, goes to the store carrier, comes back as native messages that Pump
 * delivers, and is then verified through the executor and consumed. The server object lives as
 * long as the test while Start makes the carrier, executor and handler anew over the same store
 * ledger and journal paths, which is how a crash and the next run are played.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/platform/StoreCarrier.h"
#include "platform/pay/PaymentHandler.h"
#include "platform/pay/QuilletPay.h"

namespace fs = std::filesystem;
using namespace Vantor::Pay;
using engine::StoreCarrier;

namespace {

// The game server's side: one grant per transaction id.
struct Server {
    // Silent neither grants nor answers; GrantedAnswerLost grants first and then stays quiet. To
    // the client both look the same, but only the second leaves a grant behind.
    enum class Verify { Accept, Refuse, Silent, GrantedAnswerLost };
    // One entry is used up per verification, front first; once it is empty each further
    // verification is accepted.
    std::deque<Verify> script;
    int32_t refuseCode = 5;
    // Transaction ids already paid out. Together with `grants` it shows whether a repeated
    // verification would have paid twice.
    std::set<std::string> granted;
    int grants = 0;
    std::deque<int32_t> orderScript;  // codes other than 1 refuse the order
    int nextOrder = 1;
};

// Stands in for the game side of the payment kit: it answers orders and verifications from the
// server's scripts, within the call itself, and records what the handler asked for. A new one is
// made on each Start, so its lists and counters cover a single run.
class Executor : public IPaymentExecutor {
public:
    explicit Executor(Server& s) : server(s) {}
    // A reference, so that grants and scripts carry over from one executor to the next.
    Server& server;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<PaymentParams> verifies;
    std::vector<std::pair<std::string, int32_t>> payFails;
    int begins = 0, ends = 0;

    void CreateOrder(const PaymentArgs&, std::function<void(const std::string&)> ok, std::function<void(int32_t)> fail) override {
        int32_t code = server.orderScript.empty() ? 1 : server.orderScript.front();
        // The code is taken out before a callback runs, so an order made from inside the callback
        // would get the next entry.
        if (!server.orderScript.empty()) server.orderScript.pop_front();
        if (code == 1)
            ok("order-" + std::to_string(server.nextOrder++));
        else
            fail(code);
    }
    void MakePurchase(const std::string&, const std::string&) override {}
    void VerifyPurchase(const PaymentParams& p, std::function<void()> ok, std::function<void(int32_t)> fail) override {
        // Recorded before the script is read, so verifications that get no answer are counted too.
        verifies.push_back(p);
        auto how = server.script.empty() ? Server::Verify::Accept : server.script.front();
        if (!server.script.empty()) server.script.pop_front();
        if (how == Server::Verify::Silent) return;
        if (how == Server::Verify::Refuse) return fail(server.refuseCode);
        // `insert` reports false for an id already in the set, so a second verification of the
        // same transaction is accepted but leaves `grants` as it was.
        if (server.granted.insert(p.TransactionId).second) ++server.grants;  // a repeat grants nothing
        if (how == Server::Verify::GrantedAnswerLost) return;
        ok();
    }
    void RequestPayFail(const std::string& id, int32_t code) override { payFails.emplace_back(id, code); }
    void OnHandleBegin() override { ++begins; }
    void OnHandleEnd() override { ++ends; }
    void FireLog(const std::string& evt, const std::string& log) override { events.emplace_back(evt, log); }
    std::string GetSkuByPlatform(const std::string& sku) override { return sku; }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
};

// Gives each test its own folder, named by process id and test name, and clears the process-wide
// state of the payment classes before and after, since that state would otherwise pass from one
// test to the next.
class PaymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pay_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The folder is changed first and the key reset after it, so that a key held from an
        // earlier folder is not used with this one.
        engine::SecretsFolder::SetFolder((dir / "secrets").string());
        engine::ProtectedStore::ResetKey();
        engine::JavaClassRegistry::Clear();
        engine::NativeMessages::Clear();
        PaymentHandler::SetJournalPath((dir / "data" / "receipts").string());
        Start();
    }
    void TearDown() override {
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        StoreCarrier::Uninstall();
        engine::NativeMessages::Clear();
        engine::SecretsFolder::SetFolder("");
        engine::ProtectedStore::ResetKey();
        fs::remove_all(dir);
    }
    // A (re)start of the app: carrier object, executor and handler made anew.
    void Start() {
        // The old handler and carrier object go before new ones are made. The ledger and journal
        // paths stay the same, so purchases left open by the previous run are found again.
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        StoreCarrier::Install((dir / "store-ledger").string());
        executor = std::make_shared<Executor>(server);
        PaymentHandler::Setup(executor);
        // Setup may already bring up unfinished purchases; pumping here means that a test sees
        // their outcome as soon as Start returns.
        Pump();
    }
    void Pump() {
        // Repeats until a round delivers nothing, because handling one message can queue another,
        // such as an order leading to a store answer.
        while (engine::NativeMessages::Dispatch() > 0) {
        }
    }
    void Buy(const std::string& sku, int32_t goodsId) {
        PaymentHandler::GotoPayment({sku, goodsId});
        Pump();
    }

    fs::path dir;
    Server server;
    std::shared_ptr<Executor> executor;
};

TEST_F(PaymentTest, APurchaseIsVerifiedGrantedAndConsumed) {
    Buy("gems_100", 10);
    using P = std::pair<std::string, std::string>;
    // The whole list is compared, so a missing, extra or reordered event fails. Each text starts
    // with the product and the goods id, here gems_100 and 10.
    EXPECT_EQ(executor->events, (std::vector<P>{{"purchase_create_order", "gems_100@10"},
                                                {"purchase_order_success", "gems_100@10"},
                                                {"purchase_success", "gems_100@10"},
                                                {"purchase_ok", "gems_100@10@0"}}));
    EXPECT_EQ(server.grants, 1);
    // An empty ledger means that the store no longer holds the purchase, and an empty journal that
    // no receipt is left to verify in a later run.
    EXPECT_TRUE(StoreCarrier::Ledger().empty());
    EXPECT_TRUE(PaymentHandler::JournaledReceipts().empty());
    EXPECT_FALSE(PaymentHandler::paymentArgs);
    EXPECT_EQ(executor->begins, 2);
    EXPECT_EQ(executor->ends, 1);
    ASSERT_EQ(executor->verifies.size(), 1u);
    EXPECT_EQ(executor->verifies[0].GoodsId, 10);
    EXPECT_EQ(engine::JavaClassRegistry::CallsOf(StoreCarrier::kClassName, "makePurchase").size(), 1u);
}

TEST_F(PaymentTest, ARefusedOrderEndsThePurchase) {
    server.orderScript = {7};
    Buy("gems_100", 10);
    EXPECT_EQ(executor->Names(), (std::vector<std::string>{"purchase_create_order", "purchase_order_failed", "purchase_cancel"}));
    // The server's code ends up in the reason: 7 becomes order_fail_7.
    EXPECT_EQ(executor->events.back().second, "gems_100@10@order_fail_7");
    EXPECT_FALSE(PaymentHandler::paymentArgs);
    EXPECT_EQ(executor->ends, 1);
}

TEST_F(PaymentTest, PremiumAccountSubscribesAndStoreCancelsAndFailuresAreReported) {
    Buy("vip_premium_account_month", 3);
    // This product goes through startSubscription rather than makePurchase, which the plain gems
    // products use.
    EXPECT_EQ(engine::JavaClassRegistry::CallsOf(StoreCarrier::kClassName, "startSubscription").size(), 1u);

    StoreCarrier::ScriptNext(StoreCarrier::Outcome::Cancel, 1);
    Buy("gems_5", 5);
    ASSERT_EQ(executor->payFails.size(), 1u);
    // A cancel is logged with a fixed word as its reason, whereas the failure below is logged with
    // the store's code, 6.
    EXPECT_EQ(executor->events.back(), (std::pair<std::string, std::string>{"purchase_cancel", "gems_5@5@CancelPayment"}));

    StoreCarrier::ScriptNext(StoreCarrier::Outcome::Fail, 6);
    Buy("gems_5", 5);
    EXPECT_EQ(executor->payFails.back().second, 6);
    EXPECT_EQ(executor->events.back().second, "gems_5@5@6");

    // A cancel with no order held sends no failure and, with no purchase, logs nothing.
    const size_t fails = executor->payFails.size(), events = executor->events.size();
    QuilletPay::Instance().CancelPayment("x");
    EXPECT_EQ(executor->payFails.size(), fails);
    EXPECT_EQ(executor->events.size(), events);
}

TEST_F(PaymentTest, CarrierMessagesSplitOnAt) {
    auto& carrier = QuilletPay::Instance();
    std::vector<std::string> seen;
    int id = carrier.PurchaseSuccessAction.Add([&](auto& a, auto& b, auto& c) { seen = {a, b, c}; });
    // Messages are sku, token and transaction id joined by "@". Fewer than three values raise no
    // event.
    carrier.VerifyPurchase("sku@token");  // two values: ignored
    EXPECT_TRUE(seen.empty());
    carrier.VerifyPurchase("");
    EXPECT_TRUE(seen.empty());
    // Four values: the empty token is kept as an empty string, so the transaction id stays in
    // third place, and the fourth value is dropped.
    carrier.VerifyPurchase("sku@@txn@extra");
    EXPECT_EQ(seen, (std::vector<std::string>{"sku", "", "txn"}));
    carrier.PurchaseSuccessAction.Remove(id);
    EXPECT_EQ(QuilletPay::Split("a@@b"), (std::vector<std::string>{"a", "", "b"}));

    std::vector<int32_t> codes;
    carrier.PurchaseFailureAction.Add([&](int32_t c) { codes.push_back(c); });
    carrier.PaymentFailure("12");
    carrier.PaymentFailure("x1");
    carrier.PaymentFailure("");
    // Text that is not a number, or no text, is still reported as a failure, with code 0.
    EXPECT_EQ(codes, (std::vector<int32_t>{12, 0, 0}));
}

TEST_F(PaymentTest, DisplayPrices) {
    std::vector<std::string> got;
    auto keep = [&](const std::string& p) { got.push_back(p); };
    PaymentHandler::GetDisplayPrice("", keep);
    EXPECT_EQ(got, std::vector<std::string>{"$ -"});
    // An empty product id is answered with the placeholder at once, without asking the store.
    EXPECT_TRUE(engine::JavaClassRegistry::CallsOf(StoreCarrier::kClassName, "getSkuPrice").empty());
    EXPECT_EQ(PaymentHandler::GetDefaultDisplayPrice("any"), "$ -");

    StoreCarrier::SetPrice("gems_1", "$0.99");
    PaymentHandler::GetDisplayPrice("gems_1", keep);
    EXPECT_EQ(got.back(), "$0.99");

    // No price is set for these two, so their listeners stay waiting until a refresh names their
    // product.
    PaymentHandler::GetDisplayPrice("gems_2", keep);
    PaymentHandler::GetDisplayPrice("gems_3", keep);
    EXPECT_EQ(PaymentHandler::WaitingPriceListeners(), 2u);
    // Nobody waits for gems_9, so nothing is called and `got` keeps its two entries.
    QuilletPay::Instance().RefreshPriceText("gems_9@$5");
    EXPECT_EQ(got.size(), 2u);
    // An empty price still ends the wait, with the placeholder handed to the listener.
    QuilletPay::Instance().RefreshPriceText("gems_2@");
    EXPECT_EQ(got.back(), "$ -");
    QuilletPay::Instance().RefreshPriceText("gems_3@$1.99");
    EXPECT_EQ(got.back(), "$1.99");
    EXPECT_EQ(PaymentHandler::WaitingPriceListeners(), 0u);
}

TEST_F(PaymentTest, UnmatchedStoreSuccessIsVerifiedAndLeavesThePurchaseInProgressAlone) {
    StoreCarrier::ScriptNext(StoreCarrier::Outcome::NoAnswer);
    Buy("gems_100", 10);
    ASSERT_TRUE(PaymentHandler::paymentArgs);
    // A success for another product (a purchase replaced earlier) is still paid out.
    QuilletPay::Instance().VerifyPurchase("gems_50@tok-x@GPA.x");
    ASSERT_EQ(executor->verifies.size(), 1u);
    EXPECT_EQ(executor->verifies[0].PayType, PayType::Normal);
    // The product does not match the purchase in progress, so its goods id 10 is not borrowed and
    // 0 is sent.
    EXPECT_EQ(executor->verifies[0].GoodsId, 0);
    EXPECT_EQ(server.grants, 1);
    EXPECT_TRUE(PaymentHandler::paymentArgs);  // still waiting for its own store answer
    EXPECT_EQ(PaymentHandler::paymentArgs->Sku, "gems_100");
}

TEST_F(PaymentTest, RefusedReceiptsStayForTheNextRun) {
    // A refused Normal: the store keeps it, the debug line says false.
    QuilletPayLog::IsDebugLog = true;
    server.script = {Server::Verify::Refuse};
    engine::LogCapture capture;
    Buy("gems_100", 10);
    QuilletPayLog::IsDebugLog = false;
    EXPECT_EQ(executor->events.back(), (std::pair<std::string, std::string>{"purchase_failed", "gems_100@10@0@5"}));
    EXPECT_TRUE(capture.Contains("isConsumePurchase:False"));
    // Debug logging was on during the purchase, so this looks through each captured line for text
    // containing "ptok-".
    for (auto& e : capture.Entries()) EXPECT_EQ(e.text.find("ptok-"), std::string::npos) << e.text;
    ASSERT_EQ(StoreCarrier::Ledger().size(), 1u);
    EXPECT_EQ(PaymentHandler::JournaledReceipts().size(), 1u);

    // The next run: re-verified (journal and store, once by transaction id), refused again: kept.
    server.script = {Server::Verify::Refuse};
    Start();
    ASSERT_EQ(executor->verifies.size(), 1u);
    // The goods id 10 is still known in the new run, although paymentArgs and the old executor are
    // gone.
    EXPECT_EQ(executor->events.back().second, "gems_100@10@0@5");
    EXPECT_EQ(StoreCarrier::Ledger().size(), 1u);
    EXPECT_TRUE(engine::JavaClassRegistry::CallsOf(StoreCarrier::kClassName, "consumePurchase").empty());

    // And the run after: accepted, consumed, journal empty.
    Start();
    // The script is empty by now, so the default accept applies; the two refusals before it
    // granted nothing.
    EXPECT_EQ(server.grants, 1);
    EXPECT_TRUE(StoreCarrier::Ledger().empty());
    EXPECT_TRUE(PaymentHandler::JournaledReceipts().empty());
}

TEST_F(PaymentTest, RepeatsRunOneVerificationPerTransaction) {
    // With no answer the first verification stays open, which is the state in which the repeats
    // below must be recognised.
    server.script = {Server::Verify::Silent};
    Buy("gems_100", 10);
    const std::string txn = StoreCarrier::Ledger().at(0).transactionId;
    StoreCarrier::Redeliver(txn);
    // The same transaction arrives by the other message name, the one for unconsumed purchases,
    // and then once more by an explicit re-verification.
    StoreCarrier::Redeliver(txn, "VerifyUnconsumedPurchase");
    PaymentHandler::ReverifyUnconsumedPurchase();
    Pump();
    EXPECT_EQ(executor->verifies.size(), 1u);
}

TEST_F(PaymentTest, CrashesAnywhereEndWithOneGrantConsumedAndAnEmptyJournal) {
    struct Case {
        const char* name;
        Server::Verify first;
    } cases[] = {
        {"after the store success (verify never left)", Server::Verify::Silent},
        {"after the verify left, answer lost (granted)", Server::Verify::GrantedAnswerLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning into the existing object keeps the executor's reference valid while the
        // scripts, granted ids and counts start from nothing.
        server = Server{};
        server.script = {c.first};
        Buy("gems_100", 10);
        ASSERT_EQ(StoreCarrier::Ledger().size(), 1u);
        EXPECT_EQ(PaymentHandler::JournaledReceipts().size(), 1u);
        Start();  // the crash and the next run
        // One in both cases, by different ways: after Silent the new run makes the grant, after
        // GrantedAnswerLost the first run made it and the repeat adds none.
        EXPECT_EQ(server.grants, 1);
        EXPECT_TRUE(StoreCarrier::Ledger().empty());
        EXPECT_TRUE(PaymentHandler::JournaledReceipts().empty());
    }
}

TEST_F(PaymentTest, WaitingPriceListenersGoWithTheirOwner) {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    auto* label = engine::GameObject::Create("price label");
    int called = 0;
    // The last argument ties the listener to the label; the second listener has no owner and
    // survives the label's destruction.
    PaymentHandler::GetDisplayPrice("gems_7", [&](const std::string&) { ++called; }, label);
    PaymentHandler::GetDisplayPrice("gems_7", [&](const std::string&) { ++called; });
    EXPECT_EQ(PaymentHandler::WaitingPriceListeners(), 2u);
    engine::DestroyImmediate(label);
    EXPECT_EQ(PaymentHandler::WaitingPriceListeners(), 1u);
    QuilletPay::Instance().RefreshPriceText("gems_7@$2");
    EXPECT_EQ(called, 1);
}

TEST_F(PaymentTest, NoExecutorStopsAtOnce) {
    // Drops the executor that SetUp installed, so the purchase has nobody to ask for an order.
    PaymentHandler::Reset();
    engine::LogCapture capture;
    PaymentHandler::GotoPayment({"gems", 1});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Payment]: executor is null"));
}

// The carrier object made by a price query before the store's carrier loads: a purchase after the
// store loads reaches it; with no store at all the purchase fails at once instead of waiting.
TEST_F(PaymentTest, APriceQueryBeforeTheStoreLoadsNeitherLosesNorHangsAPurchase) {
    for (bool storeLoads : {true, false}) {
        SCOPED_TRACE(storeLoads);
        PaymentHandler::Reset();
        QuilletPay::Destroy();
        // With the store gone and the class registry cleared, the price query below creates the
        // carrier object while no store class is registered.
        StoreCarrier::Uninstall();
        engine::JavaClassRegistry::Clear();
        PaymentHandler::GetDisplayPrice("gems_100", [](const std::string&) {});
        ASSERT_TRUE(QuilletPay::Exists());
        if (storeLoads) StoreCarrier::Install((dir / "store-ledger").string());
        executor = std::make_shared<Executor>(server);
        PaymentHandler::Setup(executor);
        // The server is shared by both passes, so the grant is measured as a difference from this
        // count.
        const int grants = server.grants;
        Buy("gems_100", 10);
        EXPECT_FALSE(PaymentHandler::paymentArgs);
        // Holds with and without a store: the purchase is ended once, so the caller is not left
        // waiting.
        EXPECT_EQ(executor->ends, 1);
        EXPECT_EQ(server.grants - grants, storeLoads ? 1 : 0);
        EXPECT_EQ(executor->Names().back(), storeLoads ? "purchase_ok" : "purchase_cancel");
    }
}

}  // namespace
