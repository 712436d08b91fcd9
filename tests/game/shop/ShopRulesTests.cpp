// The shop catalogue from the server's pushes, the goods rules, quick purchases, item-change
// presentation and the draw list.
#include <gtest/gtest.h>

#include <tuple>

#include "game/homeland/QuickFillUp.h"
#include "game/shop/ui/QuickPurchase.h"
#include "game/shop/ResourceRecommendation.h"
#include "game/shop/ShopChangeHandler.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/shop/ShopTabSync.h"
#include "game/items/ItemAssets.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/ItemChangeHandler.h"
#include "game/app/PushRouter.h"
#include "model/DrawArena.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using Core::Model::Shop::WindowViewModel;

// Wraps a message the way the server pushes it: an event name for the routing and the serialized
// bytes as data.
ws_proto::GeneralMsgData Msg(const std::string& event, const google::protobuf::MessageLite& m) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(m.SerializeAsString());
    return msg;
}

// Two tabs with windows 10 to 12 and 20 to 21. Their navbar values are 1 and 2, so a conversion
// that took any non-zero value as true would show up.
response::ShopTabResp Tabs() {
    response::ShopTabResp tabs;
    auto* a = tabs.add_tabs();
    a->set_tabid(1);
    a->set_tabtype(1);
    a->set_displaynavbar(1);
    for (int w = 0; w < 3; ++w) a->add_windows()->set_windowid(10 + w);
    auto* b = tabs.add_tabs();
    b->set_tabid(2);
    b->set_tabtype(2);
    b->set_displaynavbar(2);
    for (int w = 0; w < 2; ++w) b->add_windows()->set_windowid(20 + w);
    return tabs;
}

TEST_F(ShopTest, TabSyncNumbersWindowsPerTabAndPublishes) {
    int published = 0;
    EventHandler<ShopTabsUpdatedEvent> counted([&](const ShopTabsUpdatedEvent&) { ++published; });
    bus.Subscribe(counted);
    PushRouter router;
    router.Dispatch(Msg("game.shop.tab.sync", Tabs()));
    const auto& data = ShopTabSync::GetData();
    ASSERT_EQ(data.WindowViewModelList.size(), 5u);
    std::vector<int32_t> order;
    for (const auto& w : data.WindowViewModelList) order.push_back(w->OrderIndex);
    // The numbering starts again at 0 with each tab: three windows, then two.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    // Index 3 is the first window of the second tab, as the list holds the windows of all tabs in
    // push order.
    EXPECT_EQ(data.WindowViewModelList[3]->TabId, 2);
    EXPECT_TRUE(data.TabViewModelList[0]->DisplayNavbar);
    EXPECT_FALSE(data.TabViewModelList[1]->DisplayNavbar);  // only 1 is true
    EXPECT_EQ(published, 1);
    EXPECT_EQ(ShopHelper::GetTabs(2).size(), 1u);
    EXPECT_EQ(ShopHelper::GetWindows(1).size(), 3u);

    engine::LogCapture log;
    ws_proto::GeneralMsgData bad;
    bad.set_event("game.shop.tab.sync");
    bad.set_data(std::string("\x0a\x05\x08", 3));  // truncated
    router.Dispatch(bad);
    EXPECT_EQ(data.WindowViewModelList.size(), 5u);  // untouched
    EXPECT_TRUE(log.Contains("does not decode"));
    // The push that failed to decode must not publish either, or listeners would redraw for
    // nothing.
    EXPECT_EQ(published, 1);
}

// Six goods are pushed and 1, 2 and 6 remain. Goods 3 has a negative price, and 4 and 5 carry
// items whose keys cannot be trusted to be unique. One bad entry drops itself and not the whole
// push.
TEST_F(ShopTest, GoodsSyncFreeGoodsBadKeysAndChanges) {
    response::ShopGoodsResp goods;
    *goods.add_goods() = Goods(1, kCoin, 0);
    *goods.add_goods() = Goods(2, kCoin, 0, {}, 1, "gems_100");
    *goods.add_goods() = Goods(3, kCoin, -5);
    auto alias = Goods(4, kCoin, 10, {Item(kCoin, 1)});
    alias.mutable_rewards(0)->set_id(30'000'000);  // key beyond 32 bits
    *goods.add_goods() = alias;
    auto typed = Goods(5, kCoin, 10);
    typed.mutable_price()->set_type(101);  // would alias the key of another item
    *goods.add_goods() = typed;
    *goods.add_goods() = Goods(6, kCoin, 10);
    engine::LogCapture log;
    ShopGoodsSync::OnShopGoods(Msg("game.shop.goods.sync", goods));
    auto& dict = ShopGoodsSync::GetData().ViewModelDict;
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_TRUE(dict.At(1)->IsFree);
    // Goods 2 also has a price of 0, but it carries a store product, so it is paid with money and
    // must not count as free.
    EXPECT_FALSE(dict.At(2)->IsFree);
    // The index is the position in the push, dropped goods included: goods 6 comes sixth and gets
    // 5, not 2.
    EXPECT_EQ(dict.At(6)->OrderIndex, 5);
    // Each refused goods must be named in the log. The space after the number keeps "goods 3" from
    // matching a longer id such as 30.
    for (const char* id : {"goods 3 ", "goods 4 ", "goods 5 "}) EXPECT_TRUE(log.Contains(id)) << id;

    std::vector<int32_t> changed;
    EventHandler<EventOnGoodsChange> onChange([&](const EventOnGoodsChange& e) { changed.push_back(e.goods->GoodsId); });
    bus.Subscribe(onChange);
    response::GoodsChangeResp change;
    (*change.mutable_goodsbuyleft())[6] = 0;
    (*change.mutable_goodsbuyleft())[99] = 3;  // not synced: nothing
    // Two counts arrive, but the event fires once, for goods 6. The unknown 99 neither creates an
    // entry nor stops the other from being applied.
    ShopGoodsSync::OnGoodsChange(Msg("game.shop.goods.change", change));
    EXPECT_EQ(changed, (std::vector<int32_t>{6}));
    EXPECT_EQ(dict.At(6)->BuyLeft, 0);
}

// Two things together hide a goods from its window: no purchases left and the destroy flag. With
// no purchases left alone it stays in the list.
TEST_F(ShopTest, WindowGoodsSkipUnknownAndVanishedSoldOut) {
    response::ShopGoodsResp goods;
    auto gone = Goods(1, kCoin, 5, {}, 0);
    gone.set_destroy(1);
    *goods.add_goods() = gone;
    *goods.add_goods() = Goods(2, kCoin, 5, {}, 0);  // sold out, stays listed
    *goods.add_goods() = Goods(3, kCoin, 5);
    ShopGoodsSync::ApplyGoods(goods);
    WindowViewModel none;
    none.GoodsIds = {1, 7, 8};
    // Goods 1 has vanished and 7 and 8 were never synced, so the window counts as empty although
    // it names three ids.
    EXPECT_FALSE(ShopGoodsHelper::HasWindowGoods(none));
    EXPECT_TRUE(ShopGoodsHelper::GetWindowGoods(none).empty());
    WindowViewModel some;
    some.GoodsIds = {3, 1, 2, 9};
    std::vector<int32_t> ids;
    for (const auto& g : ShopGoodsHelper::GetWindowGoods(some)) ids.push_back(g->GoodsId);
    // The result follows the order of the window's ids, 3 before 2, not the order of the
    // catalogue. Goods 1 and 9 drop out without leaving a gap.
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 2}));
}

TEST_F(ShopTest, StyleTemplatesLoadOnlyForPlainNames) {
    // The helper is asked for "bundle" and has to build this full path from it; registering the
    // short name would not be found.
    engine::Template::Register("ShopWindows/ShopWindowItem_bundle", [](engine::GameObject&) {});
    engine::Template t;
    EXPECT_TRUE(ShopHelper::TryLoadWindowTemplate("bundle", t));
    EXPECT_FALSE(ShopHelper::TryLoadWindowTemplate("missing", t));
    engine::LogCapture log;
    // The name becomes part of a template path, so separators, an empty name and a control
    // character are refused.
    for (const char* bad : {"../bundle", "a/b", "", "bundle\n"}) EXPECT_FALSE(ShopHelper::TryLoadGoodsTemplate(bad, t)) << bad;
}

// A catalogue with one goods for each way a purchase can go: 1 costs coins, 2 is sold out, 3 is
// paid in the store, 11 to 13 give gems and 21 gives coins. The quick purchase lists offer the gem
// goods for missing gems and 21 for missing coins.
class PurchaseTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        response::ShopGoodsResp goods;
        *goods.add_goods() = Goods(1, kCoin, 100, {Item(501, 3)}, 3);
        *goods.add_goods() = Goods(2, kCoin, 100, {}, 0);
        *goods.add_goods() = Goods(3, kCoin, 1, {Item(kGem, 10)}, 5, "gems_10");
        // The gem goods go in as 50, 10, 100, so code that relied on the incoming order instead of
        // sorting by amount would pick wrongly.
        for (auto [id, gems] : std::vector<std::pair<int, int>>{{12, 50}, {11, 10}, {13, 100}})
            *goods.add_goods() = Goods(id, kCoin, 5, {Item(kGem, gems)}, 5);
        *goods.add_goods() = Goods(21, kCoin, 5, {Item(kCoin, 100)}, 5);
        ShopGoodsSync::ApplyGoods(goods);
        SetQuickPurchase(kGem, {12, 11, 13});
        SetQuickPurchase(kCoin, {21, 77});
    }
    // For ids the fixture has synced. The view model is shared with the catalogue, so a later
    // change to the goods is visible through it.
    static std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> G(int32_t id) {
        return ShopGoodsSync::GetData().ViewModelDict.At(id);
    }
};

TEST_F(PurchaseTest, ConfirmBuysWhenHeldAndOffersTheShortfallOtherwise) {
    // Exactly the price of goods 1, so holding 100 for a price of 100 must be enough.
    Hold(kCoin, 100);
    ShopHelper::OnGoodsClick(G(1), "icon");
    auto* confirm = Top<ShopConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->dialogContext->RewardIconAsset, "icon");
    confirm->OnConfirmClick();
    confirm->OnConfirmClick();  // a second tap on the same showing
    // Two taps, one request: the dialog accepts a single confirmation for each showing.
    ASSERT_EQ(Requests(), (std::vector<std::string>{"shop.buy.goods"}));
    request::BugGoodsReq req;
    ASSERT_TRUE(req.ParseFromString(LastRequest().sendmsgreq().data()));
    ASSERT_EQ(req.goods_size(), 1);
    EXPECT_EQ(req.goods(0).id(), 1);
    EXPECT_EQ(req.goods(0).count(), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_Pop_Bubble_Single_1"}));
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 100);  // the server deducts

    // One coin short of the price. No request goes out, so the count stays at 1, and the goods
    // that give coins are offered instead.
    Hold(kCoin, 99);
    ShopHelper::ConfirmPurchase(G(1));
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Sounds().back(), "SFX_UI_Button_Fail");
    auto* offer = Top<QuickPurCollectionDialog>();
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->dialogContext->Goods.size(), 1u);  // 77 is not in the shop
    EXPECT_EQ(offer->dialogContext->Goods[0]->GoodsId, 21);

    Hold(kCoin, 1000);
    ShopHelper::OnGoodsClick(G(2), "");  // sold out: nothing
    // Choosing from the collection goes through the same confirmation as a click in the shop; it
    // does not buy directly.
    offer->ClickGoods(0);
    EXPECT_NE(Top<ShopConfirmDialog>(), nullptr);  // the normal click from the collection
}

// The smallest goods that covers the shortfall wins, among amounts of 10, 50 and 100. Lacking 10
// takes the 10, lacking 11 already needs the 50, and lacking 101 is more than any holds, so the
// largest is taken. The position counts in order of amount, so goods 12 is at 1 although it was
// listed first.
TEST_F(PurchaseTest, GemShortfallPicksTheCoveringGoods) {
    for (auto [lacking, goods, position] : std::vector<std::tuple<int64_t, int32_t, size_t>>{
             {10, 11, 0}, {11, 12, 1}, {50, 12, 1}, {101, 13, 2}, {1, 11, 0}}) {
        std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> picked;
        // No valid position is 99, so a pick that forgets to set it fails the comparison.
        size_t at = 99;
        ASSERT_TRUE(QuickPurchase::PickGemGoods(kGem, lacking, picked, at));
        EXPECT_EQ(picked->GoodsId, goods) << lacking;
        EXPECT_EQ(at, position) << lacking;
    }
    // With nothing lacking there is nothing to offer, and the caller is told so by false.
    EXPECT_FALSE(QuickPurchase::TryQuickPurchase(kGem, 0));
    // Lacking 20 selects the goods with 50 gems, number 12 at position 1.
    EXPECT_TRUE(QuickPurchase::TryQuickPurchase(kGem, 20));
    auto* confirm = Top<ShopConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->dialogContext->ShowRecommend);
    EXPECT_EQ(confirm->dialogContext->RewardIconAsset, "icon_quest");  // no asset "icon_quest_2"
    // The coins arrive after the dialog has opened. The price of 5 is compared with the balance at
    // the moment of confirming, and an equal balance is enough.
    Hold(kCoin, 5);
    confirm->OnConfirmClick();  // through the price check
    EXPECT_EQ(Requests(), (std::vector<std::string>{"shop.buy.goods"}));
}

TEST_F(PurchaseTest, MoneyGoodsGoToTheStoreOnceAndNeverToBuyGoods) {
    // A money goods skips the confirmation dialog as well as the game server's purchase request.
    ShopHelper::OnGoodsClick(G(3), "");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Top<ShopConfirmDialog>(), nullptr);
    // Without an executor the payment does not start; with one in progress none starts.
    Vantor::Pay::PaymentHandler::paymentArgs = Vantor::Pay::PaymentArgs{"gems_10", 3};
    engine::LogCapture log;
    // The filled payment arguments stand for a running payment, so a new one is refused and the
    // log gives the reason.
    EXPECT_FALSE(ShopHelper::StartPayment(*G(3)));
    // Both purchase functions are called directly, without the click in front of them. Each must
    // itself keep a money goods away from the coin purchase.
    ShopHelper::BuyGoods(G(3));
    ShopHelper::CheckAndBuy(G(3));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(log.Contains("payment is in progress"));
}

// One message carries two separate things: changes, which may be presented as gains, and balances,
// which set the stored counts. The same message object is altered and sent again, so each later
// step builds on what the earlier ones left in it.
TEST_F(ShopTest, ItemChangesPresentShopGainsAndRefreshSpentBalances) {
    PushRouter router;
    response::ItemChangeInfo info;
    info.set_source("shop");
    auto* c = info.add_changes();
    *c->mutable_item() = Item(501, 3);
    // A loss in the same message as a gain. It must not appear among the presented items, which is
    // why exactly one is expected.
    auto* spent = info.add_changes();
    *spent->mutable_item() = Item(kCoin, -100);
    *info.add_balance() = Item(kCoin, 150);
    *info.add_balance() = Item(501, 3);
    info.add_animalinfo()->set_id(77);
    router.Dispatch(Msg("game.item.change", info));
    // The balance is an absolute count: 150 is stored as sent, and the change of -100 is not
    // subtracted from it.
    EXPECT_EQ(ItemStorageAccess::GetCount(kCoin), 150);
    ASSERT_EQ(presented.size(), 1u);
    ASSERT_EQ(presented[0].items.size(), 1u);
    EXPECT_EQ(ItemKeys::KeyOf(presented[0].items[0]), 501);
    // The animal from the push is remembered as new in the draw card data, apart from the item
    // presentation.
    EXPECT_TRUE(GameData::User().drawCardInfo->newAnimal.AsDictionary().ContainsKey(77));

    info.set_source("shop.item.convert.cost");
    info.clear_animalinfo();
    // Removes the gain at index 0 and leaves the -100 coins, so there is nothing to present and
    // the count stays at 1.
    info.mutable_changes()->DeleteSubrange(0, 1);  // only the loss
    router.Dispatch(Msg("game.item.change", info));
    EXPECT_EQ(presented.size(), 1u);
    // The remaining change is now a gain of 5, but its source is not the shop, so no shop
    // presentation may follow.
    info.set_source("task");
    *info.mutable_changes(0)->mutable_item() = Item(501, 5);
    router.Dispatch(Msg("game.item.change", info));
    info.set_source("shop");
    // The source is the shop again and the gain is still there; the change type alone has to
    // suppress the presentation.
    info.set_changetype(response::NoShow);
    router.Dispatch(Msg("game.item.change", info));
    EXPECT_EQ(presented.size(), 1u);
}

// A shortage is answered in one of two ways: with the quick purchase collection if the item has
// goods in the shop, otherwise with a tip.
TEST_F(ShopTest, FillUpOffersAQuickPurchaseOrTheLackTip) {
    response::ShopGoodsResp goods;
    *goods.add_goods() = Goods(21, kGem, 5, {Item(kCoin, 100)}, 5);
    ShopGoodsSync::ApplyGoods(goods);
    SetQuickPurchase(kCoin, {21});
    QuickFillUp::FillUp(kCoin, 5);
    EXPECT_NE(Top<QuickPurCollectionDialog>(), nullptr);
    QuickFillUp::FillUp(401, 5);  // no offer, no formula
    // The newest tip is compared, because the list may hold others before it.
    EXPECT_EQ(TipManager::Shown.back(), "label_resource_lack");
}

// The shortage is coins alone, while the recommendations hold a list for coins with 401 and one
// for just coins. The longer one is added first, so taking the first list that contains the item
// would give the wrong answer.
TEST_F(ShopTest, RecommendationMatchesExactListsFirstAndTheLastRange) {
    response::ShopGoodsResp goods;
    for (int id : {1, 2, 3}) *goods.add_goods() = Goods(id, kGem, 5, {Item(kCoin, 100)});
    ShopGoodsSync::ApplyGoods(goods);
    response::ResourceRecommend rec;
    auto* longer = rec.add_recommendlist();
    longer->add_resourcelist(kCoin);
    longer->add_resourcelist(401);
    longer->set_tabtype(4);
    auto* r = longer->add_recommenditemrange();
    // Goods 3 belongs to the longer list alone, so finding it would show that the wrong list was
    // matched.
    r->set_goodid(3);
    (*r->mutable_recommendrange())[kCoin].set_start(0);
    (*r->mutable_recommendrange())[kCoin].set_end(-1);
    auto* exact = rec.add_recommendlist();
    exact->add_resourcelist(kCoin);
    exact->set_tabtype(5);
    // Goods 1 gets the range from 0 with the end -1, which means no upper limit, and goods 2 gets
    // 10 to 20. The ranges overlap so that their order matters.
    for (int g : {1, 2}) {
        auto* range = exact->add_recommenditemrange();
        range->set_goodid(g);
        (*range->mutable_recommendrange())[kCoin].set_start(g == 1 ? 0 : 10);
        (*range->mutable_recommendrange())[kCoin].set_end(g == 1 ? -1 : 20);
    }
    ResourceRecommendation::OnRecommendPush(Msg("game.resource.recommend", rec));
    QuickFillUp::ItemSet lack;
    lack[kCoin] = 15;
    std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> found;
    ASSERT_TRUE(ResourceRecommendation::TryGetRecommendedGoods(lack, found));
    // 15 lies in both ranges, and the later one decides.
    EXPECT_EQ(found->GoodsId, 2);  // the last range holding 15
    lack[kCoin] = 25;
    ASSERT_TRUE(ResourceRecommendation::TryGetRecommendedGoods(lack, found));
    // 25 is beyond the end of 20, so goods 2 drops out and the open range of goods 1 remains.
    EXPECT_EQ(found->GoodsId, 1);
    int32_t tab = 0;
    EXPECT_TRUE(ResourceRecommendation::TryGetRecommendedTab(lack, tab));
    // The tab comes from the exact list as well; the longer list would have given 4.
    EXPECT_EQ(tab, 5);

    ASSERT_TRUE(QuickFillUp::TryShowRecommendedGoods(lack));
    auto* dialog = Top<QuickFillUpDialog>();
    ASSERT_NE(dialog, nullptr);
    // Exactly the price in gems. Two taps on the dialog must still send one request.
    Hold(kGem, 5);
    dialog->OnConfirmClick();
    dialog->OnConfirmClick();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"shop.buy.goods"}));
}

// A draw gets its type through its rule in the configuration, so the configuration has to be set
// before the push arrives. Of the four draws sent, two remain: one has a rule that is not
// configured and one has a negative cost.
TEST_F(ShopTest, DrawListByTypeSortedByCountAndAffordability) {
    auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
    auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
    rule->drawType = int32_t(DrawType::Rare);
    config->drawShowCfg.Set(7, rule);
    ClawMachine::SetDrawConfig(config);
    int published = 0;
    EventHandler<DrawInfoChangedEvent> counted([&](const DrawInfoChangedEvent&) { ++published; });
    bus.Subscribe(counted);
    response::DrawInfo info;
    // The draw of ten is sent first, so finding 101 in front shows that the list is sorted by
    // count.
    for (auto [id, count] : std::vector<std::pair<int, int>>{{100, 10}, {101, 1}}) {
        auto* d = info.add_drawinfo();
        d->set_drawid(id);
        d->set_drawcnt(count);
        // The two costs are alternatives, gems or item 701; being able to pay one of them is
        // enough.
        d->set_drawshowrule(7);
        *d->add_costs() = Item(kGem, 10 * count);
        *d->add_costs() = Item(701, count);
    }
    info.add_drawinfo()->set_drawshowrule(8);  // unconfigured
    auto* bad = info.add_drawinfo();
    bad->set_drawshowrule(7);
    bad->set_drawid(102);
    *bad->add_costs() = Item(kGem, -1);
    engine::LogCapture log;
    PushRouter router;
    router.Dispatch(Msg("game.draw.info", info));
    EXPECT_TRUE(log.Contains("draw 102"));
    ASSERT_NE(ClawMachine::GetDraws(DrawType::Rare), nullptr);
    EXPECT_EQ(ClawMachine::GetDraws(DrawType::Rare)->size(), 2u);
    EXPECT_EQ(ClawMachine::GetFirstDraw(DrawType::Rare)->drawId, 101);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(ClawMachine::HasAffordableDraw(DrawType::Rare));
    // One piece of 701 pays the single draw and not the draw of ten, which needs 10. No gems are
    // held.
    Hold(701, 1);  // only the second cost
    EXPECT_TRUE(ClawMachine::HasAffordableDraw(DrawType::Rare));
    // The cost returned is the one the player can pay, even though gems are listed first.
    EXPECT_EQ(ItemKeys::KeyOf(*ClawMachine::GetPayableCost(ClawMachine::GetFirstDraw(DrawType::Rare))), 701);
    // There are no draws of this type. The answer is an empty message, recognised by its size of
    // 0, so callers need no null check.
    EXPECT_EQ(ClawMachine::GetFirstCost(DrawType::Coin).ByteSizeLong(), 0u);
    ClawMachine::RequestRandomReward(101);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"claw.random.reward"}));
    // The configuration is held statically and would otherwise carry over into the next test.
    ClawMachine::SetDrawConfig(nullptr);
}

// Repeating the same draws must keep the existing objects, while a difference in cost, order,
// count, number or type must build the lists anew.
TEST_F(ShopTest, ARepeatedDrawInfoKeepsTheDrawsAndEveryChangeRebuildsThem) {
    auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
    // Rules 7 and 9 exist and 8 does not, so draws under 8 are dropped.
    for (auto [ruleId, type] : std::vector<std::pair<int, DrawType>>{{7, DrawType::Rare}, {9, DrawType::Coin}}) {
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = int32_t(type);
        config->drawShowCfg.Set(ruleId, rule);
    }
    ClawMachine::SetDrawConfig(config);
    int published = 0;
    EventHandler<DrawInfoChangedEvent> counted([&](const DrawInfoChangedEvent&) { ++published; });
    bus.Subscribe(counted);
    // Draw id, count, rule, gem cost.
    using Draws = std::vector<std::tuple<int, int, int, int>>;
    // Builds a push from the short tuples, with a single gem cost for each draw.
    auto make = [&](const Draws& draws) {
        response::DrawInfo info;
        for (auto [id, count, rule, gems] : draws) {
            auto* d = info.add_drawinfo();
            d->set_drawid(id);
            d->set_drawcnt(count);
            d->set_drawshowrule(rule);
            *d->add_costs() = Item(kGem, gems);
        }
        return info;
    };
    // Draws 101 and 102 both have count 1 and keep their order in the push, with 100 behind them
    // for its count of 10. Draw 300 uses the missing rule 8, so the lists read 101, 102, 100 and
    // then 200.
    const Draws base = {{100, 10, 7, 100}, {101, 1, 7, 10}, {102, 1, 7, 12}, {200, 1, 9, 5}, {300, 1, 8, 1}};
    // Joins the lists, Rare before Coin, so one comparison checks both content and grouping. A
    // type without a list adds nothing.
    auto ids = [] {
        std::vector<int> out;
        for (DrawType type : {DrawType::Rare, DrawType::Coin})
            if (const auto* list = ClawMachine::GetDraws(type))
                for (const auto& d : *list) out.push_back(d->drawId);
        return out;
    };
    // The field kept tells whether the first Rare draw must still be the same object after the
    // second push.
    struct Case {
        const char* what;
        Draws draws;
        std::vector<int> ids;
        bool kept;
    } cases[] = {
        {"the same draws", base, {101, 102, 100, 200}, true},
        {"a cost changed", {{100, 10, 7, 100}, {101, 1, 7, 11}, {102, 1, 7, 12}, {200, 1, 9, 5}}, {101, 102, 100, 200}, false},
        {"equal counts in another order", {{100, 10, 7, 100}, {102, 1, 7, 12}, {101, 1, 7, 10}, {200, 1, 9, 5}}, {102, 101, 100, 200}, false},
        {"a count changed", {{100, 1, 7, 100}, {101, 1, 7, 10}, {102, 1, 7, 12}, {200, 1, 9, 5}}, {100, 101, 102, 200}, false},
        {"a draw fewer", {{100, 10, 7, 100}, {101, 1, 7, 10}, {102, 1, 7, 12}}, {101, 102, 100}, false},
        {"a draw more", {{100, 10, 7, 100}, {101, 1, 7, 10}, {102, 1, 7, 12}, {200, 1, 9, 5}, {201, 2, 9, 5}}, {101, 102, 100, 200, 201}, false},
        {"a draw moved to another type", {{100, 10, 7, 100}, {101, 1, 7, 10}, {102, 1, 9, 12}, {200, 1, 9, 5}}, {101, 100, 102, 200}, false},
    };
    for (const auto& c : cases) {
        // Each case starts from the base draws again, so it does not depend on the case before it.
        ClawMachine::ApplyDrawInfo(make(base));
        const auto first = ClawMachine::GetFirstDraw(DrawType::Rare);
        // Cleared after the base push, so just the second push is counted.
        published = 0;
        ClawMachine::ApplyDrawInfo(make(c.draws));
        EXPECT_EQ(ids(), c.ids) << c.what;
        // Compares objects, not content: with a draw fewer, 101 itself is unchanged and still
        // comes first, yet it must be a new object.
        EXPECT_EQ(ClawMachine::GetFirstDraw(DrawType::Rare) == first, c.kept) << c.what;
        // The event is published once even when the draws are kept, so listeners may rely on it
        // after every push.
        EXPECT_EQ(published, 1) << c.what;
    }
    // A list the answer does not make (an empty one set from elsewhere) is not kept.
    ClawMachine::ApplyDrawInfo(make(base));
    // The same draws would normally be kept as they are. This extra list, under a key that no draw
    // in the push belongs to, has to force a rebuild that removes it.
    ClawMachine::DrawData().drawInfoDic.SetItem(int32_t(DrawType::Coin) + 40, {});
    ClawMachine::ApplyDrawInfo(make(base));
    EXPECT_EQ(ClawMachine::DrawData().drawInfoDic.AsDictionary().Find(int32_t(DrawType::Coin) + 40), nullptr);
    ClawMachine::SetDrawConfig(nullptr);
}

TEST(ItemAssetsTest, CountTexts) {
    // Shortened counts keep three digits: 12345 becomes 12.3K and, in the next check, 1234567
    // becomes 1.23M.
    EXPECT_EQ(ItemAssets::CountText(12345, CountTextMode::Mul), "x12.3K");
    EXPECT_EQ(ItemAssets::CountText(1234567, CountTextMode::Mul), "x1.23M");
    // The same prefix with the number written out in full.
    EXPECT_EQ(ItemAssets::CountText(12345, CountTextMode::MulNoFormat), "x12345");
    EXPECT_EQ(ItemAssets::CountText(5, CountTextMode::Hide), "");
    // No prefix is added, and the minus sign stays.
    EXPECT_EQ(ItemAssets::CountText(-3, CountTextMode::None), "-3");
    // Still below ten thousand, so the number is not shortened.
    EXPECT_EQ(ItemAssets::CountText(9999, CountTextMode::Plus), "+9999");
    // A round value is written without an empty decimal: 10K, not 10.0K.
    EXPECT_EQ(ItemAssets::CountText(10000, CountTextMode::MinFormat), "10K");
}

}  // namespace
}  // namespace shop_test
