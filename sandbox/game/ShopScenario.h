#pragma once
// The sandbox game server's shop and draws: a fixture catalogue (tabs of several shop types,
// windows with countdowns, bundles, goods for coins, gems, free and for money), a recommendation,
// two Rare draws and two Coin draws, and the server's own rules: it prices from its bag (its
// own, or once attached the user's record), grants, deducts, draws by its seeded source at its
// configured rates and counts Rare draws towards the counter reward. A Coin draw is paid from
// the user's record (refused without one): its animals come from the reward-pool stage of the
// record's draw count, which each draw raises by its count. Each operation acts once. No
// transport: the host hands requests in and sends the returned messages (Attach wires it to a
// GameServer, sequenced for the reliable layer's pulls). Given the user's record, drawn animals
// join its animal bundle: numbered on from its uniqueIncId, their records ride on the draw's
// item change, so the game server reports them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ShopScenario {
public:
    static constexpr int32_t kCoin = 101;
    static constexpr int32_t kGem = 3601;
    static constexpr int32_t kDrawTicket = 701;
    // Goods of the fixture.
    static constexpr int32_t kCoinGoods = 1001;   // 100 coins -> 3 of item 501, 3 left
    static constexpr int32_t kGemGoods = 1002;    // 10 gems -> 500 coins
    static constexpr int32_t kFreeGoods = 1003;   // free, once
    static constexpr int32_t kMoneyGoods = 1004;  // sku "gems_100" -> 100 gems
    static constexpr int32_t kBundleGoods = 1005; // discount 2500, packs of 4
    static constexpr int32_t kSingleDraw = 1;     // Rare, 1 animal
    static constexpr int32_t kMultiDraw = 2;      // Rare, 10 animals
    static constexpr int32_t kDrawShowRule = 11;
    static constexpr int32_t kCoinSingleDraw = 3;  // Coin, 1 animal for 100 coins
    static constexpr int32_t kCoinMultiDraw = 4;   // Coin, 10 animals for 900 coins
    static constexpr int32_t kCoinDrawShowRule = 12;
    static constexpr int64_t kCoinDrawPrice = 100, kCoinMultiDrawPrice = 900;
    // The Coin rule's pool stages by the record's draw count: [0, 10) and from 10 on.
    static constexpr int32_t kCoinStageStart = 10, kCoinStageEnd = 1'000'000;
    static constexpr int32_t kCounterId = 1;
    // Refusal codes (error codes of the replies).
    static constexpr int32_t kErrUnknownGoods = 50001;
    static constexpr int32_t kErrSoldOut = 50002;
    static constexpr int32_t kErrShort = 50003;
    static constexpr int32_t kErrBadRequest = 50004;
    static constexpr int32_t kErrUnknownDraw = 50005;
    static constexpr int32_t kErrReceipt = 50006;  // a receipt of no money goods, or without token or transaction

    // The purchase requests, answered by a push of the same event.
    static constexpr const char* kOrderCreate = "shop.order.create";
    static constexpr const char* kOrderVerify = "shop.order.verify";
    static constexpr const char* kOrderFail = "shop.order.fail";

    explicit ShopScenario(uint32_t seed = 7, int64_t serverTime = 1'700'000'000);

    // Pushed after login: "game.shop.tab.sync", "game.shop.goods.sync", "game.resource.recommend",
    // "game.draw.info".
    std::vector<ws_proto::GeneralMsgData> LoginPushes() const;
    // The configuration the server publishes for its shop: "draw_config" (the draw rules' pools
    // and rarity probabilities, in percent, as the server draws) and "basic_resource_cfg" (the
    // quick purchase offers: coins by the gem goods), as JSON documents; and the
    // "game.config.sync" data (an encoded ConfigSyncData) naming both, served under `baseUrl`
    // + "/cfg/<name>".
    static std::string DrawConfigJson();
    static std::string ResourceConfigJson();
    static std::string ConfigSync(const std::string& baseUrl, int32_t version = 1);
    // The whole bag as balances ("game.item.change" from "login", no changes): what a client
    // that starts again learns of the server's counts (attached: the record's counts of the
    // items the shop held or dealt in).
    ws_proto::GeneralMsgData BagSync() const;
    // An event request ("shop.buy.goods", "shop.multi.item.convert", "claw.random.reward", and the
    // purchase requests: "shop.order.create" gives an order id for money goods that are left,
    // "shop.order.verify" grants the goods of the receipt's sku once per transaction id (a repeat
    // answers success and grants nothing), "shop.order.fail" is recorded, unanswered); an
    // operation seen before, or another event, gives nothing.
    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);
    // ... with the user's record (null: none), which a draw's animals join.
    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data, ::Core::Model::Base::UserData* owner);
    // A store purchase the shop service verified: the goods' rewards, once per call.
    std::vector<ws_proto::GeneralMsgData> PurchaseVerified(int32_t goodsId);
    // The money goods sold under the sku, or 0.
    int32_t GoodsOfSku(const std::string& sku) const;

    // The draw service's scripted answers: the next draw gives no animals, or nothing at all.
    void ScriptNextDraw(bool emptyResult, bool silent);
    // How many coins a conversion of one unit costs the server (it may differ from the client's table).
    void SetConvertRate(int64_t coinsPerUnit) { convertRate_ = coinsPerUnit; }
    // Sets the bag's count of `key` (attached: the user's record's).
    void Hold(int32_t key, int64_t count);
    void SetBuyLeft(int32_t goodsId, int32_t left);

    // The bag's count of `key` (attached: the user's record's).
    int64_t Count(int32_t key) const;
    int32_t BuyLeft(int32_t goodsId) const;
    int64_t CounterProgress() const { return counter_; }
    const std::vector<response::AnimalInfo>& Animals() const { return animals_; }
    int32_t Grants() const { return grants_; }
    // The orders made and not failed (order id -> goods id), and the reported failures (order id, code).
    std::map<std::string, int32_t> Orders() const;
    std::vector<std::pair<std::string, int32_t>> PayFails() const;
    // The rarity of an animal model key.
    static int32_t RarityOf(int32_t modelKey);

    // Serves `userId`'s event requests of `server` on its record of the user and sends the
    // results as sequenced pushes. From then on the bag is the record's items: purchases,
    // conversions, draws and verified purchases charge and grant there, so the client's bag
    // and the shop agree. Call before the server runs the user's requests.
    void Attach(GameServer& server, int32_t userId);

private:
    response::Goods* Find(int32_t goodsId);
    std::vector<ws_proto::GeneralMsgData> Buy(const std::string& data);
    std::vector<ws_proto::GeneralMsgData> Convert(const std::string& data);
    std::vector<ws_proto::GeneralMsgData> Draw(const std::string& data, ::Core::Model::Base::UserData* owner);
    // Runs `op` on the bag; with a record (attached), on the record's items, written back after.
    std::vector<ws_proto::GeneralMsgData> OnBag(::Core::Model::Base::UserData* record,
                                                const std::function<std::vector<ws_proto::GeneralMsgData>()>& op);
    std::vector<ws_proto::GeneralMsgData> PurchaseLocked(int32_t goodsId);
    std::vector<ws_proto::GeneralMsgData> Order(const std::string& event, const std::string& data);
    std::vector<ws_proto::GeneralMsgData> CoinDraw(const response::DrawCostInfo& draw, ::Core::Model::Base::UserData* owner);
    ws_proto::GeneralMsgData ItemChange(const std::string& source, const std::vector<public_::Item>& gained,
                                        const std::vector<public_::Item>& spent,
                                        const std::vector<response::AnimalInfo>& animals = {}) const;
    ws_proto::GeneralMsgData GoodsChange(int32_t goodsId) const;
    static ws_proto::GeneralMsgData Refusal(const std::string& event, int32_t code);

    mutable std::mutex mutex_;
    GameServer* server_ = nullptr;  // attached: the bag is this user's record
    int32_t userId_ = 0;
    std::set<int32_t> dealt_;       // attached: the keys the shop held or changed
    response::ShopTabResp tabs_;
    response::ShopGoodsResp goods_;
    response::DrawInfo draws_;
    response::ResourceRecommend recommend_;
    std::map<int32_t, int64_t> bag_;
    std::set<std::string> operations_;
    std::vector<response::AnimalInfo> animals_;
    std::mt19937 random_;
    int32_t nextAnimalId_ = 1;
    int64_t counter_ = 0;
    int64_t convertRate_ = 2;
    int32_t grants_ = 0;
    int32_t nextOrder_ = 1;
    std::map<std::string, int32_t> orders_;
    std::set<std::string> verified_;  // transaction ids granted
    std::vector<std::pair<std::string, int32_t>> payFails_;
    bool nextEmpty_ = false, nextSilent_ = false;
};

}  // namespace sandbox::game
