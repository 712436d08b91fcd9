// The prop purchase dialog: the goods that sell the prop, their price, the rewarded advert, and a
// purchase whose done action waits for the server's acceptance.
#include <algorithm>

#include "data/configurator/ConfigLoader.h"
#include "foundation/kit/TimeKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AdvertService.h"
#include "game/app/GameMessageRouter.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/homeland/ui/PropPurchaseDialog.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "platform/ad/AppRewardAd.h"
#include "ui/widgets/AdRewardBtn.h"
#include "ui/widgets/UGMButton.h"
#include "engine/core/Time.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/EventHandlers.h"
#include "platform/ad/AndroidAdBridge.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::WorldV2::Resource::PropCfg;
// kAdType joins three places that must agree: the adViewType of both test props, the key "5" in
// kAdConfig and the advertiseInfo entry that Advert() writes.
constexpr int32_t kSpeedProp = 90105, kLongProp = 90205, kAdType = 5;
// dailyCnt is the base for the views left: with a count of 1 the dialog shows 3 - 1 = 2.
constexpr const char* kAdConfig = R"({"advertiseMap":{"5":{"adViewType":5,"dailyCnt":3,"rewards":[{"id":902,"type":5,"count":1}]}}})";

class PropPurchaseTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GameMessageRouter::Instance().Init();
        ConfigLoader::ClearCache();
        // Answers for the advert table alone; every other asset name gets nullopt, so no other
        // config reaches these tests through the loader.
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name.find("advertise_config") == std::string::npos) return std::nullopt;
            const std::string text = kAdConfig;
            return std::vector<uint8_t>(text.begin(), text.end());
        };
        ConfigTables::Props = std::make_shared<Core::Model::WorldV2::Resource::PropCfgBundle>();
        AddProp(kSpeedProp, 600);
        AddProp(kLongProp, 3600);
        PropPurchaseDialog::RegisterTemplate();
    }
    void TearDown() override {
        // Waits are static and outlive their dialog, and the done action that Open() hands over
        // captures this fixture. They are dropped here so that no answer in a later test can run
        // an action on a destroyed fixture.
        PropPurchaseDialog::ResetWaits();
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::ClearCache();
        GameMessageRouter::Instance().Init();
        ShopTest::TearDown();
    }
    // Writes into ConfigTables::Props, so the bundle has to exist first. The two props differ in
    // effect time, 600 and 3600 seconds, which lets a test tell from the formatted time which prop
    // is shown.
    static void AddProp(int32_t id, int32_t seconds) {
        auto p = std::make_shared<PropCfg>();
        p->id = id;
        p->propsEffectTime = seconds;
        p->adViewType = kAdType;
        ConfigTables::Props->propsInfoMap.Set(id, p);
    }
    // Feeds the list through ApplyGoods as a shop response, which fills the ViewModelDict the
    // tests reach into. Inside the fixture this name hides the builder function of the namespace,
    // hence the qualified shop_test::Goods in the tests.
    static void Goods(std::vector<response::Goods> list) {
        response::ShopGoodsResp resp;
        for (auto& g : list) *resp.add_goods() = g;
        ShopGoodsSync::ApplyGoods(resp);
    }
    // cnt is the number of views already used today, not the number left. Call it before Open().
    static void Advert(bool open, int32_t cnt) {
        auto d = std::make_shared<Core::Model::Advertise::AdvertiseData>();
        d->openState.SetValue(open);
        d->cnt.SetValue(cnt);
        GameData::User().advertise->advertiseInfo.SetItem(kAdType, d);
    }
    PropPurchaseDialog* Open(int32_t propId = kSpeedProp) {
        auto context = std::make_shared<PropPurchaseContext>();
        context->Prop = ConfigTables::Props->propsInfoMap.At(propId);
        // Counts into the fixture, so a run of the action is still seen after the dialog has
        // closed.
        context->OnDone = [this] { ++done; };
        return DialogUtil::ShowDialog<PropPurchaseDialog>(context);
    }
    // Echoes the event and data of the request back with an error code, through the same router a
    // real push takes. Code 1 is acceptance; the tests use 5 as a refusal.
    static void Answer(const ws_proto::Req& req, int32_t errcode) {
        ws_proto::GeneralMsgData msg;
        msg.set_event(req.sendmsgreq().event());
        msg.set_data(req.sendmsgreq().data());
        msg.set_errcode(errcode);
        GameMessageRouter::Instance().OnMessage(msg);
    }
    int done = 0;
};

TEST_F(PropPurchaseTest, TheExactPriceBuysAndDoneWaitsForTheServer) {
    Goods({shop_test::Goods(7, kCoin, 50, {Item(kSpeedProp, 1)}, 2)});
    SetQuickPurchase(kSpeedProp, {7});
    // The refusal has to come first, because done is not reset between the passes. After code 5 it
    // must still be 0 when the second pass checks it, and code 1 then brings it to 1. In the other
    // order that check would fail.
    for (int32_t errcode : {5, 1}) {
        SCOPED_TRACE(errcode);
        // Without this the second pass would see two purchase requests instead of one.
        RequestSender::Instance().Reset();
        // Exactly the price: 50 coins against 50 must pass, while the next test shows that 49 do
        // not.
        Hold(kCoin, 50);
        auto* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->goods, nullptr);
        EXPECT_EQ(d->nameText[0]->text, d->nameText[1]->text);
        engine::Transform* buy = d->GetTransform()->Find("Frame/Buy");
        ASSERT_NE(buy, nullptr);
        buy->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();  // the buy button
        ASSERT_EQ(Requests(), (std::vector<std::string>{"shop.buy.goods"}));
        request::BugGoodsReq req;
        ASSERT_TRUE(req.ParseFromString(LastRequest().sendmsgreq().data()));
        ASSERT_EQ(req.goods_size(), 1);
        EXPECT_EQ(req.goods(0).id(), 7);
        EXPECT_EQ(req.goods(0).count(), 1);
        // The wait lives apart from the dialog, which is gone before the server has answered; d
        // must not be used from here on.
        EXPECT_EQ(Top<PropPurchaseDialog>(), nullptr);  // closed at once
        EXPECT_EQ(done, 0);
        Answer(LastRequest(), errcode);
        Answer(LastRequest(), 1);  // a later answer of the same goods belongs to no wait
        EXPECT_EQ(PropPurchaseDialog::WaitingPurchases(), 0u);
    }
    EXPECT_EQ(done, 1);
}

TEST_F(PropPurchaseTest, OneCoinShortOffersTheFillUpAndStaysOpen) {
    // Goods 21 sell the coin itself, so the dialog has something to offer when coins run short.
    Goods({shop_test::Goods(7, kCoin, 50, {Item(kSpeedProp, 1)}, 2), shop_test::Goods(21, kCoin, 5, {Item(kCoin, 100)}, 5)});
    SetQuickPurchase(kSpeedProp, {7});
    SetQuickPurchase(kCoin, {21});
    Hold(kCoin, 49);
    auto* d = Open();
    d->OnClickPurchase();
    EXPECT_TRUE(Requests().empty());
    EXPECT_NE(Top<QuickPurCollectionDialog>(), nullptr);
    // The fill-up dialog lies on top, so the purchase dialog is looked for in the whole stack.
    const auto stack = DialogUtil::Stack();
    EXPECT_NE(std::find(stack.begin(), stack.end(), d), stack.end());
    EXPECT_EQ(done, 0);
}

TEST_F(PropPurchaseTest, SoldOutOrUnlistedHidesThePriceAndBuysNothing) {
    Goods({shop_test::Goods(7, kCoin, 50, {Item(kSpeedProp, 1)}, 0)});
    // First the goods are listed with no purchases left, then the prop has no quick purchase entry
    // at all. Both must end with null goods.
    for (bool listed : {true, false}) {
        if (listed) SetQuickPurchase(kSpeedProp, {7});
        else ConfigTables::Res->quickPurCfg.Clear();
        // Far above the price of 50, so a lack of coins cannot be the reason that no request goes
        // out.
        Hold(kCoin, 1000);
        auto* d = Open();
        EXPECT_EQ(d->goods, nullptr) << listed;
        EXPECT_FALSE(d->costView->GetGameObject()->ActiveSelf()) << listed;
        EXPECT_EQ(d->effectTimeText->text, TimeKit::TimeLeftFormat(600));
        d->OnClickPurchase();
        EXPECT_TRUE(Requests().empty()) << listed;
        d->Close();
    }
}

TEST_F(PropPurchaseTest, GoodsOfAnotherPropShowThatProp) {
    // The dialog is opened for the speed prop, but the goods listed for it contain the long one.
    // The dialog follows the contents of the goods: 3600 seconds, not 600.
    Goods({shop_test::Goods(8, kCoin, 50, {Item(kLongProp, 1)}, 2)});
    SetQuickPurchase(kSpeedProp, {8});
    auto* d = Open();
    ASSERT_NE(d->prop, nullptr);
    EXPECT_EQ(d->prop->id, kLongProp);
    EXPECT_EQ(d->effectTimeText->text, TimeKit::TimeLeftFormat(3600));
}

TEST_F(PropPurchaseTest, AdvertViewsLeftAndItsButton) {
    struct Case {
        bool open;
        int32_t cnt;
        bool freeGoods;
        const char* left;
        bool button;
    };
    // Views left are 3 - cnt: 3 - 3 = 0, 3 - 1 = 2, 3 - 0 = 3. The button needs an open advert, a
    // view left and goods that are not free; each row without a button breaks one of these.
    for (const Case& c : std::vector<Case>{{true, 3, false, "0", false},
                                           {true, 1, false, "2", true},
                                           {false, 0, false, "3", false},
                                           {true, 0, true, "3", false}}) {
        SCOPED_TRACE(std::string(c.left) + (c.freeGoods ? " free" : ""));
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        auto g = shop_test::Goods(7, kCoin, c.freeGoods ? 0 : 50, {Item(kSpeedProp, 1)}, 2);
        Goods({g});
        // Set on the view model by hand, so the goods must have been applied before and the dialog
        // opened after.
        ShopGoodsSync::GetData().ViewModelDict.At(7)->IsFree = c.freeGoods;
        SetQuickPurchase(kSpeedProp, {7});
        Advert(c.open, c.cnt);
        auto* d = Open();
        EXPECT_EQ(d->adCountText->text, c.left);
        EXPECT_EQ(d->adRewardBtn->GetGameObject()->ActiveSelf(), c.button);
        EXPECT_EQ(d->adEffectTimeText->text, TimeKit::TimeLeftFormat(3600));  // the advert grants the long prop
        d->Close();
    }
}

// A tap on the advert's button as the event system sends it: down, up, click.
void Tap(engine::GameObject* go) {
    // A fatal assertion returns from Tap() alone: the test is marked as failed, but the caller
    // runs on.
    auto* button = go->GetComponent<Vantor::UI::Button::UGMButton>();
    ASSERT_NE(button, nullptr);
    engine::ui::PointerEventData e;
    e.button = engine::PointerButton::Left;
    button->OnPointerDown(e);
    button->OnPointerUp(e);
    button->OnPointerClick(e);
}

// The advert platform of the device, headless: videos load and play to the end at once.
class PropAdvertTest : public PropPurchaseTest {
protected:
    void SetUp() override {
        PropPurchaseTest::SetUp();
        StartAdPlatform();
    }
    void TearDown() override {
        EndAdPlatform();
        PropPurchaseTest::TearDown();
    }
    // A fresh device: the advert platform made again, and what a video left held (the time
    // scale, the blocked input) given back.
    void NewDevice() {
        // Ends before it starts, since StartAdPlatform() overwrites the bridge pointer and the old
        // object could no longer be destroyed.
        EndAdPlatform();
        StartAdPlatform();
    }
    void StartAdPlatform() {
        engine::JavaClassRegistry::Clear();
        engine::NativeMessages::Clear();
        // Comes before Install, which is given the identifier read back from this info.
        engine::Application::SetInfo({});
        engine::AdNetwork::Install(engine::Application::Info().identifier);
        bridge = engine::GameObject::Create("AdBridge");
        bridge->AddComponent<Com::Vantor::TandemAd::AndroidAdBridge>();
        Com::Vantor::TandemAd::AppRewardAd::SetUp({kAdType});
    }
    void EndAdPlatform() {
        Com::Vantor::TandemAd::AppRewardAd::rewardAdsDic.clear();
        engine::DestroyImmediate(bridge);
        engine::AdNetwork::Uninstall();
        engine::NativeMessages::Clear();
        engine::Time::SetTimeScale(1.0f);
        Vantor::UI::Button::UGMButton::SetBlockInput(false);
    }
    static void Pump() {
        // Handling a message may queue another, so it dispatches until a round delivers none.
        while (engine::NativeMessages::Dispatch() > 0) {
        }
    }
    // Valid between StartAdPlatform() and EndAdPlatform().
    engine::GameObject* bridge = nullptr;
};

// Only a video watched to the end pays: counted once, done run, dialog closed. Each case on a
// fresh device.
TEST_F(PropAdvertTest, AWatchedAdvertCountsOnceAndRunsDone) {
    struct Case {
        engine::AdNetwork::View view;
        std::vector<std::string> requests;
        int done;
        bool stillOpen;
    };
    for (const Case& c : std::vector<Case>{{engine::AdNetwork::View::WatchedToTheEnd, {"advertise.view"}, 1, false},
                                           {engine::AdNetwork::View::ClosedEarly, {}, 0, true}}) {
        SCOPED_TRACE(c.done);
        NewDevice();
        RequestSender::Instance().Reset();  // the last case's advert report is not this one's
        // One of three views is used, so the button is offered in both cases.
        Advert(true, 1);
        done = 0;
        auto* d = Open();
        ASSERT_NE(d, nullptr);
        engine::Transform* ad = d->GetGameObject()->GetTransform()->Find("Frame/Ad");
        ASSERT_NE(ad, nullptr);
        Pump();  // the video has loaded: the play mark shows, the loading mark does not
        EXPECT_TRUE(ad->Find("Play")->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(ad->Find("Loading")->GetGameObject()->ActiveSelf());
        ASSERT_TRUE(d->adRewardBtn->ugmButton && d->adRewardBtn->ugmButton->Interactable());
        // Scripted before the tap, because the view runs its course at once when shown.
        engine::AdNetwork::ScriptView(c.view);
        Tap(ad->GetGameObject());
        Pump();
        EXPECT_EQ(engine::AdNetwork::Shows(), 1);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(done, c.done);
        // Asks the dialog stack rather than d, since a watched advert has closed that dialog.
        EXPECT_EQ(Top<PropPurchaseDialog>() != nullptr, c.stillOpen);
        if (auto* open = Top<PropPurchaseDialog>()) open->Close();
    }
}

TEST_F(PropPurchaseTest, ATruncatedGoodsPushLeavesTheDialogAsItWas) {
    Goods({shop_test::Goods(7, kCoin, 50, {Item(kSpeedProp, 1)}, 2)});
    SetQuickPurchase(kSpeedProp, {7});
    auto* d = Open();
    ASSERT_NE(d->goods, nullptr);
    // Changes the model without telling the dialog. If the truncated push caused a refresh all the
    // same, the dialog would read this 0 and drop its goods, and the check after the first message
    // would fail.
    ShopGoodsSync::GetData().ViewModelDict.At(7)->BuyLeft = 0;  // as a lost push would leave it
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[7] = 0;
    std::string bytes = change.SerializeAsString();
    ws_proto::GeneralMsgData msg;
    msg.set_event(PropPurchaseDialog::kGoodsChangeEvent);
    // One byte short: the map entry announces more bytes than follow, so parsing fails. The error
    // code stays 1, which leaves the cut as the sole difference from the second push.
    msg.set_data(bytes.substr(0, bytes.size() - 1));
    msg.set_errcode(1);
    engine::LogCapture log;
    GameMessageRouter::Instance().OnMessage(msg);
    EXPECT_NE(d->goods, nullptr);
    // The whole message now takes effect, which proves that the dialog was listening during the
    // first one.
    msg.set_data(bytes);
    GameMessageRouter::Instance().OnMessage(msg);
    EXPECT_EQ(d->goods, nullptr);  // sold out: the price is hidden
    EXPECT_FALSE(d->costView->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace shop_test
