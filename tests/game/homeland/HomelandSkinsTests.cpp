// The sandbox homeland's skin rules: buying a skin from the server's stock, wearing only an owned
// skin of the element, and nothing changed by a refusal.
#include <gtest/gtest.h>

#include "data/datasync/DataSyncStartup.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/HomelandSkins.h"

namespace {

using sandbox::HomelandScenario;
using sandbox::HomelandSkins;
using Core::Model::Base::UserData;
namespace EC = Core::Model::WorldV2::ElementConfig;

// kCoin is a composed storage key, the item id times 100 plus its type. The coins priced in SetUp
// have id 1 and type 1, which gives 101, so Held(kCoin) reads the very stock that a purchase draws
// on.
constexpr int32_t kPlayer = 106, kHome = 107, kCoin = 101;

// Builds a request for one element, with the map key and eleid naming the same element. No price
// travels in it, so a cost that shows up in an answer must come from the configured skin table.
// The worn skin is changed with the same request shape, where just the behaviour differs.
request::ElementOperateReq SkinOp(public_::ElementOperate behaviour, int32_t skinId, int32_t element = kHome) {
    request::ElementOperateReq r;
    r.set_behavior(behaviour);
    r.set_operatefromid(kPlayer);
    r.set_landid(HomelandScenario::kLandId);
    auto& info = (*r.mutable_operatemap())[element];
    info.set_eleid(element);
    info.set_skinid(skinId);
    return r;
}

class HomelandSkinsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // Installs a table in which the home element offers skins 11, 12 and 13. Skin 11 has an empty
    // price and the other two cost 500 coins apiece.
    void SetUp() override {
        auto skins = std::make_shared<HomelandSkins::Config>();
        auto info = std::make_shared<EC::ElementSkinInfo>();
        info->id = kHome;
        info->skinList = std::vector<int32_t>{11, 12, 13};
        skins->elementSkinInfoCfg.Set(kHome, info);
        for (int32_t id : {11, 12, 13}) {
            auto skin = std::make_shared<EC::SkinInfo>();
            skin->skinId = id;
            // The price list has to exist before coins can be pushed into it. Skin 11 keeps it
            // empty, which is a price of nothing rather than a missing price.
            skin->costs.emplace();
            if (id != 11) {
                auto coins = std::make_shared<Core::Model::Component::Item::Item>();
                coins->id = 1;
                coins->type = 1;
                coins->count = 500;
                skin->costs->push_back(coins);
            }
            skins->skinCfg.Set(id, skin);
        }
        HomelandSkins::SetSkins(skins);
        // A skin is owned as a stock entry under its own id, so {11, 1} makes skin 11 owned from
        // the start. The 500 coins pay for exactly one of the others.
        scenario.Seed(user, {{kCoin, 500}, {11, 1}});
    }
    // The skin table is static and would outlive the fixture. Setting null drops the test's table,
    // so later code reads the packaged one again.
    void TearDown() override { HomelandSkins::SetSkins(nullptr); }

    // Wraps the request in a batch of one, lets the scenario answer it against user and returns
    // the message's error code. The parsed answer stays in last for tests that look at the costs.
    // at(0) throws on an empty answer, because the EXPECT before it does not stop the test.
    int32_t Send(const request::ElementOperateReq& req) {
        request::ElementOperateBatchReq batch;
        *batch.add_batchlist() = req;
        auto out = scenario.Answer(user, batch.SerializeAsString());
        EXPECT_EQ(out.size(), 1u);
        response::ElementOperateBatchResp answer;
        EXPECT_TRUE(answer.ParseFromString(out.at(0).data()));
        last = answer;
        return out.at(0).errcode();
    }
    // An absent key and a null entry both count as 0, so a test can ask about a skin that was
    // never bought.
    int64_t Held(int32_t key) const {
        const auto* r = user.baseData->items.Find(key);
        return r && *r ? (*r)->count : 0;
    }
    // Both lookups are dereferenced unchecked, so this needs a land and a home element that Seed
    // has already put into user.
    int32_t SkinOfHome() const {
        const auto* land = user.landPool->detailMap.Find(HomelandScenario::kLandId);
        return (*(*land)->elementMap.Find(kHome))->skinId;
    }

    HomelandScenario scenario;
    UserData user;
    response::ElementOperateBatchResp last;
};

// Follows one skin through the two steps: the purchase takes 500 of 500 coins and adds stock entry
// 12, and that entry is what allows the second request to wear it.
TEST_F(HomelandSkinsTest, ABoughtSkinIsPaidFromTheStockAndThenWorn) {
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUnlockSkin, 12)), HomelandScenario::kOk);
    EXPECT_EQ(Held(kCoin), 0);
    EXPECT_EQ(Held(12), 1);
    // Must be an ASSERT, since the next line reads costs(0) and an empty list has no such entry.
    ASSERT_EQ(last.resplist(0).resplist(0).costs_size(), 1);
    EXPECT_EQ(last.resplist(0).resplist(0).costs(0).count(), 500);
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUpdateSkin, 12)), HomelandScenario::kOk);
    EXPECT_EQ(SkinOfHome(), 12);
}

// The cases share one seed because a refusal leaves the stock as it was, so every case again
// starts with 500 coins. That also rules out lack of money as the reason for these refusals.
TEST_F(HomelandSkinsTest, RefusedSkinOperationsChangeNothing) {
    struct Case {
        const char* name;
        request::ElementOperateReq req;
        int32_t code;
    } cases[] = {
        {"buying an owned skin", SkinOp(public_::ElementOperateUnlockSkin, 11), HomelandScenario::kNotAllowed},
        {"a skin of no element list", SkinOp(public_::ElementOperateUnlockSkin, 99), HomelandScenario::kNotAllowed},
        {"an unknown element", SkinOp(public_::ElementOperateUnlockSkin, 12, 9999), HomelandScenario::kUnknownId},
        {"wearing a skin not owned", SkinOp(public_::ElementOperateUpdateSkin, 13), HomelandScenario::kNotAllowed},
    };
    for (const auto& c : cases) {
        // Names the running case for the checks inside Send too, which know nothing of the table.
        SCOPED_TRACE(c.name);
        // Read afresh before the request, so the comparison needs no fixed number for the skin
        // worn at the start.
        const int32_t skin = SkinOfHome();
        EXPECT_EQ(Send(c.req), c.code);
        EXPECT_EQ(Held(kCoin), 500);
        EXPECT_EQ(SkinOfHome(), skin);
    }
    // The stock lowered meanwhile: the purchase is refused and the worn skin stays.
    scenario.Seed(user, {{kCoin, 300}});
    // Seeding again replaced the 500 coins by 300. Skin 13 is listed and not owned, so the price
    // of 500 is the one thing left to refuse it.
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUnlockSkin, 13)), HomelandScenario::kNotEnough);
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUpdateSkin, 13)), HomelandScenario::kNotAllowed);
    EXPECT_EQ(Held(kCoin), 300);
    EXPECT_EQ(Held(13), 0);
}

// Land 1001's packaged decoration sells its skins at the packaged prices.
TEST_F(HomelandSkinsTest, ThePackagedDecorationSellsItsSkinsAtThePackagedPrices) {
    constexpr int32_t kLamp = 208;
    HomelandSkins::SetSkins(nullptr);  // the packaged document
    const auto* lamp = HomelandSkins::Skins()->elementSkinInfoCfg.Find(kLamp);
    ASSERT_TRUE(lamp && *lamp && (*lamp)->skinList);
    EXPECT_EQ(*(*lamp)->skinList, (std::vector<int32_t>{11, 12, 13}));
    scenario.Seed(user, {{kCoin, 300}});
    // The two attempts pin the price: 300 coins are refused and stay untouched, while 500 are
    // accepted and leave 0, so the packaged price is exactly 500.
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUnlockSkin, 12, kLamp)), HomelandScenario::kNotEnough);
    EXPECT_EQ(Held(kCoin), 300);
    scenario.Seed(user, {{kCoin, 500}});
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUnlockSkin, 12, kLamp)), HomelandScenario::kOk);
    EXPECT_EQ(Held(kCoin), 0);
    EXPECT_EQ(Send(SkinOp(public_::ElementOperateUpdateSkin, 12, kLamp)), HomelandScenario::kOk);
    // Looked up by hand because SkinOfHome reads the home element, not the lamp.
    const auto* land = user.landPool->detailMap.Find(HomelandScenario::kLandId);
    EXPECT_EQ((*(*land)->elementMap.Find(kLamp))->skinId, 12);
}

}  // namespace
