// The bird and pond sandbox: settles priced by the server's table, refusals granting nothing,
// crop updates of bird crops and the pond bounded by the units the server leaves, the product
// converted by the server's table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Log.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/HomelandScenario.h"

namespace {

using sandbox::BirdScenario;
using sandbox::HomelandScenario;

// Adds the entries in the given order and leaves the coefficients as they are, so NaN, infinite
// and negative values reach the scenario unchanged.
request::GameplayBirdSettle Settle(std::vector<std::pair<int32_t, float>> entries) {
    request::GameplayBirdSettle s;
    for (auto [id, c] : entries) {
        auto* e = s.add_settlelist();
        e->set_birdid(id);
        e->set_coeff(c);
    }
    return s;
}

// Returns 0 both for an absent key and for an entry holding a null record, so a zero here does not
// prove that the entry is missing.
int64_t Held(const BirdScenario::UserData& u, int32_t key) {
    const auto* r = u.baseData->items.Find(key);
    return r && *r ? (*r)->count : 0;
}

// Builds a crop update for a single element. The id is written twice, as the key of the operate
// map and inside the entry, and the units go under influence key 0.
request::ElementOperateReq Crop(int32_t id, int32_t units) {
    request::ElementOperateReq r;
    r.set_behavior(public_::ElementOperateCropUpdate);
    r.set_operatefromid(106);
    r.set_landid(HomelandScenario::kLandId);
    auto& info = (*r.mutable_operatemap())[id];
    info.set_eleid(id);
    (*info.mutable_influencemap())[0] = units;
    return r;
}

class BirdScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance); }
    // Seeds the user before every test, so item counts start from the same state whatever other
    // tests granted.
    void SetUp() override { homeland.Seed(user, {}); }
    BirdScenario birds;
    HomelandScenario homeland;
    BirdScenario::UserData user;
};

// The totals follow from a price of 50 for bird 2501 and 100 for bird 2601. Four stars give 4 x 50
// = 200, and a coefficient of 40 gives the same because it is cut to 4. 2.46 is rounded to 2.5 and
// gives 250. Two birds add up: 50 + 340 = 390. One unknown bird refuses the whole settle, so the
// valid entry beside it earns nothing either.
TEST_F(BirdScenarioTest, EntriesArePricedByTheServersTable) {
    const struct {
        const char* name;
        request::GameplayBirdSettle settle;
        int32_t code;
        int64_t total;
    } cases[] = {
        {"four stars", Settle({{2501, 4.0f}}), BirdScenario::kOk, 200},
        {"tampered to 40: clamped", Settle({{2501, 40.0f}}), BirdScenario::kOk, 200},
        {"one decimal", Settle({{2601, 2.46f}}), BirdScenario::kOk, 250},
        {"two birds", Settle({{2501, 1.0f}, {2601, 3.4f}}), BirdScenario::kOk, 390},
        {"zero", Settle({{2501, 0.0f}}), BirdScenario::kOk, 0},
        {"unknown bird", Settle({{2501, 4.0f}, {777, 1.0f}}), BirdScenario::kUnknownBird, 0},
        {"NaN", Settle({{2501, std::nanf("")}}), BirdScenario::kBadCoefficient, 0},
        {"infinite", Settle({{2501, std::numeric_limits<float>::infinity()}}), BirdScenario::kBadCoefficient, 0},
        {"negative", Settle({{2501, -1.0f}}), BirdScenario::kBadCoefficient, 0},
        {"empty", Settle({}), BirdScenario::kBadSettle, 0},
        {"101 entries", Settle(std::vector<std::pair<int32_t, float>>(101, {2501, 1.0f})), BirdScenario::kBadSettle, 0},
    };
    for (const auto& c : cases) {
        const auto p = birds.Price(c.settle);
        EXPECT_EQ(p.code, c.code) << c.name;
        EXPECT_EQ(p.total, c.total) << c.name;
    }
    // The largest 32-bit price times 4 would overflow an int32_t; the result is held at 99999. A
    // negative price gives 0, so an entry can never take coins away.
    EXPECT_EQ(BirdScenario::EntryCoins(std::numeric_limits<int32_t>::max(), 4.0f), 99999);
    EXPECT_EQ(BirdScenario::EntryCoins(-50, 4.0f), 0);
}

// Follows one user through a grant, a repeat and two refusals. The grant is 4 x 50 + 1 x 100 = 300
// coins, held as item 101.
TEST_F(BirdScenarioTest, ASettleGrantsCoinsOnceAndARefusalGrantsNothing) {
    auto out = birds.Settle(user, "op-1", Settle({{2501, 4.0f}, {2601, 1.0f}}).SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].event(), "gameplay.bird.settle");
    EXPECT_EQ(out[0].errcode(), BirdScenario::kOk);
    response::GameplayBirdSettleResp resp;
    ASSERT_TRUE(resp.ParseFromString(out[0].data()));
    ASSERT_EQ(resp.products_size(), 1u);
    EXPECT_EQ(resp.products(0).count(), 300);
    EXPECT_EQ(Held(user, 101), 300);
    // The same message carries the answer and the change of the user's data. The change list must
    // name the coin item and nothing else.
    protocol::UserDataSync sync;
    ASSERT_TRUE(sync.ParseFromString(out[0].datachange()));
    ASSERT_EQ(sync.data_change_list_size(), 1);
    EXPECT_EQ(sync.data_change_list(0).pattern(), "baseData.items.101");

    // The entries differ from the first call, yet nothing comes back: the operation id decides
    // what counts as a repeat, not the content.
    EXPECT_TRUE(birds.Settle(user, "op-1", Settle({{2501, 4.0f}}).SerializeAsString()).empty());  // a repeat
    out = birds.Settle(user, "op-2", Settle({{2501, std::nanf("")}}).SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].errcode(), BirdScenario::kBadCoefficient);
    // Both bytes have the protobuf continuation bit set, so the first field tag never ends and the
    // request cannot be parsed. Unlike a repeat, this gets an answer with an error code.
    out = birds.Settle(user, "op-3", std::string("\xff\xff", 2));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].errcode(), BirdScenario::kBadSettle);
    // Still the 300 of the first settle: neither the repeat nor the refusals changed the balance.
    EXPECT_EQ(Held(user, 101), 300);
}

TEST_F(BirdScenarioTest, CropUpdatesTakeAtMostTheUnitsTheServerLeaves) {
    EXPECT_EQ(birds.BirdCrops(), (std::vector<int32_t>{410, 411, 412}));
    EXPECT_EQ(birds.UnitsLeft(BirdScenario::kPond), 3);
    // The steps share one pond and depend on their order. It starts with 3 units; taking 1 leaves
    // 2, asking for 3 is refused whole rather than cut to 2, a negative count changes nothing, and
    // taking 2 empties it.
    const struct {
        const char* name;
        request::ElementOperateReq req;
        int32_t code;
        int64_t leftAfter;
    } steps[] = {
        {"one fish", Crop(BirdScenario::kPond, 1), HomelandScenario::kOk, 2},
        {"past the units left", Crop(BirdScenario::kPond, 3), HomelandScenario::kNotEnough, 2},
        {"negative", Crop(BirdScenario::kPond, -1), HomelandScenario::kNotAllowed, 2},
        {"two fish", Crop(BirdScenario::kPond, 2), HomelandScenario::kOk, 0},
        {"none left", Crop(BirdScenario::kPond, 1), HomelandScenario::kNotEnough, 0},
    };
    for (const auto& s : steps) {
        response::ElementOperateResp resp;
        std::set<int32_t> items;
        EXPECT_EQ(birds.CropUpdate(user, s.req, resp, items), s.code) << s.name;
        EXPECT_EQ(birds.UnitsLeft(BirdScenario::kPond), s.leftAfter) << s.name;
    }
    // The accepted steps took 1 + 2 = 3 fish, which arrive as three of item 4101. Item 1701 stays
    // at zero.
    EXPECT_EQ(Held(user, 4101), 3);  // each fish converted by the server's table
    EXPECT_EQ(Held(user, 1701), 0);
    // A flee collects a bird crop once.
    response::ElementOperateResp resp;
    std::set<int32_t> items;
    // Crop 410 yields one of item 2501 and has a single unit, so the same request is refused the
    // second time and the count stays at 1.
    EXPECT_EQ(birds.CropUpdate(user, Crop(410, 1), resp, items), HomelandScenario::kOk);
    EXPECT_EQ(Held(user, 2501), 1);
    EXPECT_EQ(birds.CropUpdate(user, Crop(410, 1), resp, items), HomelandScenario::kNotEnough);
    EXPECT_EQ(Held(user, 2501), 1);
    // Not ours: left to the homeland's own rules.
    EXPECT_EQ(birds.CropUpdate(user, Crop(203, 1), resp, items), 0);
}

TEST_F(BirdScenarioTest, TheHomelandAnswerCarriesTheConvertedItem) {
    // Connects the two scenarios: the homeland passes crop updates to the birds through this hook.
    // It must be set before Answer is called, and it captures the fixture, which outlives the
    // call.
    homeland.cropHook = [this](auto& u, const auto& req, auto& resp, auto& items) { return birds.CropUpdate(u, req, resp, items); };
    auto req = Crop(BirdScenario::kPond, 1);
    (*req.mutable_outputmap())[1701] = 1;  // what the client claims
    request::ElementOperateBatchReq batch;
    *batch.add_batchlist() = req;
    auto out = homeland.Answer(user, batch.SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].errcode(), HomelandScenario::kOk);
    response::ElementOperateBatchResp answer;
    ASSERT_TRUE(answer.ParseFromString(out[0].data()));
    // The answers are nested: the outer index picks the request in the batch, the inner one the
    // element within it. The batch holds one request for one element, so both are 0.
    ASSERT_EQ(answer.resplist(0).resplist_size(), 1);
    EXPECT_EQ(answer.resplist(0).resplist(0).id(), BirdScenario::kPond);
    protocol::UserDataSync sync;
    ASSERT_TRUE(sync.ParseFromString(out[0].datachange()));
    // Gathered into a set because the order of the changes does not matter here, only which paths
    // are present.
    std::set<std::string> patterns;
    for (const auto& c : sync.data_change_list()) patterns.insert(c.pattern());
    EXPECT_TRUE(patterns.count("baseData.items.4101"));
    EXPECT_TRUE(patterns.count("baseData.items.1701"));  // the claim the client made, undone
    EXPECT_EQ(Held(user, 4101), 1);
}

}  // namespace
