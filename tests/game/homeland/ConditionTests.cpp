#include <gtest/gtest.h>

#include "game/classes3/ConditionService.h"
#include "model/Component.h"

namespace {

using Condition = ::Core::Model::Component::Condition::ConditionCfg;

std::shared_ptr<Condition> Make(const char* key, const char* expr, int64_t value) {
    auto c = std::make_shared<Condition>();
    c->Key = key;
    c->Expr = expr;
    c->Value = value;
    return c;
}

TEST(ConditionServiceTest, CompareByOperator) {
    struct Case {
        int64_t value;
        const char* expr;
        int64_t target;
        bool holds;
    } cases[] = {{3, "=", 3, true},  {3, "==", 4, false}, {3, "!=", 4, true}, {5, ">", 4, true},
                 {4, ">", 4, false}, {4, ">=", 4, true},  {3, "<", 4, true},  {4, "<=", 3, false},
                 {4, "~", 4, false}, {4, "", 4, false}};
    for (const auto& c : cases) EXPECT_EQ(ConditionService::Compare(c.value, c.expr, c.target), c.holds) << c.expr;
}

TEST(ConditionServiceTest, UnregisteredKeyFailsAndAnEmptyListHolds) {
    ConditionService::ClearCheckers();
    EXPECT_TRUE(ConditionService::AreAllMet({}));
    EXPECT_FALSE(ConditionService::IsMet(*Make("player_lv", ">=", 1)));
    ConditionService::Register("player_lv", [](const Condition& c) {
        return ConditionService::Compare(5, c.Expr.value_or(""), c.Value);
    });
    EXPECT_TRUE(ConditionService::AreAllMet({Make("player_lv", ">=", 5)}));
    EXPECT_FALSE(ConditionService::AreAllMet({Make("player_lv", ">=", 5), Make("itemExist", ">", 0)}));
    ConditionService::Register("boom", [](const Condition&) -> bool { throw std::runtime_error("x"); });
    EXPECT_FALSE(ConditionService::IsMet(*Make("boom", "=", 0)));
    ConditionService::ClearCheckers();
}

}  // namespace
