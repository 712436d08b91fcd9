// The pass's pay dialog: the goods of the pass, the time left, and the confirmation handing the
// goods to the payment service.
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/battlepass/ui/BattlePassPayDialog.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/activities/ActivityFixture.h"
#include "tests/ui/TapButton.h"

namespace activity_test {
namespace {

using sandbox::game::ActivityScenario;
using namespace Vantor::Pay;

// Stands in for the payment executor and keeps the order arguments it is handed, so a test can
// read back what the dialog asked to pay for. The other overrides do nothing or return a fixed
// answer.
class RecordingExecutor : public IPaymentExecutor {
public:
    std::vector<PaymentArgs> orders;
    // Neither callback is run, so an order stays unanswered; a test that sees the dialog close
    // knows it closed without waiting for a result.
    void CreateOrder(const PaymentArgs& args, std::function<void(const std::string&)>, std::function<void(int32_t)>) override {
        orders.push_back(args);
    }
    void MakePurchase(const std::string&, const std::string&) override {}
    void VerifyPurchase(const PaymentParams&, std::function<void()>, std::function<void(int32_t)>) override {}
    void RequestPayFail(const std::string&, int32_t) override {}
    void OnHandleBegin() override {}
    void OnHandleEnd() override {}
    void FireLog(const std::string&, const std::string&) override {}
    // Returns the sku unchanged, so the sku of a recorded order can be compared directly with that
    // of the goods.
    std::string GetSkuByPlatform(const std::string& sku) override { return sku; }
};

// Sets up one synced pass, "bp7", and a recording executor. Tests put goods in the shop data
// first, if they need them, and then call Dialog().
class BpPayTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The clock is saved before the Player is built on a manual one, so that TearDown can put
        // the same clock back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // Template type 7 for "bp7" matches the _7 suffix of the dialog that Dialog() loads.
        ActivityConfigHandler::SetTables(protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>(
                                             "common_activity_config", R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp7"}}]})"),
                                         std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
        ActivityMgr::HandleActivityCenterDataSync(server.SyncPush());
        executor = std::make_shared<RecordingExecutor>();
        PaymentHandler::Setup(executor);
        engine::GameObject::Create("CountDown")->AddComponent<CountDownCenter>();
    }
    void TearDown() override {
        PaymentHandler::Reset();
        // The goods dictionary is reached through a static accessor and would outlive the test.
        // Left filled, it would give goods to the test that expects none.
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    // Loads, instantiates and shows the dialog for the scenario's pass. Returns null if the
    // template can't be loaded or lacks the component, so callers assert on the result before
    // using it.
    BattlePassPayDialog* Dialog() {
        // The packaged dialog of the pass's activity type.
        ActivityDialogTemplates::Install();
        if (!ActivityDialogTemplates::LoadPackaged("Dialog/BattlePassPayDialog_7")) return nullptr;
        auto* root = engine::Instantiate("Dialog/BattlePassPayDialog_7");
        auto* d = root ? root->GetComponent<BattlePassPayDialog>() : nullptr;
        if (!d) return nullptr;
        auto context = std::make_shared<BattlePassPayContext>();
        context->ActId = ActivityScenario::kPassId;
        d->ShowWithContext(context);
        return d;
    }

    ActivityScenario server;
    std::shared_ptr<RecordingExecutor> executor;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(BpPayTest, ConfirmPaysThePassGoodsAndCloses) {
    auto goods = std::make_shared<Core::Model::ShopGoods::GoodsViewModel>();
    goods->GoodsId = ActivityScenario::kPassGoodsId;
    goods->Sku = "pass_sku";
    // Set before Dialog(), because the test expects the dialog to hold its goods as soon as it has
    // been shown.
    ShopGoodsSync::GetData().ViewModelDict.Set(goods->GoodsId, goods);
    int closed = 0;
    auto* d = Dialog();
    ASSERT_NE(d, nullptr);
    d->dialogContext->onCloseAction = [&] { ++closed; };
    // Compares pointers: the dialog must hold the very object from the dictionary, not an equal
    // copy.
    EXPECT_EQ(d->goods, goods);
    player_->Tick(0.1f);
    EXPECT_EQ(d->timeDown->text, "--");  // the fixture's pass has no end time left
    ASSERT_TRUE(TapButton(d->GetGameObject(), "Buy"));
    // An assert rather than an expect, since the next lines index the first order.
    ASSERT_EQ(executor->orders.size(), 1u);
    EXPECT_EQ(executor->orders[0].GoodsId, ActivityScenario::kPassGoodsId);
    EXPECT_EQ(executor->orders[0].Sku, "pass_sku");
    EXPECT_EQ(closed, 1);
}

// With no goods in the dictionary the dialog holds null. The tap must then create no order, yet
// still run the close action once.
TEST_F(BpPayTest, WithoutTheGoodsConfirmOnlyCloses) {
    int closed = 0;
    auto* d = Dialog();
    ASSERT_NE(d, nullptr);
    d->dialogContext->onCloseAction = [&] { ++closed; };
    EXPECT_EQ(d->goods, nullptr);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "Buy"));
    EXPECT_TRUE(executor->orders.empty());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace activity_test
