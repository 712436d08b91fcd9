/*
 * Runs a sandbox shop: it offers tabs, goods, recommendations and draws at login, then answers
 * purchases, item conversions, animal draws and store orders with protobuf messages. Once Attach
 * has registered a handler on the game server, requests of the chosen user go through Handle,
 * which drops repeated operations and runs the matching action inside OnBag. OnBag copies the
 * record's item counts into bag_, lets the action work on that copy and writes the changed counts
 * back; CoinDraw bypasses the copy and changes the record directly. Before Attach, bag_ itself
 * serves as the player's bag. mutex_ guards the shared state and is taken after the server's own
 * lock, so code here releases it before calling the server.
 */
#include "sandbox/game/ShopScenario.h"

#include <algorithm>
#include <tuple>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/RecordItems.h"

namespace sandbox::game {

namespace {
public_::Item Item(int32_t key, int64_t count) { return protocol::ItemFromKey(key, count); }

response::Goods MakeGoods(int32_t id, public_::Item price, std::vector<public_::Item> rewards, int32_t buyLeft,
                          const std::string& style, const std::string& sku = {}) {
    response::Goods g;
    g.set_id(id);
    g.set_sku(sku);
    *g.mutable_price() = price;
    for (auto& r : rewards) *g.add_rewards() = r;
    g.set_buyleft(buyLeft);
    // The starting stock doubles as the maximum; later purchases lower buyleft and leave maxcnt as
    // it is.
    g.set_maxcnt(buyLeft);
    g.set_styleid(style);
    return g;
}

// Success carries code 1 by default. Refusal builds its message separately, with a code and no
// data.
ws_proto::GeneralMsgData Message(const std::string& event, const google::protobuf::MessageLite& data, int32_t code = 1) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data.SerializeAsString());
    msg.set_errcode(code);
    return msg;
}

// The server's rates: rarity -> probability, and the animal models of each rarity.
const std::vector<std::pair<int32_t, double>> kRates = {{1, 0.6}, {2, 0.3}, {3, 0.1}};
// The leading digit of a model key must equal the rarity it is listed under, because RarityOf
// derives the rarity from the key. Draw looks pools up with at(), so a rarity in kRates without a
// pool here would throw.
const std::map<int32_t, std::vector<int32_t>> kPools = {{1, {10102, 10202}}, {2, {20102}}, {3, {30102}}};

// The Coin rule: its rates and, by the record's draw count, the models each stage draws from.
struct CoinStage {
    int32_t start, end;
    std::vector<int32_t> models;
};
const std::vector<std::pair<int32_t, double>> kCoinRates = {{1, 0.7}, {2, 0.3}};
const std::vector<CoinStage> kCoinStages = {{0, ShopScenario::kCoinStageStart, {10102, 10202}},
                                            {ShopScenario::kCoinStageStart, ShopScenario::kCoinStageEnd, {10102, 10202, 20102}}};

// A rarity of `rates` by a roll in [0, 1).
int32_t RollRarity(const std::vector<std::pair<int32_t, double>>& rates, double r) {
    // Walks the rates, taking each probability off the roll until the rest falls inside one. With
    // kRates, 0.75 is not below 0.6, leaves 0.15, and that is below 0.3, so the rarity is 2.
    for (const auto& [rarity, p] : rates) {
        if (r < p) return rarity;
        r -= p;
    }
    // Reached when rounding leaves the sum of the rates slightly under the roll; the last rarity
    // then absorbs the remainder. `rates` must not be empty.
    return rates.back().first;
}

// An item key packs the id and, in its last two digits, the type: 10102 becomes Id 101, Type 2.
std::string ItemJson(int32_t key) {
    return "{\"Id\":" + std::to_string(key / 100) + ",\"Type\":" + std::to_string(key % 100) + ",\"Count\":1}";
}
// Probabilities are written as percentages, so 0.6 becomes 60.000000. The caller supplies the
// surrounding brackets.
std::string RatesJson(const std::vector<std::pair<int32_t, double>>& rates) {
    std::string out;
    for (const auto& [rarity, p] : rates) {
        if (!out.empty()) out += ",";
        out += "{\"rarity\":" + std::to_string(rarity) + ",\"probability\":" + std::to_string(p * 100) + "}";
    }
    return out;
}
}  // namespace

// Integer division leaves the leading digits: 10202 gives 1 and 20102 gives 2.
int32_t ShopScenario::RarityOf(int32_t modelKey) { return modelKey / 10000; }

namespace {
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// Adds the drawn animals to the owner's bundle; the record changes the client is told.
protocol::UserDataSync Adopt(::Core::Model::Animal::AnimalDataBundle& bundle, const std::vector<response::AnimalInfo>& drawn) {
    namespace A = ::Core::Model::Animal;
    // Each animal becomes one change entry under its own map path, followed by one entry for the
    // id counter, so the client can apply the same additions as the record.
    protocol::UserDataSync sync;
    int32_t top = bundle.uniqueIncId.Value();
    for (const auto& d : drawn) {
        auto a = std::make_shared<A::AnimalData>();
        a->id = d.id();
        a->modelId = d.modelid();
        a->star = d.star();
        // The counter moves up to the highest id given out and never backwards, which keeps later
        // numbering clear of these animals.
        top = std::max(top, d.id());
        auto* item = sync.add_data_change_list();
        item->set_pattern("animal.animalMap." + std::to_string(d.id()));
        // The value is packed before the shared pointer is moved into the map below; afterwards
        // `a` would be null.
        item->set_value(Pack(*a));
        bundle.animalMap.SetItem(d.id(), std::move(a));
    }
    // The counter is set without raising its change event; the entry added below tells the client
    // the new value instead.
    bundle.uniqueIncId.SetValueWithoutEvent(top);
    auto* item = sync.add_data_change_list();
    item->set_pattern("animal.uniqueIncId");
    item->set_value(Pack(top));
    return sync;
}
}  // namespace

ShopScenario::ShopScenario(uint32_t seed, int64_t serverTime) : random_(seed) {
    // Must come before any record value is packed, since Pack relies on the registered formatters.
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);  // record packing
    auto tab = [&](int32_t id, int32_t type, int32_t navbar, const std::string& style) {
        auto* t = tabs_.add_tabs();
        t->set_tabid(id);
        t->set_tabtype(type);
        t->set_displaynavbar(navbar);
        t->set_styleid(style);
        return t;
    };
    auto window = [](response::ShopTabItem* t, int32_t id, const std::string& style, std::vector<int32_t> goods, int64_t refresh) {
        auto* w = t->add_windows();
        w->set_windowid(id);
        w->set_styleid(style);
        w->set_refreshts(refresh);
        for (int32_t g : goods) w->add_goodsids(g);
    };
    // The goods ids listed in the windows refer to entries added to goods_ below, so a new id
    // needs both.
    auto* main = tab(1, 1, 1, "main");
    window(main, 101, "normal", {kCoinGoods, kGemGoods, kFreeGoods}, 0);
    window(main, 102, "bundle", {kBundleGoods}, serverTime + 3600);
    auto* money = tab(2, 1, 0, "money");
    window(money, 201, "normal", {kMoneyGoods}, serverTime + 86400);
    auto* other = tab(3, 2, 1, "main");
    window(other, 301, "normal", {kCoinGoods}, 0);

    *goods_.add_goods() = MakeGoods(kCoinGoods, Item(kCoin, 100), {Item(501, 3)}, 3, "normal");
    *goods_.add_goods() = MakeGoods(kGemGoods, Item(kGem, 10), {Item(kCoin, 500)}, 99, "normal");
    *goods_.add_goods() = MakeGoods(kFreeGoods, Item(kCoin, 0), {Item(501, 1)}, 1, "free");
    *goods_.add_goods() = MakeGoods(kMoneyGoods, Item(kGem, 0), {Item(kGem, 100)}, 5, "normal", "gems_100");
    auto bundle = MakeGoods(kBundleGoods, Item(kGem, 30), {Item(501, 4), Item(502, 4), Item(503, 4), Item(504, 4)}, 2, "bundle");
    bundle.set_discount(2500);
    *goods_.add_goods() = bundle;

    // Recommends the gem-priced coin pack in connection with coins, the same pairing that
    // ResourceConfigJson publishes.
    auto* list = recommend_.add_recommendlist();
    list->add_resourcelist(kCoin);
    list->set_tabtype(1);
    auto* range = list->add_recommenditemrange();
    range->set_goodid(kGemGoods);
    (*range->mutable_recommendrange())[kCoin].set_start(1);
    (*range->mutable_recommendrange())[kCoin].set_end(-1);

    // The order of the costs matters: Draw takes the first one the bag can pay, so gems go before
    // tickets. The ten-fold draw costs 100 gems or, failing that, 10 tickets.
    for (auto [id, count] : std::vector<std::pair<int32_t, int32_t>>{{kMultiDraw, 10}, {kSingleDraw, 1}}) {
        auto* d = draws_.add_drawinfo();
        d->set_drawid(id);
        d->set_drawcnt(count);
        d->set_drawshowrule(kDrawShowRule);
        *d->add_costs() = Item(kGem, 10 * count);
        *d->add_costs() = Item(kDrawTicket, count);
    }
    // These draws carry the coin show rule, which is what makes Draw hand them to CoinDraw. Coins
    // are their single cost.
    for (auto [id, count, price] : std::vector<std::tuple<int32_t, int32_t, int64_t>>{{kCoinMultiDraw, 10, kCoinMultiDrawPrice},
                                                                                     {kCoinSingleDraw, 1, kCoinDrawPrice}}) {
        auto* d = draws_.add_drawinfo();
        d->set_drawid(id);
        d->set_drawcnt(count);
        d->set_drawshowrule(kCoinDrawShowRule);
        *d->add_costs() = Item(kCoin, price);
    }
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::LoginPushes() const {
    // goods_ changes with purchases, so the messages are serialized under the lock and show the
    // stock of that moment.
    std::lock_guard lock(mutex_);
    return {Message("game.shop.tab.sync", tabs_), Message("game.shop.goods.sync", goods_),
            Message("game.resource.recommend", recommend_), Message("game.draw.info", draws_)};
}

// The pools, stages and rates come from the same tables the draws roll on, so a change there
// reaches the published configuration too. The outer keys are the show rules that the draw offers
// carry, which is how an offer is matched to its configuration.
std::string ShopScenario::DrawConfigJson() {
    std::string pool;
    for (const auto& [rarity, models] : kPools)
        for (int32_t key : models) pool += (pool.empty() ? "" : ",") + ItemJson(key);
    std::string stages;
    for (const auto& stage : kCoinStages) {
        std::string rewards;
        for (int32_t key : stage.models) rewards += (rewards.empty() ? "" : ",") + ItemJson(key);
        stages += std::string(stages.empty() ? "" : ",") + "{\"start\":" + std::to_string(stage.start) + ",\"end\":" +
                  std::to_string(stage.end) + ",\"reward\":[" + rewards + "]}";
    }
    return "{\"drawShowCfg\":{\"" + std::to_string(kDrawShowRule) + "\":{\"rewardPool\":[{\"start\":0,\"end\":-1,\"reward\":[" + pool +
           "]}],\"rewardProbability\":[{\"start\":0,\"end\":-1,\"rarityShow\":[" + RatesJson(kRates) + "]}],\"drawType\":1},\"" +
           std::to_string(kCoinDrawShowRule) + "\":{\"rewardPool\":[" + stages +
           "],\"rewardProbability\":[{\"start\":0,\"end\":-1,\"rarityShow\":[" + RatesJson(kCoinRates) + "]}],\"drawType\":2}}}";
}

std::string ShopScenario::ResourceConfigJson() {
    return "{\"quickPurCfg\":{\"" + std::to_string(kCoin) + "\":{\"itemId\":" + std::to_string(kCoin) + ",\"goodsId\":[" +
           std::to_string(kGemGoods) + "]}}}";
}

// The module name serves both as the identifier and as the last part of the url, so whatever
// serves baseUrl must answer /cfg/draw_config and /cfg/basic_resource_cfg.
std::string ShopScenario::ConfigSync(const std::string& baseUrl, int32_t version) {
    response::ConfigSyncData sync;
    for (const char* name : {"draw_config", "basic_resource_cfg"}) {
        auto* item = sync.add_configlist();
        item->set_module(name);
        item->set_url(baseUrl + "/cfg/" + name);
        item->set_configversion(version);
        item->set_requireitem(true);
    }
    return sync.SerializeAsString();
}

// Reports balances without any change entries. Unattached, it lists all of bag_; attached, it
// reads current counts from the server's record, but just for the keys in dealt_, meaning those
// this shop has set or touched.
ws_proto::GeneralMsgData ShopScenario::BagSync() const {
    response::ItemChangeInfo info;
    info.set_source("login");
    GameServer* server = nullptr;
    int32_t userId = 0;
    std::set<int32_t> keys;
    {
        std::lock_guard lock(mutex_);
        if (!server_) {
            for (const auto& [key, count] : bag_) *info.add_balance() = Item(key, count);
            return Message("game.item.change", info);
        }
        server = server_;
        userId = userId_;
        // The keys are copied because dealt_ may change as soon as the lock is released.
        keys = dealt_;
    }
    const auto user = server->User(userId);  // not under the shop's lock: the server calls in with its own held
    for (int32_t key : keys) *info.add_balance() = Item(key, RecordCount(*user, key));
    return Message("game.item.change", info);
}

// Takes no lock, so the caller must hold mutex_. The pointer leads into goods_ itself, and a
// change made through it is a change to the live stock.
response::Goods* ShopScenario::Find(int32_t goodsId) {
    for (auto& g : *goods_.mutable_goods())
        if (g.id() == goodsId) return &g;
    return nullptr;
}

// An unknown goods id is ignored.
void ShopScenario::SetBuyLeft(int32_t goodsId, int32_t left) {
    std::lock_guard lock(mutex_);
    if (auto* g = Find(goodsId)) g->set_buyleft(left);
}

// Once attached, the record is the source of truth, because bag_ is then just the copy left by the
// last OnBag call. An item the bag does not hold counts as 0.
int64_t ShopScenario::Count(int32_t key) const {
    GameServer* server = nullptr;
    int32_t userId = 0;
    {
        std::lock_guard lock(mutex_);
        if (!server_) {
            auto it = bag_.find(key);
            return it == bag_.end() ? 0 : it->second;
        }
        server = server_;
        userId = userId_;
    }
    return RecordCount(*server->User(userId), key);
}

// Sets the count outright instead of adding to it. The key goes into dealt_ so that BagSync
// reports it after Attach as well.
void ShopScenario::Hold(int32_t key, int64_t count) {
    GameServer* server = nullptr;
    int32_t userId = 0;
    {
        std::lock_guard lock(mutex_);
        bag_[key] = count;
        dealt_.insert(key);
        server = server_;
        userId = userId_;
    }
    // Runs after mutex_ is released, as Update enters the server's lock. The empty list means the
    // change is made without any message to the client.
    if (server)
        server->Update(userId, [key, count](::Core::Model::Base::UserData& user) {
            SetRecordCount(user, key, count);
            return std::vector<ws_proto::GeneralMsgData>{};
        });
}

// Returns -1 for unknown goods, which keeps them apart from sold-out goods at 0.
int32_t ShopScenario::BuyLeft(int32_t goodsId) const {
    std::lock_guard lock(mutex_);
    for (const auto& g : goods_.goods())
        if (g.id() == goodsId) return g.buyleft();
    return -1;
}

// Applies once, to the next draw of either kind that gets as far as paying; a refused draw leaves
// the script in place. An empty draw still costs its price, and a silent one omits the result
// event.
void ShopScenario::ScriptNextDraw(bool emptyResult, bool silent) {
    std::lock_guard lock(mutex_);
    nextEmpty_ = emptyResult;
    nextSilent_ = silent;
}

ws_proto::GeneralMsgData ShopScenario::Refusal(const std::string& event, int32_t code) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_errcode(code);
    return msg;
}

// Must be called after bag_ has been updated, because it works backwards from the current count.
// If 100 coins were just spent and 100 remain, the change is -100 and the count before is 100 -
// (-100) = 200.
ws_proto::GeneralMsgData ShopScenario::ItemChange(const std::string& source, const std::vector<public_::Item>& gained,
                                                  const std::vector<public_::Item>& spent,
                                                  const std::vector<response::AnimalInfo>& animals) const {
    response::ItemChangeInfo info;
    info.set_source(source);
    // Collecting the keys in a set gives one balance entry per item, even when it occurs in
    // several changes.
    std::set<int32_t> keys;
    auto add = [&](const public_::Item& item, int64_t signedCount) {
        const int32_t key = protocol::ItemKeyOf(item);
        auto* c = info.add_changes();
        auto it = bag_.find(key);
        const int64_t now = it == bag_.end() ? 0 : it->second;
        *c->mutable_before() = Item(key, now - signedCount);
        *c->mutable_item() = Item(key, signedCount);
        keys.insert(key);
    };
    for (const auto& s : spent) add(s, -s.count());
    for (const auto& g : gained) add(g, g.count());
    for (int32_t key : keys) {
        auto it = bag_.find(key);
        *info.add_balance() = Item(key, it == bag_.end() ? 0 : it->second);
    }
    for (const auto& a : animals) *info.add_animalinfo() = a;
    return Message("game.item.change", info);
}

// For an unknown id the message is still built, with an empty map.
ws_proto::GeneralMsgData ShopScenario::GoodsChange(int32_t goodsId) const {
    response::GoodsChangeResp change;
    for (const auto& g : goods_.goods())
        if (g.id() == goodsId) (*change.mutable_goodsbuyleft())[goodsId] = g.buyleft();
    return Message("game.shop.goods.change", change);
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::Handle(const std::string& operation, const std::string& event,
                                                           const std::string& data) {
    return Handle(operation, event, data, nullptr);
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::Handle(const std::string& operation, const std::string& event,
                                                           const std::string& data, ::Core::Model::Base::UserData* owner) {
    // When called through Attach, the server's lock is already held here, so nothing below may
    // call back into the server.
    std::lock_guard lock(mutex_);
    const bool order = event == kOrderCreate || event == kOrderVerify || event == kOrderFail;
    // Events of other scenarios leave before their operation is recorded, so they do not fill
    // operations_.
    if (!order && event != "shop.buy.goods" && event != "shop.multi.item.convert" && event != "claw.random.reward") return {};
    // The operation is remembered before its outcome is known: resending one that was refused
    // yields no answer, and a new attempt needs a new operation. An empty operation is not checked
    // for repeats.
    if (!operation.empty() && !operations_.insert(operation).second) return {};
    // Without an attached server the record is withheld from OnBag, so bag_ keeps its own counts.
    // Draw still receives the owner, whose animals it may extend.
    return OnBag(server_ ? owner : nullptr, [&] {
        if (order) return Order(event, data);
        if (event == "shop.buy.goods") return Buy(data);
        if (event == "shop.multi.item.convert") return Convert(data);
        return Draw(data, owner);
    });
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::OnBag(::Core::Model::Base::UserData* record,
                                                          const std::function<std::vector<ws_proto::GeneralMsgData>()>& op) {
    // Without a record, or without its base data, the action runs on bag_ as it stands and nothing
    // is written back.
    if (!record || !record->baseData) return op();
    bag_.clear();
    for (const auto& [key, item] : record->baseData->items)
        if (item) bag_[key] = item->count;
    const std::map<int32_t, int64_t> before = bag_;
    auto out = op();
    // Writes back just the counts that differ from the snapshot, so changes an action made
    // directly in the record, as CoinDraw does, are not overwritten. The loop walks bag_, so an
    // action must set a used-up item to 0 instead of erasing it, or the record would keep the old
    // count.
    for (const auto& [key, count] : bag_) {
        auto was = before.find(key);
        if (was != before.end() && was->second == count) continue;
        SetRecordCount(*record, key, count);
        dealt_.insert(key);
    }
    return out;
}

// All checks come before the first change, so a refusal leaves bag and stock untouched. Buying two
// of kCoinGoods costs 2 * 100 coins, gives 2 * 3 of item 501 and lowers the stock from 3 to 1.
std::vector<ws_proto::GeneralMsgData> ShopScenario::Buy(const std::string& data) {
    request::BugGoodsReq req;
    if (!req.ParseFromString(data) || req.goods_size() != 1) return {Refusal("shop.buy.goods", kErrBadRequest)};
    const auto& info = req.goods(0);
    response::Goods* goods = Find(info.id());
    // Goods with a sku are paid through the store and granted by PurchaseLocked, so they cannot be
    // bought from the bag.
    if (!goods || !goods->sku().empty()) return {Refusal("shop.buy.goods", kErrUnknownGoods)};
    if (info.count() < 1 || goods->buyleft() < info.count()) return {Refusal("shop.buy.goods", kErrSoldOut)};
    const int32_t priceKey = protocol::ItemKeyOf(goods->price());
    const int64_t cost = goods->price().count() * info.count();
    if (bag_[priceKey] < cost) return {Refusal("shop.buy.goods", kErrShort)};
    bag_[priceKey] -= cost;
    std::vector<public_::Item> gained;
    for (const auto& r : goods->rewards()) {
        bag_[protocol::ItemKeyOf(r)] += r.count() * info.count();
        gained.push_back(Item(protocol::ItemKeyOf(r), r.count() * info.count()));
    }
    goods->set_buyleft(goods->buyleft() - info.count());
    std::vector<public_::Item> spent;
    // Free goods get no spent entry, which avoids a change of zero in the message.
    if (cost > 0) spent.push_back(Item(priceKey, cost));
    return {ItemChange("shop", gained, spent), GoodsChange(goods->id())};
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::Convert(const std::string& data) {
    request::ShopMultiItemConvertReq req;
    if (!req.ParseFromString(data) || req.itemconvert_size() == 0) return {Refusal("shop.multi.item.convert", kErrBadRequest)};
    int64_t cost = 0;
    // The first pass checks every line and adds up the gem cost; gains are granted in a second
    // pass, so a bad later line cannot leave a half-done conversion.
    for (const auto& c : req.itemconvert()) {
        if (c.convertcnt() < 1) return {Refusal("shop.multi.item.convert", kErrBadRequest)};
        cost += c.convertcnt() * convertRate_;
    }
    if (bag_[kGem] < cost) return {Refusal("shop.multi.item.convert", kErrShort)};
    bag_[kGem] -= cost;
    std::vector<public_::Item> gained;
    for (const auto& c : req.itemconvert()) {
        bag_[c.convertid()] += c.convertcnt();
        gained.push_back(Item(c.convertid(), c.convertcnt()));
    }
    // Gains and cost travel as two messages with different sources. Both are built after bag_
    // holds the final counts.
    return {ItemChange("shop.item.convert", gained, {}), ItemChange("shop.item.convert.cost", {}, {Item(kGem, cost)})};
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::Draw(const std::string& data, ::Core::Model::Base::UserData* owner) {
    request::ClawRandomRewardReq req;
    if (!req.ParseFromString(data)) return {Refusal("claw.random.reward", kErrBadRequest)};
    const response::DrawCostInfo* draw = nullptr;
    for (const auto& d : draws_.drawinfo())
        if (d.drawid() == req.clawid()) draw = &d;
    if (!draw) return {Refusal("claw.random.reward", kErrUnknownDraw)};
    if (draw->drawshowrule() == kCoinDrawShowRule) return CoinDraw(*draw, owner);
    const public_::Item* cost = nullptr;
    // Takes the first affordable cost in the order the constructor listed them. The pointer leads
    // into draws_, which stays unchanged while the draw runs.
    for (const auto& c : draw->costs())
        if (bag_[protocol::ItemKeyOf(c)] >= c.count()) {
            cost = &c;
            break;
        }
    if (!cost) return {Refusal("claw.random.reward", kErrShort)};
    bag_[protocol::ItemKeyOf(*cost)] -= cost->count();
    counter_ += draw->drawcnt();
    // The script is consumed here, after payment, so it affects exactly one draw.
    const bool empty = nextEmpty_, silent = nextSilent_;
    nextEmpty_ = nextSilent_ = false;
    response::AnimalInfoResp result;
    auto* bundle = owner && owner->animal ? owner->animal.get() : nullptr;
    // One numbering with what the record already owns (seeded animals, the arena's athletes).
    if (bundle) nextAnimalId_ = std::max(nextAnimalId_, bundle->uniqueIncId.Value() + 1);
    if (!empty) {
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        for (int32_t i = 0; i < draw->drawcnt(); ++i) {
            // Two rolls per animal: one picks the rarity, the other a model evenly from that
            // rarity's pool.
            const auto& pool = kPools.at(RollRarity(kRates, roll(random_)));
            response::AnimalInfo animal;
            animal.set_id(nextAnimalId_++);
            animal.set_star(1);
            animal.set_modelid(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random_)]);
            animals_.push_back(animal);
            *result.add_animalinfo() = animal;
        }
    }
    std::vector<response::AnimalInfo> got(result.animalinfo().begin(), result.animalinfo().end());
    auto change = ItemChange("random.claw.rare.animal", {}, {Item(protocol::ItemKeyOf(*cost), cost->count())}, got);
    // The record is extended and its changes attached to the same message that reports the cost,
    // so the client receives both together.
    if (bundle && !got.empty()) change.set_datachange(Adopt(*bundle, got).SerializeAsString());
    if (silent) return {change};
    return {change, Message("game.claw.random.rare.animal.reward", result)};
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::CoinDraw(const response::DrawCostInfo& draw, ::Core::Model::Base::UserData* owner) {
    // A refusal also answers the result event with no animals, which closes the client's waiting
    // result dialog.
    const auto refuse = [](int32_t code) {
        return std::vector<ws_proto::GeneralMsgData>{Refusal("claw.random.reward", code),
                                                     Message("game.claw.random.animal.reward", response::AnimalInfoResp{})};
    };
    // This draw needs the server's record for both the coins and the draw count; without it there
    // is nothing to pay from, hence the same code as for too few coins.
    if (!owner || !owner->baseData || !owner->animal) return refuse(kErrShort);
    auto& bundle = *owner->animal;
    const public_::Item* cost = nullptr;
    for (const auto& c : draw.costs())
        if (RecordCount(*owner, protocol::ItemKeyOf(c)) >= c.count()) {
            cost = &c;
            break;
        }
    if (!cost) return refuse(kErrShort);
    // The stage follows from the count before this draw and holds for all of it, so a ten-fold
    // draw that crosses a boundary still uses the stage it began in.
    const int32_t times = bundle.animalDrawTimes.Value();
    const CoinStage* stage = nullptr;
    for (const auto& s : kCoinStages)
        if (s.start <= times && times < s.end) stage = &s;
    if (!stage) return refuse(kErrUnknownDraw);

    const int32_t costKey = protocol::ItemKeyOf(*cost);
    // Payment goes straight to the record. bag_ is not touched, so OnBag sees no difference in
    // this key, and the key has to be added to dealt_ by hand.
    const int64_t before = RecordCount(*owner, costKey);
    SetRecordCount(*owner, costKey, before - cost->count());
    dealt_.insert(costKey);

    const bool empty = nextEmpty_, silent = nextSilent_;
    nextEmpty_ = nextSilent_ = false;
    nextAnimalId_ = std::max(nextAnimalId_, bundle.uniqueIncId.Value() + 1);
    response::AnimalInfoResp result;
    if (!empty) {
        std::uniform_real_distribution<double> roll(0.0, 1.0);
        for (int32_t i = 0; i < draw.drawcnt(); ++i) {
            // The rolled rarity's models of the stage; a stage without that rarity draws from all of it.
            const int32_t rarity = RollRarity(kCoinRates, roll(random_));
            std::vector<int32_t> pool;
            for (int32_t key : stage->models)
                if (RarityOf(key) == rarity) pool.push_back(key);
            // The first stage lists just rarity 1 models, so a roll of 0.8, which gives rarity 2
            // under kCoinRates, ends up here and draws from both of them.
            if (pool.empty()) pool = stage->models;
            response::AnimalInfo animal;
            animal.set_id(nextAnimalId_++);
            animal.set_star(1);
            animal.set_modelid(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random_)]);
            animals_.push_back(animal);
            *result.add_animalinfo() = animal;
        }
    }
    const std::vector<response::AnimalInfo> got(result.animalinfo().begin(), result.animalinfo().end());
    protocol::UserDataSync sync = got.empty() ? protocol::UserDataSync() : Adopt(bundle, got);
    // The count advances by the number of draws paid for, even when the script left the result
    // empty, and is sent to the client along with any new animals.
    bundle.animalDrawTimes.SetValueWithoutEvent(times + draw.drawcnt());
    auto* drawn = sync.add_data_change_list();
    drawn->set_pattern("animal.animalDrawTimes");
    drawn->set_value(Pack(times + draw.drawcnt()));

    // Built by hand because ItemChange reads its counts from bag_, which does not contain this
    // payment.
    response::ItemChangeInfo info;
    info.set_source("random.claw.animal");
    auto* c = info.add_changes();
    *c->mutable_before() = Item(costKey, before);
    *c->mutable_item() = Item(costKey, -cost->count());
    *info.add_balance() = Item(costKey, before - cost->count());
    for (const auto& a : got) *info.add_animalinfo() = a;
    auto change = Message("game.item.change", info);
    change.set_datachange(sync.SerializeAsString());
    if (silent) return {change};
    return {change, Message("game.claw.random.animal.reward", result)};
}

// Grants one store purchase without an order event. The messages go back to the caller, and Update
// receives an empty list so that it does not get them as well.
std::vector<ws_proto::GeneralMsgData> ShopScenario::PurchaseVerified(int32_t goodsId) {
    GameServer* server = nullptr;
    int32_t userId = 0;
    {
        std::lock_guard lock(mutex_);
        // Unattached, the purchase works on bag_ under the lock already held.
        if (!server_) return PurchaseLocked(goodsId);
        server = server_;
        userId = userId_;
    }
    std::vector<ws_proto::GeneralMsgData> out;
    // mutex_ was released above and is taken again inside the callback, keeping the order server
    // first, shop second. Holding it across Update could deadlock with a request arriving through
    // Attach.
    server->Update(userId, [&](::Core::Model::Base::UserData& user) {
        std::lock_guard lock(mutex_);
        out = OnBag(&user, [&] { return PurchaseLocked(goodsId); });
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    return out;
}

// The caller holds mutex_. An empty result means nothing was granted: the goods are unknown, have
// no sku or are sold out.
std::vector<ws_proto::GeneralMsgData> ShopScenario::PurchaseLocked(int32_t goodsId) {
    response::Goods* goods = Find(goodsId);
    if (!goods || goods->sku().empty() || goods->buyleft() < 1) return {};
    std::vector<public_::Item> gained;
    for (const auto& r : goods->rewards()) {
        bag_[protocol::ItemKeyOf(r)] += r.count();
        gained.push_back(r);
    }
    goods->set_buyleft(goods->buyleft() - 1);
    ++grants_;
    return {ItemChange("shop", gained, {}), GoodsChange(goodsId)};
}

std::vector<ws_proto::GeneralMsgData> ShopScenario::Order(const std::string& event, const std::string& data) {
    // Creating an order notes which goods it is for; stock and bag stay as they are until
    // verification.
    if (event == kOrderCreate) {
        request::OrderCreateReq req;
        if (!req.ParseFromString(data)) return {Refusal(event, kErrBadRequest)};
        const response::Goods* goods = Find(req.goodsid());
        if (!goods || goods->sku().empty()) return {Refusal(event, kErrUnknownGoods)};
        if (goods->buyleft() < 1) return {Refusal(event, kErrSoldOut)};
        response::OrderCreateResp resp;
        resp.set_orderid("order-" + std::to_string(nextOrder_++));
        orders_[resp.orderid()] = goods->id();
        return {Message(event, resp)};
    }
    if (event == kOrderVerify) {
        request::OrderVerifyReq req;
        if (!req.ParseFromString(data)) return {Refusal(event, kErrBadRequest)};
        if (req.token().empty() || req.transactionid().empty()) return {Refusal(event, kErrReceipt)};
        // The transaction id, not the order id, decides whether a purchase was already granted.
        if (verified_.count(req.transactionid())) return {Message(event, response::OrderVerifyResp())};  // a repeat: success, nothing more
        const response::Goods* goods = nullptr;
        for (const auto& g : goods_.goods())
            if (!goods && !g.sku().empty() && g.sku() == req.sku()) goods = &g;
        if (!goods) return {Refusal(event, kErrReceipt)};
        auto out = PurchaseLocked(goods->id());
        if (out.empty()) return {Refusal(event, kErrSoldOut)};
        // Recorded after the grant succeeded, so a transaction refused as sold out can be verified
        // again once there is stock.
        verified_.insert(req.transactionid());
        response::OrderVerifyResp resp;
        resp.set_goodsid(goods->id());
        resp.set_buyleft(goods->buyleft());
        out.push_back(Message(event, resp));  // after the gains, so the bag holds them when the purchase ends
        return out;
    }
    // What remains is the failure report. It gets no answer; the order is dropped and its error
    // number kept for PayFails.
    request::OrderFailSyncReq req;
    if (req.ParseFromString(data)) {
        payFails_.emplace_back(req.orderid(), req.errno_());
        orders_.erase(req.orderid());
    }
    return {};
}

std::map<std::string, int32_t> ShopScenario::Orders() const {
    std::lock_guard lock(mutex_);
    return orders_;
}

std::vector<std::pair<std::string, int32_t>> ShopScenario::PayFails() const {
    std::lock_guard lock(mutex_);
    return payFails_;
}

// Returns 0 for an empty or unknown sku. The empty case needs its own test because goods sold for
// items carry an empty sku and would match.
int32_t ShopScenario::GoodsOfSku(const std::string& sku) const {
    std::lock_guard lock(mutex_);
    for (const auto& g : goods_.goods())
        if (!sku.empty() && g.sku() == sku) return g.id();
    return 0;
}

void ShopScenario::Attach(GameServer& server, int32_t userId) {
    {
        std::lock_guard lock(mutex_);
        server_ = &server;
        userId_ = userId;
    }
    // The handler keeps `this` and a reference to the server, so both must outlive its
    // registration. It is added after mutex_ is released.
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        // Update supplies the user's live record, and what Handle returns becomes the callback's
        // result. The request is captured by reference, so the callback has to run before the
        // handler returns.
        server.Update(userId, [this, &req](::Core::Model::Base::UserData& user) {
            return Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data(), &user);
        });
    });
}

}  // namespace sandbox::game
