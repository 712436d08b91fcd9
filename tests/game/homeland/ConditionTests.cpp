/*
 * Evaluates conditions at one moment, with no watching involved. Compare is tried first on plain
 * numbers, then IsMet and AreAllMet read levels, tiles and items from the land and bag that the
 * fixture provides. The second test builds up state as it goes, so its expectations depend on the
 * order of its lines.
 */
#include <gtest/gtest.h>

#include "game/homeland/AccountLevelLookup.h"
#include "game/app/ConditionService.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Component.h"
#include "model/SocialMail.h"

namespace homeland_test {
namespace {

using Condition = ::Core::Model::Component::Condition::ConditionCfg;

// Source keeps the model's default here; a test that needs another land sets it on the result.
std::shared_ptr<Condition> Make(const char* key, const char* expr, int64_t value, int32_t checkId = 0) {
    auto c = std::make_shared<Condition>();
    c->Key = key;
    c->Expr = expr;
    c->Value = value;
    c->CheckId = checkId;
    return c;
}

TEST(ConditionCompareTest, ByOperator) {
    // The actual value stands on the left: 3 with "<" and 4 holds. The last three rows use equal
    // numbers, so they fail because of the unknown operator and not because of the values.
    struct Case {
        int64_t actual;
        const char* expr;
        int64_t value;
        bool holds;
    } cases[] = {{3, "==", 3, true}, {3, "==", 4, false}, {3, "!=", 4, true}, {5, ">", 4, true},
                 {4, ">", 4, false}, {4, ">=", 4, true},  {3, "<", 4, true},  {4, "<=", 3, false},
                 {4, "=", 4, false}, {4, "~", 4, false},  {4, "", 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ConditionService::Compare(*Make("ele_lv", c.expr, c.value), c.actual), c.holds) << c.expr;
}

class ConditionTest : public HomelandFixture {};

TEST_F(ConditionTest, KindsOfTheRegistry) {
    EXPECT_TRUE(ConditionService::AreAllMet({}));
    EXPECT_FALSE(ConditionService::IsMet(*Make("unregistered", ">=", 0)));
    AddElement(307, 2);
    EXPECT_TRUE(ConditionService::IsMet(*Make("ele_lv", ">=", 2, 307)));
    EXPECT_FALSE(ConditionService::IsMet(*Make("ele_lv", ">=", 3, 307)));
    EXPECT_TRUE(ConditionService::IsMet(*Make("ele_lv", "==", 0, 999)));  // absent: level 0
    auto other = Make("ele_lv", ">=", 2, 307);
    other->Source = 3;  // another land type: not the current land
    EXPECT_FALSE(ConditionService::IsMet(*other));
    auto tile = std::make_shared<TileData>();
    tile->id = 4;
    tile->state = 1;
    detail_->Data->tileMap.SetItem(4, tile);
    EXPECT_TRUE(ConditionService::IsMet(*Make("tile_unlocked", "==", 1, 4)));
    EXPECT_FALSE(ConditionService::IsMet(*Make("itemExist", "", 0, 201)));
    Give(201, 1);
    EXPECT_TRUE(ConditionService::IsMet(*Make("itemExist", "", 0, 201)));
    // The item is held by now, so the unmet player level alone makes the list fail.
    EXPECT_FALSE(ConditionService::AreAllMet({Make("itemExist", "", 0, 201), Make("player_lv", ">=", 1)}));
}

}  // namespace
}  // namespace homeland_test
