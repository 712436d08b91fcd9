// A player's client killed for real (SIGKILL) after its requests left and the servers applied
// them, before any answer came, then started again on the same data folder: the client is a
// child process (tests/programs/shop_client), the servers live here and outlast it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox/game/GameServer.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/shop/ShopService.h"
#include "sandbox/ws/WsServer.h"
#include "tests/programs/LineChild.h"

namespace {

namespace fs = std::filesystem;
using sandbox::game::ShopScenario;

constexpr int32_t kUser = 9;

class ShopKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("shop_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        server_.AcceptToken("tok-9", kUser);
        shop_.Attach(server_, kUser);
        shop_.Hold(ShopScenario::kCoin, 250);
        shop_.Hold(ShopScenario::kGem, 100);
        payments_ = std::make_unique<sandbox::ShopService>(ws_, (dir_ / "ledger").string());
        payments_->SetGrantHook([this](const std::string& sku) {
            for (auto& m : shop_.PurchaseVerified(shop_.GoodsOfSku(sku))) server_.PushSequenced(kUser, m);
        });
    }
    void TearDown() override {
        Kill();
        server_.SetEventHandler(nullptr);
        fs::remove_all(dir_);
    }

    // Starts the client, logs it in and lets the shop's login pushes and the bag reach it.
    void Start() {
        ASSERT_TRUE(child_.Start({SHOP_CLIENT_PROGRAM, server_.WsUrl(), ws_.Url("/ws"), "tok-9", std::to_string(kUser),
                                  dir_.string()}));
        ASSERT_EQ(Ask("login"), "ok");
        for (const auto& m : shop_.LoginPushes()) server_.PushSequenced(kUser, m);
        server_.PushSequenced(kUser, shop_.BagSync());
        ASSERT_EQ(Ask("wait game.draw.info 1"), "ok");
        ASSERT_EQ(Ask("wait game.item.change 1"), "ok");
    }
    void Kill() {
        if (const auto status = child_.Kill()) killedBySignal_ = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    }
    std::string Ask(const std::string& command) { return child_.Ask(command, std::chrono::seconds(30)); }
    // The client's frames until `done` (10 s of real time at most).
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (Ask("pump 0.1") != "ok") return false;
        }
        return true;
    }
    // "state" as numbers: "bag.<key>", "buyleft", "presented", "animals", "verified", "queue",
    // "drawn", "drawnids".
    std::map<std::string, int64_t> State() {
        std::istringstream in(Ask("state"));
        std::map<std::string, int64_t> out;
        std::string word;
        in >> word;
        while (in >> word) {
            if (size_t eq = word.find('='); eq != std::string::npos) {
                out["bag." + word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
            } else {
                int64_t v = 0;
                in >> v;
                out[word] = v;
            }
        }
        return out;
    }
    int Sent(const std::string& event, size_t from = 0) const {
        int n = 0;
        auto requests = server_.EventRequests();
        for (size_t i = from; i < requests.size(); ++i) n += requests[i].sendmsgreq().event() == event;
        return n;
    }

    fs::path dir_;
    sandbox::GameServer server_;
    ShopScenario shop_;
    sandbox::WsServer ws_;
    std::unique_ptr<sandbox::ShopService> payments_;
    LineChild child_;
    bool killedBySignal_ = false;
};

TEST_F(ShopKillTest, AClientKilledAfterAPurchaseADrawAndAStoreSuccessRestartsOnTheServersState) {
    Start();
    ASSERT_EQ(State()["bag.101"], 250);

    // The game server acts on what arrives; the purchase's acknowledgement comes, none of the
    // pushes with its result; the draw is not even acknowledged.
    sandbox::GameServer::Faults silent;
    silent.pushDelayMs = 600000;
    server_.SetFaults(silent);
    EXPECT_EQ(Ask("buy " + std::to_string(ShopScenario::kCoinGoods)), "queued 1");
    ASSERT_TRUE(PumpUntil([&] { return server_.Acted().size() == 1 && State()["queue"] == 0; }));
    silent.answerAcks = false;
    server_.SetFaults(silent);
    EXPECT_EQ(Ask("draw " + std::to_string(ShopScenario::kMultiDraw)), "queued 1");
    ASSERT_TRUE(PumpUntil([&] { return server_.Acted().size() == 2; }));
    // The store takes the money; the payment service grants on verification, its answer lost.
    payments_->ScriptNext("shop.order.verify", {.actSilently = true});
    ASSERT_EQ(Ask("pay " + std::to_string(ShopScenario::kMoneyGoods)), "ok");
    ASSERT_TRUE(PumpUntil([&] { return payments_->Grants() == 1; }));
    const auto before = State();
    EXPECT_EQ(before.at("queue"), 1);  // the draw
    EXPECT_EQ(before.at("presented"), 0);
    EXPECT_EQ(before.at("drawn"), 0);
    EXPECT_EQ(before.at("verified"), 0);
    Kill();
    ASSERT_TRUE(killedBySignal_);
    EXPECT_EQ(shop_.Count(ShopScenario::kCoin), 150);
    EXPECT_EQ(shop_.Animals().size(), 10u);

    server_.SetFaults({});
    const size_t sentBefore = server_.EventRequests().size();
    Start();
    EXPECT_EQ(Ask("pump 1"), "ok");
    const auto after = State();
    EXPECT_EQ(Sent("shop.buy.goods", sentBefore), 0);  // nothing re-sent
    EXPECT_EQ(Sent("claw.random.reward", sentBefore), 0);
    EXPECT_EQ(after.at("queue"), 0);
    for (int32_t key : {ShopScenario::kCoin, ShopScenario::kGem, ShopScenario::kDrawTicket, 501})
        EXPECT_EQ(after.at("bag." + std::to_string(key)), shop_.Count(key)) << key;
    EXPECT_EQ(after.at("buyleft"), shop_.BuyLeft(ShopScenario::kCoinGoods));
    EXPECT_EQ(after.at("buyleft"), 2);
    // The store's purchase granted once: the payment service and the shop each once.
    EXPECT_EQ(payments_->Grants(), 1);
    EXPECT_EQ(shop_.Grants(), 1);
    EXPECT_EQ(shop_.Animals().size(), 10u);
    EXPECT_EQ(server_.Acted().size(), 2u);
    // What the killed client never saw arrives once: the two purchases' gains, the store
    // purchase's confirmation, the draw's animals as the server drew them.
    EXPECT_EQ(after.at("presented"), 2);
    EXPECT_EQ(after.at("verified"), 1);
    int64_t ids = 0;
    for (const auto& a : shop_.Animals()) ids += a.id();
    EXPECT_EQ(after.at("drawn"), 10);
    EXPECT_EQ(after.at("drawnids"), ids);
    EXPECT_EQ(Ask("quit"), "bye");
}

}  // namespace
