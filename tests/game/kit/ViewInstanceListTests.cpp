// The list of copies a panel shows: made on demand, re-used in order, the rest switched off.
#include <gtest/gtest.h>

#include "game/kit/ViewInstanceList.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

class Row : public engine::Behaviour {};

TEST_F(ShopTest, ViewInstancesAreMadeOnDemandReusedInOrderAndHiddenBehindTheUsed) {
    engine::Template::Register("Test/Row", [](engine::GameObject& r) { r.AddComponent<Row>(); });
    auto* parent = engine::GameObject::Create("Parent")->GetTransform();
    ViewInstanceList<Row> list(engine::Template::Get("Test/Row"));
    Row* sixth = list.GetAt(5, parent);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.UsedCount(), 6);
    EXPECT_TRUE(sixth->GetGameObject()->ActiveSelf());

    const auto five = list.Prepare(5, parent);
    const auto three = list.Prepare(3, parent);
    ASSERT_EQ(three.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(three[i], five[i]);  // re-used
    EXPECT_FALSE(five[3]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(five[4]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(list.GetUsed().size(), 3u);

    list.HideAll();
    Row* only = list.Next(parent);
    list.Release(only);  // the only one in use: used 0, moved to the end, off
    EXPECT_EQ(list.UsedCount(), 0);
    EXPECT_FALSE(only->GetGameObject()->ActiveSelf());
    EXPECT_NE(list.Next(parent), only);  // the first of the list, not the released one
    list.Remove(five[1]);
    EXPECT_EQ(list.Count(), 5);
    list.DestroyAll(true);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
}  // namespace shop_test
