// The animal orders, the mergeable sets and the star-upgrade request, as tables of animals.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "data/configurator/ConfigLoader.h"
#include "engine/io/Resources.h"
#include "game/app/ConfigTables.h"
#include "game/app/ServerClock.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace {

// Checks the orderings, pair detection, stat lookups, new marks and upgrade request of AnimalQuery
// on short tables of id, model and star. Items() turns a table into list items and also registers
// the same animals with the player, because some queries take the list while others read the
// player's animals. Star rules and rarities come from global configuration that the fixture
// replaces before each test and clears afterwards. The last test runs without the fixture and
// reads the rules from packaged data instead.
struct A {
    int32_t id, model, star;
};

class AnimalQueryTest : public ::testing::Test {
protected:
    // The highest star is 3, and stars 1 and 2 each need one material of their own star. Star 3
    // gets no rule, which is what stops an animal there from merging.
    void SetUp() override {
        GameData::Reset();
        AnimalQuery::RoleConfig = std::make_shared<Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 3;
        for (int s = 1; s <= 2; ++s) {
            auto rule = std::make_shared<Core::Model::WorldV2::RoleConfig::AnimalStarReqRule>();
            rule->Star = s;
            rule->ReqAnimalCnt = 1;
            rule->ReqAnimalStar = s;
            AnimalQuery::RoleConfig->animalStarCfg->AnimalStarReqRuleMap.Set(s, rule);
        }
        ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
        // Model 802 outranks 801 and 803, which tie at rarity 1. A model without a row here, such
        // as 999 below, counts as rarity 0.
        for (auto [model, rarity] : std::vector<std::pair<int, int>>{{801, 1}, {802, 3}, {803, 1}}) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            asset->id = model;
            asset->rarity = rarity;
            ConfigTables::Res->assetsModel.Set(model, asset);
        }
    }
    void TearDown() override {
        AnimalQuery::RoleConfig = nullptr;
        ConfigTables::Res = nullptr;
        // The request test installs a callback that captures one of its local vectors by
        // reference, so the sender must not keep it once the test body has ended.
        RequestSender::Instance().Reset();
        GameData::Reset();
    }
    // The list item and the player's map get the same AnimalData pointer, so a change made through
    // a list item, such as a career stat, shows up in queries that read the player's animals.
    static std::vector<AnimalQuery::Item> Items(const std::vector<A>& animals) {
        std::vector<AnimalQuery::Item> out;
        for (const A& a : animals) {
            auto data = std::make_shared<Core::Model::Animal::AnimalData>();
            data->id = a.id;
            data->modelId = a.model;
            data->star = a.star;
            auto item = std::make_shared<AnimalListItemData>();
            item->Animal = data;
            out.push_back(item);
            GameData::User().animal->animalMap.Set(a.id, data);
        }
        return out;
    }
    static std::vector<int32_t> Ids(const std::vector<AnimalQuery::Item>& items) {
        std::vector<int32_t> out;
        for (const auto& i : items) out.push_back(i->Animal->id);
        return out;
    }
};

// Rarity outweighs star: animal 6 has star 3 but rarity 0 and comes last, behind animal 1 with
// star 1 and rarity 1. On a full tie the higher id goes first, so 4 precedes 3.
TEST_F(AnimalQueryTest, StandardOrderIsRarityStarModelId) {
    auto items = Items({{1, 801, 1}, {2, 802, 1}, {3, 803, 2}, {4, 803, 2}, {5, 801, 3}, {6, 999, 3}});
    // 802 is rarest; then star 3 (5 rarity 1, 6 rarity 0), star 2 of 803 by id, then 801 star 1.
    EXPECT_EQ(Ids(AnimalQuery::SortListItems(items)), (std::vector<int32_t>{2, 5, 4, 3, 1, 6}));
}

TEST_F(AnimalQueryTest, MergeableNeedsAPairBelowTheHighestStar) {
    struct Case {
        const char* name;
        std::vector<A> animals;
        std::vector<int32_t> mergeable;
        bool any;
    };
    for (const Case& c : std::vector<Case>{
             {"a pair at the highest star", {{1, 801, 3}, {2, 801, 3}}, {}, false},
             {"three of one model and star", {{1, 801, 1}, {2, 801, 1}, {3, 801, 1}}, {1, 2, 3}, true},
             {"same model, other stars", {{1, 801, 1}, {2, 801, 2}}, {}, false},
             {"same star, other models", {{1, 801, 1}, {2, 802, 1}}, {}, false},
         }) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's animals. Otherwise animal 3 (801, star 1) of the second case
        // would still pair with animal 1 in the third, and HasMergeableAnimals would wrongly be
        // true.
        GameData::Reset();
        auto items = Items(c.animals);
        auto set = AnimalQuery::GetMergeableItems(items);
        std::vector<int32_t> ids;
        // The set holds raw pointers, so walking the items gives the ids in table order and not in
        // set order.
        for (const auto& i : items)
            if (set.count(i.get())) ids.push_back(i->Animal->id);
        EXPECT_EQ(ids, c.mergeable);
        EXPECT_EQ(AnimalQuery::HasMergeableAnimals(), c.any);
    }
}

// Animals 2 and 3 lead although 801 is less rare than 802. Animals 4 and 5 are also a pair, but at
// star 3 they cannot merge and fall back to the standard order after animal 1.
TEST_F(AnimalQueryTest, UpgradeOrderPutsMergeableFirst) {
    auto items = Items({{1, 802, 2}, {2, 801, 1}, {3, 801, 1}, {4, 803, 3}, {5, 803, 3}});
    AnimalQuery::ItemSet mergeable;
    EXPECT_EQ(Ids(AnimalQuery::SortForUpgrade(items, &mergeable)), (std::vector<int32_t>{3, 2, 1, 5, 4}));
    EXPECT_EQ(mergeable.size(), 2u);
}

// Animal 7 is the only 801 at star 2, so it has no partner and stays among the rest unless it is
// the target itself.
TEST_F(AnimalQueryTest, MaterialOrderPutsMaterialsThenTheTargetThenMergeable) {
    auto items = Items({{1, 801, 1}, {2, 801, 1}, {3, 801, 1}, {4, 803, 2}, {5, 803, 2}, {6, 802, 1}, {7, 801, 2}});
    struct Case {
        int32_t target;
        std::vector<int32_t> order;
    };
    for (const Case& c : std::vector<Case>{
             // materials of 2 (801, star 1): 3 and 1; then the target; then mergeable 5, 4; then the rest.
             {2, {3, 1, 2, 5, 4, 6, 7}},
             // a target no item has: no materials, mergeable first (star 2 before star 1).
             {99, {5, 4, 3, 2, 1, 6, 7}},
             // star 2 of 801: its rule asks star 2 materials of 801; none other exists.
             {7, {7, 5, 4, 3, 2, 1, 6}},
         }) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Ids(AnimalQuery::SortForMaterialPick(items, c.target)), c.order);
    }
}

TEST_F(AnimalQueryTest, StatsMarksAndTheUpgradeRequest) {
    auto items = Items({{1, 801, 1}, {2, 801, 1}});
    items[0]->Animal->careerStatMap.Set(3, 40);
    EXPECT_EQ(AnimalQuery::GetCareerStatById(3, 1), 40);
    EXPECT_EQ(AnimalQuery::GetCareerStatById(3, 77), 0);  // not owned
    // Animal 2 has no stat for career 3, so the best value is the 40 of animal 1.
    EXPECT_EQ(AnimalQuery::GetBestIdleCareerStat(3), 40);
    EXPECT_TRUE(AnimalQuery::IsMaterialStar(1, 1));
    EXPECT_FALSE(AnimalQuery::IsMaterialStar(3, 3));  // no rule at the highest star
    AnimalQuery::MarkNew(2);
    EXPECT_TRUE(AnimalQuery::IsNew(2));
    AnimalQuery::ClearNewMark(2);
    // Clearing a mark that was not set must do no harm.
    AnimalQuery::ClearNewMark(5);
    EXPECT_FALSE(AnimalQuery::IsNew(2));

    std::vector<ws_proto::Req> sent;
    MessageSendOptions options;
    // The callback receives the serialized outer request, so it is parsed back here; the animal
    // request is a second message packed inside its data field.
    options.OnSend = [&](const std::string& bytes) {
        ws_proto::Req r;
        r.ParseFromString(bytes);
        sent.push_back(r);
    };
    RequestSender::Instance().SetOptions(options);
    request::UpdateAnimal update;
    update.set_animalid(1);
    update.add_consumeanimal(2);
    AnimalQuery::SendUpgradeStar({update});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "animal.upgrade.star");
    request::AnimalUpgradeStarReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    ASSERT_EQ(req.updateanimalstar_size(), 1);
    EXPECT_EQ(req.updateanimalstar(0).consumeanimal(0), 2);
}

}  // namespace

// Without a replacement the star rules come from the packaged role configuration.
TEST(AnimalQueryConfigTest, StarRulesComeFromThePackagedRoleConfiguration) {
    // The loader is a global hook, so it is kept here and put back at the end for later tests.
    const auto savedLoader = ConfigLoader::AssetFileLoader;
    ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
    GameData::Reset();
    // With no bundle set, the first query below has to load the configuration through the loader
    // just installed.
    AnimalQuery::RoleConfig = nullptr;
    EXPECT_EQ(AnimalQuery::GetMaxStar(), 5);
    const auto* rule = AnimalQuery::TryGetStarRule(3);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->ReqAnimalCnt, 2);
    EXPECT_TRUE(AnimalQuery::IsMaterialStar(1, 1));
    EXPECT_FALSE(AnimalQuery::IsMaterialStar(1, 2));
    EXPECT_EQ(AnimalQuery::TryGetStarRule(5), nullptr);  // the highest star takes no upgrade
    // Two one-star animals of one model make a pair.
    for (int32_t id : {101, 103}) {
        auto a = std::make_shared<Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = 802;
        a->star = 1;
        GameData::User().animal->animalMap.Set(id, a);
    }
    EXPECT_TRUE(AnimalQuery::HasMergeableAnimals());
    ConfigLoader::AssetFileLoader = savedLoader;
    GameData::Reset();
}
