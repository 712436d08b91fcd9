// The shop's rules against the sandbox server's shop: purchases, refusals, conversions and draws,
// each acted on once by the server, whose pushes alone move the player's bag.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "proto/game/request.pb.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/homeland/QuickFillUp.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/PushRouter.h"
#include "model/DrawArena.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;

// Runs the client's shop, quick fill-up and draw code against a simulated server that lives in the
// same process. A test gives both sides their holdings, triggers a client action that queues
// requests in RequestSender, then drains that queue through the server and routes the returned
// messages back into the client. Along the way the fixture records the requests sent, the refusal
// codes and the last animals received, so a test can check the traffic as well as the balances.
// Client state is expected to change only once the answers are delivered, so balance checks belong
// after Serve.
class ShopScenarioTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        // The entry goes in under the scenario's own rule id and is typed Rare, which is the type
        // the draw test later asks GetFirstDraw for.
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = int32_t(DrawType::Rare);
        config->drawShowCfg.Set(ShopScenario::kDrawShowRule, rule);
        ClawMachine::SetDrawConfig(config);
        Deliver(server.LoginPushes());
    }
    void TearDown() override {
        // The configuration is set through a static call and would outlive this fixture, so it is
        // dropped before the base fixture tears down.
        ClawMachine::SetDrawConfig(nullptr);
        ShopTest::TearDown();
    }
    // Handles messages strictly in the given order, recording each before the client's router sees
    // it. The assertion inside returns from this helper only: after a parse failure the rest of
    // the batch is not dispatched, while the calling test runs on with the failure recorded.
    void Deliver(const std::vector<ws_proto::GeneralMsgData>& messages) {
        for (const auto& m : messages) {
            // Code 1 is success, so any other value, 0 included, is recorded as a refusal.
            if (m.errcode() != 1) refusals.push_back(m.errcode());
            if (m.event() == "game.claw.random.rare.animal.reward") {
                response::AnimalInfoResp resp;
                ASSERT_TRUE(resp.ParseFromString(m.data()));
                // Replaces the earlier list instead of adding to it. A draw that brings no such
                // message leaves the old animals here, so a test that expects none has to clear
                // reply first.
                reply.assign(resp.animalinfo().begin(), resp.animalinfo().end());
            }
            // Refusals are dispatched too, so the client reacts to them as it does to any other
            // push.
            router.Dispatch(m);
        }
    }
    // Holding sets an amount and does not add to it: the refusal cases call this with 250 on every
    // round and still expect 250 at the end.
    void Both(int32_t key, int64_t count) {
        Hold(key, count);
        server.Hold(key, count);
    }
    // Hands every waiting request to the server (as the connection would, acknowledged), and
    // its pushes back to the client.
    void Serve() {
        auto& sender = RequestSender::Instance();
        // Loops on the live queue length, so requests that the delivered pushes cause are served
        // in the same call. It ends only because OnResponse takes the answered request off the
        // queue.
        while (sender.QueueLength() > 0) {
            // Taken as a copy, because the request is still needed for sent and for the
            // acknowledgement after the pushes have run client code.
            ws_proto::Req req = sender.queue().front();
            Deliver(server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()));
            sent.push_back(req);
            ws_proto::Resp ack;
            // The acknowledgement carries the request's own operation, which ties it to the entry
            // waiting at the front.
            ack.set_operation(req.operation());
            sender.OnResponse(ack);
        }
    }
    // Looks the goods up afresh on each call, so a check made after a push reads what the
    // dictionary holds then and not a view model kept from before.
    std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> G(int32_t id) {
        return ShopGoodsSync::GetData().ViewModelDict.At(id);
    }
    // Compares only the keys passed in; a difference in any other item goes unnoticed, so a test
    // lists each key its action may move.
    bool BagIsTheServers(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys)
            if (ItemStorageAccess::GetCount(key) != server.Count(key)) return false;
        return true;
    }

    // Built anew for each test with its default seed. The draw test relies on a scenario seeded
    // with 7 drawing the same animals.
    ShopScenario server;
    PushRouter router;
    std::vector<int32_t> refusals;
    // Grows over the whole test, in the order served, until a test clears it.
    std::vector<ws_proto::Req> sent;
    std::vector<response::AnimalInfo> reply;
};

TEST_F(ShopScenarioTest, ACoinPurchaseIsOneRequestAndTheServersGrant) {
    Both(ShopScenario::kCoin, 250);
    ShopHelper::OnGoodsClick(G(ShopScenario::kCoinGoods), "");
    auto* confirm = Top<ShopConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirmClick();
    // Both clicks come before Serve, so a second request would still be waiting in the queue and
    // sent would hold two entries.
    confirm->OnConfirmClick();
    Serve();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(G(ShopScenario::kCoinGoods)->BuyLeft, 2);
    // One purchase costs 100 coins: 250 - 100 = 150. The purchases left go from 3 to 2, and the
    // grant is three of item 501.
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kCoin), 150);
    EXPECT_EQ(ItemStorageAccess::GetCount(501), 3);
    ASSERT_EQ(presented.size(), 1u);
    // The same operation again (a re-send) is not acted on twice.
    Deliver(server.Handle(sent[0].operation(), "shop.buy.goods", sent[0].sendmsgreq().data()));
    // A second charge would have left 50 here, and a second grant would have made presented two
    // entries long.
    EXPECT_EQ(server.Count(ShopScenario::kCoin), 150);
    EXPECT_EQ(presented.size(), 1u);
    EXPECT_TRUE(refusals.empty());
}

TEST_F(ShopScenarioTest, TwoTapsOnTheConfirmButtonApartBuyOnce) {
    // Builds the dialog with a real Button child, so the clicks pass through the button's own
    // handling instead of calling OnConfirmClick directly.
    engine::Template::Register("Dialog/ShopConfirmDialog", [](engine::GameObject& r) {
        auto* d = r.AddComponent<ShopConfirmDialog>();
        auto* button = engine::GameObject::Create("Confirm", r.GetTransform())->AddComponent<engine::ui::Button>();
        // The listener holds a Ref and not the raw pointer, so a click that arrives after the
        // dialog is destroyed finds null and does nothing.
        engine::Ref<ShopConfirmDialog> self(d);
        button->onClick.Add([self] {
            if (auto* dialog = self.Get()) dialog->OnConfirmClick();
        });
    });
    Both(ShopScenario::kCoin, 250);
    int32_t left = G(ShopScenario::kCoinGoods)->BuyLeft;
    // The two gaps put the late click at different moments after closing. Each round buys once, so
    // the coins go 250, 150, 50 and the purchases left 3, 2, 1.
    for (float gap : {0.1f, 0.5f}) {
        // Serve appends to sent, so without this the second round would count the first round's
        // request as well.
        sent.clear();
        ShopHelper::OnGoodsClick(G(ShopScenario::kCoinGoods), "");
        auto* confirm = Top<ShopConfirmDialog>();
        ASSERT_NE(confirm, nullptr);
        // Kept as a Ref because the tick below may destroy the dialog together with its button;
        // the Ref then tests false and the late click is skipped.
        engine::Ref<engine::ui::Button> button(confirm->GetTransform()->Find("Confirm")->GetGameObject()->GetComponent<engine::ui::Button>());
        button->Click();
        button->Click();              // the same frame: the dialog has acted
        player_->Tick(gap);
        if (button) button->Click();  // the closed dialog, if still there, buys nothing more
        Serve();
        EXPECT_EQ(sent.size(), 1u) << gap;
        // The decrement sits inside the macro and runs once per round, as the macro evaluates each
        // argument a single time.
        EXPECT_EQ(G(ShopScenario::kCoinGoods)->BuyLeft, --left) << gap;
        EXPECT_TRUE(BagIsTheServers({ShopScenario::kCoin, 501})) << gap;
    }
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kCoin), 50);
    EXPECT_TRUE(refusals.empty());
}

TEST_F(ShopScenarioTest, RefusedPurchasesMoveNothing) {
    struct Case {
        const char* name;
        // Runs after both sides are reset, so the change it makes on the server is still in force
        // when the request arrives.
        std::function<void()> arrange;
        int32_t goods;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"sold out meanwhile", [&] { server.SetBuyLeft(ShopScenario::kCoinGoods, 0); }, ShopScenario::kCoinGoods,
         ShopScenario::kErrSoldOut},
        {"short on the server", [&] { server.Hold(ShopScenario::kCoin, 50); }, ShopScenario::kCoinGoods, ShopScenario::kErrShort},
        {"unknown goods", [] {}, 4242, ShopScenario::kErrUnknownGoods},
    };
    for (const auto& c : cases) {
        // Both sides start level and then only the server is changed. In the second case the
        // client still believes it has 250 coins while the server has 50, less than the price of
        // 100, so the refusal has to come from the server.
        Both(ShopScenario::kCoin, 250);
        server.SetBuyLeft(ShopScenario::kCoinGoods, 3);
        c.arrange();
        refusals.clear();
        // A bare view model with just an id lets 4242 be requested although no such goods exist,
        // and sending directly skips the confirmation dialog.
        Core::Model::ShopGoods::GoodsViewModel goods;
        goods.GoodsId = c.goods;
        ShopHelper::SendBuyGoods(goods, 1);
        Serve();
        EXPECT_EQ(refusals, (std::vector<int32_t>{c.code})) << c.name;
        // Stays 250 even where the server holds 50: a refusal does not bring the server's balance
        // along.
        EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kCoin), 250) << c.name;
        EXPECT_EQ(ItemStorageAccess::GetCount(501), 0) << c.name;
        // presented is not cleared between the cases, so a gain shown by an earlier one would fail
        // here too.
        EXPECT_TRUE(presented.empty()) << c.name;
    }
}

// The purchase requests carry no operation: each is answered, under its own event, with the
// error code of its outcome; a receipt grants its goods once per transaction id.
TEST_F(ShopScenarioTest, PurchaseRequestsAreAnsweredWithTheirOutcome) {
    auto create = [](int32_t goods) {
        request::OrderCreateReq r;
        r.set_goodsid(goods);
        return r.SerializeAsString();
    };
    // Each case varies one of these three strings; an empty one stands for a field the client left
    // out.
    auto verify = [](const std::string& sku, const std::string& token, const std::string& txn) {
        request::OrderVerifyReq r;
        r.set_type(1);
        r.set_sku(sku);
        r.set_token(token);
        r.set_transactionid(txn);
        return r.SerializeAsString();
    };
    struct Case {
        const char* name;
        const char* event;
        std::string data;
        int32_t code;        // the answer's code; 0: no answer
        int64_t gems;        // the bag's gems after it
    };
    // The order matters, because one server serves all the cases and the gems add up: t1 brings
    // 100, its repeat and the four bad receipts leave 100, and t5 brings 200.
    const std::vector<Case> cases = {
        {"an order for money goods", ShopScenario::kOrderCreate, create(ShopScenario::kMoneyGoods), 1, 0},
        {"an order for coin goods", ShopScenario::kOrderCreate, create(ShopScenario::kCoinGoods), ShopScenario::kErrUnknownGoods, 0},
        {"an order for unknown goods", ShopScenario::kOrderCreate, create(4242), ShopScenario::kErrUnknownGoods, 0},
        {"a receipt", ShopScenario::kOrderVerify, verify("gems_100", "tok", "t1"), 1, 100},
        {"the same receipt again", ShopScenario::kOrderVerify, verify("gems_100", "tok", "t1"), 1, 100},
        {"a receipt without a token", ShopScenario::kOrderVerify, verify("gems_100", "", "t2"), ShopScenario::kErrReceipt, 100},
        {"a receipt without a transaction", ShopScenario::kOrderVerify, verify("gems_100", "tok", ""), ShopScenario::kErrReceipt, 100},
        {"a receipt of no sku", ShopScenario::kOrderVerify, verify("", "tok", "t3"), ShopScenario::kErrReceipt, 100},
        {"a receipt of another sku", ShopScenario::kOrderVerify, verify("gems_999", "tok", "t4"), ShopScenario::kErrReceipt, 100},
        {"a second receipt", ShopScenario::kOrderVerify, verify("gems_100", "tok", "t5"), 1, 200},
    };
    for (const auto& c : cases) {
        const auto out = server.Handle("", c.event, c.data);
        // Points into out, so it is valid only while this round's vector lives. If several
        // messages carried the event, the last would be taken.
        const ws_proto::GeneralMsgData* answer = nullptr;
        for (const auto& m : out)
            if (m.event() == c.event) answer = &m;
        ASSERT_NE(answer, nullptr) << c.name;
        EXPECT_EQ(answer->errcode(), c.code) << c.name;
        // Compares addresses, not contents: the answer must be the very last message, so that the
        // client has its gains before it hears of success.
        EXPECT_EQ(&out.back(), answer) << c.name;  // after the gains
        EXPECT_EQ(server.Count(ShopScenario::kGem), c.gems) << c.name;
        // An accepted order must be on the server's books under the id it returned, or a later
        // failure report could not name it.
        if (std::string(c.event) == ShopScenario::kOrderCreate && c.code == 1) {
            response::OrderCreateResp resp;
            ASSERT_TRUE(resp.ParseFromString(answer->data()));
            EXPECT_EQ(server.Orders().count(resp.orderid()), 1u) << c.name;
        }
    }
    // Opening an order uses up none of the three purchases. The two grants are t1 and t5; the
    // repeat of t1 is answered with success yet grants nothing.
    EXPECT_EQ(server.BuyLeft(ShopScenario::kMoneyGoods), 3);
    EXPECT_EQ(server.Grants(), 2);

    server.SetBuyLeft(ShopScenario::kMoneyGoods, 0);
    auto soldOut = server.Handle("", ShopScenario::kOrderCreate, create(ShopScenario::kMoneyGoods));
    ASSERT_EQ(soldOut.size(), 1u);
    EXPECT_EQ(soldOut[0].errcode(), ShopScenario::kErrSoldOut);

    request::OrderFailSyncReq fail;
    // One order is open at this point, the one from the first case. The refused creations opened
    // none and the receipts closed none, so begin() is that order.
    fail.set_orderid(server.Orders().begin()->first);
    fail.set_errno_(6);
    EXPECT_TRUE(server.Handle("", ShopScenario::kOrderFail, fail.SerializeAsString()).empty());  // not answered
    EXPECT_EQ(server.PayFails(), (std::vector<std::pair<std::string, int32_t>>{{fail.orderid(), 6}}));
    // The failure report closes the order it names; an order left behind by a refused creation
    // would show up here.
    EXPECT_TRUE(server.Orders().empty());
}

TEST_F(ShopScenarioTest, GemShortfallOffersMoreOffersAndAFillUpOfFive) {
    // The goods cost 100 coins, so 95 leave the player 5 short, the amount the fill-up below asks
    // for.
    Both(ShopScenario::kCoin, 95);
    ShopHelper::ConfirmPurchase(G(ShopScenario::kCoinGoods));
    EXPECT_EQ(Sounds().back(), "SFX_UI_Button_Fail");  // nothing configured for coins here
    EXPECT_TRUE(sent.empty());
    SetQuickPurchase(ShopScenario::kCoin, {ShopScenario::kGemGoods});
    engine::Localization::SetText("en", "label_purchase_more_resource", "{0} more {1}");
    QuickFillUp::FillUp(ShopScenario::kCoin, 5);
    auto* offer = Top<QuickPurCollectionDialog>();  // starts a quick purchase of 5
    ASSERT_NE(offer, nullptr);
    // Only the first seven characters are compared, which covers the number and leaves out the
    // resource's name.
    EXPECT_EQ(offer->dialogContext->SubTitle.substr(0, 7), "5 more ");
    SetQuickPurchase(ShopScenario::kGem, {ShopScenario::kMoneyGoods});
    QuickFillUp::FillUp(ShopScenario::kGem, 3601);
    auto* gems = Top<ShopConfirmDialog>();
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->ShowsRecommendMark());
    ASSERT_TRUE(gems->ShowsMoreLink());
    EXPECT_EQ(gems->BannerTab(), 0);  // the server recommends nothing for gems
    QuickFillUp::ItemSet lack;
    lack[ShopScenario::kCoin] = 50;
    ASSERT_TRUE(QuickFillUp::TryShowRecommendedGoods(lack));  // the server's offer for coins
    ASSERT_NE(Top<QuickFillUpDialog>(), nullptr);
    EXPECT_EQ(Top<QuickFillUpDialog>()->BannerTab(), 1);
    // The pointer was taken before the fill-up dialog opened on top, so this confirms the gem
    // offer and not the newer dialog.
    gems->OnConfirmClick();  // a money goods: never "shop.buy.goods"
    Serve();
    // The queue is served here for the first time in this test, so the empty list also shows that
    // none of the earlier steps queued a request.
    EXPECT_TRUE(sent.empty());
}

// Ten of item 401 at the server's rate of 3 cost 30 gems, and 100 - 30 = 70. The client has to end
// at that figure whatever its own table would have charged.
TEST_F(ShopScenarioTest, AConversionChargedOtherwiseLeavesTheServersBag) {
    Both(ShopScenario::kGem, 100);
    server.SetConvertRate(3);  // the client's table is not consulted by the server
    ShopHelper::SendMultiItemConvert({ItemKeys::MakeProtoItem(401, 10)});
    Serve();
    EXPECT_TRUE(BagIsTheServers({ShopScenario::kGem, 401}));
    EXPECT_EQ(ItemStorageAccess::GetCount(ShopScenario::kGem), 70);
    EXPECT_EQ(presented.size(), 1u);  // the gain; the cost only refreshes
}

TEST_F(ShopScenarioTest, DrawsPayTheFirstHeldCostAndTheAnimalsAreTheServers) {
    ASSERT_EQ(ClawMachine::GetFirstDraw(DrawType::Rare)->drawId, ShopScenario::kSingleDraw);
    // Seven gems do not cover a single draw, so the affordability check must fail before the
    // holdings are raised.
    Both(ShopScenario::kGem, 7);
    EXPECT_FALSE(ClawMachine::IsAffordable(ClawMachine::GetFirstDraw(DrawType::Rare)));
    Both(ShopScenario::kDrawTicket, 10);
    // Both currencies are now held, 10 tickets and 100 gems, so the draw has to choose between
    // them.
    Both(ShopScenario::kGem, 100);
    ClawMachine::RequestRandomReward(ShopScenario::kMultiDraw);
    Serve();
    ASSERT_EQ(reply.size(), 10u);
    for (size_t i = 0; i < reply.size(); ++i) EXPECT_EQ(reply[i].id(), server.Animals()[i].id());
    EXPECT_EQ(server.Count(ShopScenario::kGem), 0);  // the first cost held pays
    // A multi draw advances the counter by its ten animals and not by one request.
    EXPECT_EQ(server.CounterProgress(), 10);
    EXPECT_TRUE(BagIsTheServers({ShopScenario::kGem, ShopScenario::kDrawTicket}));

    ShopScenario other(99);  // another seed gives other animals: the server's seed decides
    other.Hold(ShopScenario::kGem, 100);
    other.Handle("x", "claw.random.reward", sent[0].sendmsgreq().data());
    // Seeded with 7 and given the same gems and the same request bytes, a separate scenario must
    // draw the same ten model ids as the fixture's server.
    ShopScenario same(7);
    same.Hold(ShopScenario::kGem, 100);
    same.Handle("x", "claw.random.reward", sent[0].sendmsgreq().data());
    ASSERT_EQ(same.Animals().size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(same.Animals()[i].modelid(), server.Animals()[i].modelid());

    server.ScriptNextDraw(true, false);
    // Without this the ten animals of the multi draw would still be in reply, since only a new
    // animal message overwrites them.
    reply.clear();
    ClawMachine::RequestRandomReward(ShopScenario::kSingleDraw);
    Serve();
    EXPECT_TRUE(reply.empty());
    // The scripted draw still counts on the server, 10 to 11, although no animals reach the
    // client.
    EXPECT_EQ(server.CounterProgress(), 11);
}

// The process dies after its requests left and the server applied them, before any answer came:
// the client starts again from nothing and learns the server's state at login.
TEST_F(ShopScenarioTest, AStartAfterAKillResendsNothingAndShowsTheServersState) {
    Both(ShopScenario::kCoin, 250);
    Both(ShopScenario::kGem, 100);
    ShopHelper::OnGoodsClick(G(ShopScenario::kCoinGoods), "");
    ASSERT_NE(Top<ShopConfirmDialog>(), nullptr);
    Top<ShopConfirmDialog>()->OnConfirmClick();
    ClawMachine::RequestRandomReward(ShopScenario::kMultiDraw);
    auto& sender = RequestSender::Instance();
    // One purchase and one draw are waiting. Serve is not called, so neither has been
    // acknowledged.
    ASSERT_EQ(sender.QueueLength(), 2u);
    // Reads the queue without calling OnResponse or Deliver: the server applies both requests,
    // while the client's queue and bag stay as they were.
    for (const auto& req : sender.queue())  // applied by the server; the answers are lost
        server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data());
    ASSERT_EQ(server.Count(ShopScenario::kCoin), 150);

    // Killed: nothing of the process survives; the shop keeps no journal of coin purchases.
    sender.Reset();
    GameData::Reset();
    // A fresh base empties the client's bag as well, so the balances checked below can come only
    // from the messages delivered after it.
    ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
    // Cleared before the login, so the check at the end counts only what the restarted client
    // presents.
    presented.clear();
    Deliver(server.LoginPushes());
    Deliver({server.BagSync()});
    // Lets half a second pass, so that a re-send or a gain put off to a later frame would show up
    // in the checks.
    player_->Tick(0.5f);
    EXPECT_EQ(sender.QueueLength(), 0u);  // nothing re-sent
    for (int32_t key : {ShopScenario::kCoin, ShopScenario::kGem, ShopScenario::kDrawTicket, 501})
        EXPECT_EQ(ItemStorageAccess::GetCount(key), server.Count(key)) << key;
    EXPECT_EQ(G(ShopScenario::kCoinGoods)->BuyLeft, server.BuyLeft(ShopScenario::kCoinGoods));
    // The fixed number shows that the purchase really counted, 3 to 2; the comparison above would
    // also hold if neither side had moved.
    EXPECT_EQ(G(ShopScenario::kCoinGoods)->BuyLeft, 2);
    EXPECT_TRUE(presented.empty());  // balances only: no gains shown again
    // Ten animals mean the draw was applied exactly once; a re-sent draw carried out again would
    // have added more.
    EXPECT_EQ(server.Animals().size(), 10u);
}

}  // namespace
}  // namespace shop_test
