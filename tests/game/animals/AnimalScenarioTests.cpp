// The sandbox's star-upgrade and discard rules: what the server applies, what it refuses, and
// that a repeated operation acts once.
#include <gtest/gtest.h>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/AnimalScenario.h"

namespace {

using sandbox::game::AnimalScenario;

// Feeds the sandbox scenario serialized requests and checks both its replies and the animals and
// items it holds afterwards. Fixture() gives a fresh state for each run: a highest star of 3, one
// star 1 material for star 1, two star 2 materials for star 2, and seven of one item. Upgrade()
// packs targets with their materials into the request bytes that Handle takes together with an
// operation id and an event name.
AnimalScenario Fixture() {
    AnimalScenario s;
    s.maxStar = 3;
    s.rules = {{1, {1, 1}}, {2, {2, 2}}};
    s.animals = {{1, {802, 1}}, {2, {802, 1}}, {3, {802, 2}}, {4, {802, 2}}, {5, {802, 2}}, {6, {801, 1}},
                 {7, {802, 3}}, {8, {802, 3}}};
    s.items = {{protocol::ItemKeyOf(5, 3), 7}};
    return s;
}

// Records keep the order given, so a case can place a valid merge before a refused one.
std::string Upgrade(std::vector<std::pair<int32_t, std::vector<int32_t>>> records) {
    request::AnimalUpgradeStarReq req;
    for (auto& [target, materials] : records) {
        auto* u = req.add_updateanimalstar();
        u->set_animalid(target);
        for (int32_t m : materials) u->add_consumeanimal(m);
    }
    return req.SerializeAsString();
}

TEST(AnimalScenarioTest, UpgradesFollowTheServersRules) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> records;
        bool applied;
    };
    for (const Case& c : std::vector<Case>{
             {"a pair of star 1", {{1, {2}}}, true},
             {"two materials for star 2", {{3, {4, 5}}}, true},
             {"too few materials", {{3, {4}}}, false},
             {"a material of another model", {{1, {6}}}, false},
             {"a material of another star", {{1, {3}}}, false},
             {"the target as its own material", {{1, {1}}}, false},
             {"one material twice", {{3, {4, 4}}}, false},
             {"an animal not owned", {{1, {99}}}, false},
             {"at the highest star", {{7, {8}}}, false},
             {"a later record reuses a consumed animal", {{1, {2}}, {6, {2}}}, false},
         }) {
        SCOPED_TRACE(c.name);
        auto s = Fixture();
        const auto before = s.animals.size();
        auto out = s.Handle("op", "animal.upgrade.star", Upgrade(c.records));
        ASSERT_EQ(out.size(), 1u);
        // Error code 1 is the success value here, not 0.
        EXPECT_EQ(out[0].errcode(), c.applied ? 1 : AnimalScenario::kErrBadMerge);
        if (c.applied) {
            response::AnimalInfoResp resp;
            ASSERT_TRUE(resp.ParseFromString(out[0].data()));
            ASSERT_EQ(resp.animalinfo_size(), 1);
            EXPECT_EQ(resp.animalinfo(0).star(), s.animals.at(c.records[0].first).star);
            // Consumed materials leave the map: the star 1 pair goes from 8 animals to 7, the star
            // 2 merge from 8 to 6.
            EXPECT_LT(s.animals.size(), before);
        } else {
            // A refusal covers the whole request. In the last case the first record alone would be
            // a valid pair, yet all 8 animals must remain.
            EXPECT_EQ(s.animals.size(), before);
        }
    }
}

TEST(AnimalScenarioTest, TwoQuickMergesOfOnePairGiveOneStar) {
    auto s = Fixture();
    auto first = s.Handle("u_1", "animal.upgrade.star", Upgrade({{1, {2}}}));
    auto again = s.Handle("u_1", "animal.upgrade.star", Upgrade({{1, {2}}}));  // the same operation resent
    // A new operation id is judged afresh; animal 2 is already gone, so it is refused and animal 1
    // stays at star 2.
    auto second = s.Handle("u_2", "animal.upgrade.star", Upgrade({{1, {2}}}));
    EXPECT_EQ(first.at(0).errcode(), 1);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(second.at(0).errcode(), AnimalScenario::kErrBadMerge);
    EXPECT_EQ(s.animals.at(1).star, 2);
    // The single byte 0xff is a truncated varint, so protobuf cannot parse it.
    EXPECT_EQ(s.Handle("u_3", "animal.upgrade.star", "\xff").at(0).errcode(), AnimalScenario::kErrBadRequest);
}

TEST(AnimalScenarioTest, ADiscardTakesAtMostWhatIsHeld) {
    auto s = Fixture();
    const int32_t key = protocol::ItemKeyOf(5, 3);
    request::AddDestroyReq req;
    *req.add_items() = protocol::ItemFromKey(key, 10);
    auto out = s.Handle("d_1", "item.destroy", req.SerializeAsString());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].event(), "game.item.change");
    response::ItemChangeInfo change;
    ASSERT_TRUE(change.ParseFromString(out[0].data()));
    EXPECT_EQ(change.balance(0).count(), 0);
    // Ten are asked for but seven are held, so the change is -7 and the balance 0.
    EXPECT_EQ(change.changes(0).item().count(), -7);
    // The entry stays at zero; at() would throw if it had been erased.
    EXPECT_EQ(s.items.at(key), 0);
}

}  // namespace
