/*
 * Checks the item store from the arithmetic of its keys up to the price of missing items. The
 * basic operations work on a storage handed to them, while the access layer first picks one from
 * the player's set by the land type configured for a key. Shortfalls are measured against that
 * stock and then turned into currency by formulas. Configuration and the player's set are shared
 * state, so a test puts its lands and formulas in place before it asks for a count or a cost.
 */
#include <gtest/gtest.h>

#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemConversion.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/QuickFillUp.h"
#include "game/items/ItemKeys.h"
#include "game/items/ItemStorageOps.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Resource.h"
#include "model/UserData.h"

namespace homeland_test {
namespace {

using ::Core::Model::Base::BaseData;
using ::Core::Model::Component::Item::Item;

// A key is the id times 100 plus the type: type 1 and id 4 give 401, and splitting 401 gives them
// back. In the same way 705 stands for id 7 of type 5.
TEST(ItemKeysTest, KeysAndItems) {
    EXPECT_EQ(ItemKeys::ComposeKey(1, 4), 401);
    auto item = ItemKeys::MakeItem(401, 7);
    EXPECT_EQ(item->id, 4);
    EXPECT_EQ(item->type, 1);
    EXPECT_EQ(item->count, 7);
    EXPECT_EQ(item->lv, 0);
    EXPECT_EQ(ItemKeys::KeyOf(*item), 401);
    // The level is not copied into the message: 3 is set here and 0 comes out below, while id,
    // type and count pass through.
    item->lv = 3;
    const auto proto = ItemKeys::ToProtoItem(*item);
    EXPECT_EQ(proto.id(), 4);
    EXPECT_EQ(proto.type(), 1);
    EXPECT_EQ(proto.count(), 7);
    EXPECT_EQ(proto.lv(), 0);
    EXPECT_EQ(ItemKeys::KeyOf(ItemKeys::MakeProtoItem(705, 2)), 705);
}

TEST(ItemStorageOpsTest, Bookkeeping) {
    BaseData storage;
    int changes = 0;
    engine::Delegate<void()> counted([&] { ++changes; });
    // Counts the notifications of the item map alone. The reservations further down live in a map
    // of their own, tempItems.
    storage.items.Register(counted);

    ItemStorageOps::SubtractCount(storage, 401, 3);  // absent: nothing
    EXPECT_FALSE(ItemStorageOps::Has(storage, 401));
    EXPECT_EQ(changes, 0);

    ItemStorageOps::AddCount(storage, 401, 2);
    ItemStorageOps::SubtractCount(storage, 401, 5);  // no lower bound
    // The stored value is 2 - 5 = -3 and stays that way, so a later addition has to make up the
    // debt first. GetCount shows the same entry as 0.
    EXPECT_EQ(ItemStorageOps::GetRawCount(storage, 401), -3);
    EXPECT_EQ(ItemStorageOps::GetCount(storage, 401), 0);  // the rules' view
    // Holding the entry shows that SetCount writes into the existing object, so code that keeps a
    // pointer to it sees the new count.
    const auto entry = storage.items.Item(401);
    ItemStorageOps::SetCount(storage, 401, 5);
    EXPECT_EQ(storage.items.Item(401), entry);  // changed in place
    // One notification each for the addition, the subtraction and the set. The subtraction from an
    // absent key gave none.
    EXPECT_EQ(changes, 3);

    ItemStorageOps::SubtractTempCount(storage, 401, 2);  // from 0
    // Reservations may go below zero too. They enter the total, 5 - 2 = 3, but not the plain
    // count.
    EXPECT_EQ(ItemStorageOps::GetTempCount(storage, 401), -2);
    EXPECT_EQ(ItemStorageOps::GetTotalCount(storage, 401), 3);
    ItemStorageOps::AddTempCount(storage, 502, 4);
    EXPECT_EQ(ItemStorageOps::GetTotalCount(storage, 502), 4);
    // A reservation given back leaves no entry, as the server's record has none.
    ItemStorageOps::AddTempCount(storage, 401, 2);
    ItemStorageOps::SubtractTempCount(storage, 502, 4);
    // Both reservations are back at zero, -2 + 2 and 4 - 4, and a zero entry is removed rather
    // than kept.
    EXPECT_EQ(storage.tempItems.Find(401), nullptr);
    EXPECT_EQ(storage.tempItems.Find(502), nullptr);
    EXPECT_EQ(storage.tempItems.Count(), 0);
}

class ItemStorageAccessTest : public HomelandFixture {
protected:
    // The base set-up runs first, so that the fresh bundle assigned afterwards is the one in
    // force, and its one model ties key 1203 to land type 2.
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::Res = std::make_shared<ResCfgBundle>();
        auto model = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        model->landType = 2;
        ConfigTables::Res->assetsModel.Set(1203, model);  // lives in the land of type 2
    }
};

TEST_F(ItemStorageAccessTest, ResolvesTheStorageOfTheLandType) {
    ItemStorageAccess::AddCount(1203, 5);
    // The player has no land of type 2 yet. The addition is dropped and does not fall back to the
    // base data.
    EXPECT_EQ(ItemStorageAccess::GetCount(1203), 0);
    EXPECT_FALSE(ItemStorageAccess::HasItem(1203));

    auto land = std::make_shared<LandDetailData>();
    ItemStorageSet::Player().Lands[2] = land;
    ItemStorageAccess::AddCount(1203, 5);
    // 5 and not 10, which shows that the addition made before the land existed was not kept for
    // later.
    EXPECT_EQ(ItemStorageOps::GetRawCount(*land, 1203), 5);
    EXPECT_FALSE(ItemStorageOps::Has(*base_, 1203));

    ItemStorageAccess::SetCount(401, 9);  // no configuration: the base data
    // Setting a count for an absent key creates the entry, with id and type split from 401.
    const auto& item = base_->items.Item(401);
    EXPECT_EQ(item->id, 4);
    EXPECT_EQ(item->type, 1);
    EXPECT_EQ(ItemStorageAccess::GetCount(401), 9);
    ItemStorageAccess::AddTempCount(401, -2);
    EXPECT_EQ(ItemStorageAccess::GetTotalCount(401), 7);
}

TEST_F(ItemStorageAccessTest, SetOfTheUserAndObservers) {
    ::Core::Model::Base::UserData user;
    auto first = std::make_shared<LandDetailData>();
    // Three land types with ids 11, 22 and 33. Since 22 has no detail record it is left out, so
    // the set lists the base data, then 11, then 33.
    user.landPool->currentLandId[1] = 11;
    user.landPool->currentLandId[2] = 22;  // no details
    user.landPool->currentLandId[3] = 33;
    user.landPool->detailMap.SetItem(11, first);
    auto third = std::make_shared<LandDetailData>();
    user.landPool->detailMap.SetItem(33, third);
    const auto set = ItemStorageSet::FromUser(user);
    const auto all = set.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], user.baseData.get());
    EXPECT_EQ(all[1], first.get());
    EXPECT_EQ(all[2], third.get());

    int calls = 0;
    ItemStorageSetObservers::MapHandler handler([&](ItemStorageSetObservers::ItemMap&) { ++calls; });
    // The inner call returns the set and the outer one registers the same handler again. Two
    // changes must still give two calls, so a repeated registration does not double them.
    ItemStorageSetObservers::RegisterAll(ItemStorageSetObservers::RegisterAll(set, handler), handler);
    ItemStorageOps::AddCount(*first, 101, 1);
    ItemStorageOps::AddCount(*user.baseData, 101, 1);
    EXPECT_EQ(calls, 2);
    ItemStorageSetObservers::UnregisterAll(set, handler);
    // This storage was registered as well, so the unchanged count shows that removal reaches the
    // lands in the set.
    ItemStorageOps::AddCount(*third, 101, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ItemStorageAccessTest, ShortfallAndCosts) {
    Give(201, 30);
    QuickFillUp::ItemSet required;
    required[201] = 50;
    required[301] = 10;
    required[401] = 0;
    // Needed minus held: 50 - 30 = 20 for 201 and 10 - 0 = 10 for 301. Key 401 needs nothing and
    // therefore gets no entry, which is why the count is 2.
    const auto lacking = QuickFillUp::ComputeLacking(required);
    ASSERT_EQ(lacking.Count(), 2);
    EXPECT_EQ(lacking.GetValueOrDefault(201, 0), 20);
    EXPECT_EQ(lacking.GetValueOrDefault(301, 0), 10);

    // A row gives an amount range followed by a cost range, and the cost is interpolated. 20 on 0
    // to 100 costs 2 on 0 to 10, and 10 on 0 to 10 costs the full 20. Both are paid in 102, so
    // they merge into one entry of 22.
    AddFormula(201, 102, {{0, 100, 0, 10}});
    AddFormula(301, 102, {{0, 10, 0, 20}});
    QuickFillUp::ItemSet withFree = lacking;
    withFree[501] = 7;  // no formula: no cost
    const auto costs = QuickFillUp::ConvertCosts(withFree);
    ASSERT_EQ(costs.Count(), 1);
    EXPECT_EQ(costs.GetValueOrDefault(102, 0), 2 + 20);
}

TEST_F(ItemStorageAccessTest, FlatIntervalAndFormulaKinds) {
    // With both cost bounds at 7 the amount of 60 has no influence on the price.
    AddFormula(201, 102, {{0, 100, 7, 7}});  // equal cost bounds: the cost is costStart
    int32_t currency = 0;
    int64_t cost = 0;
    EXPECT_TRUE(ItemConversion::TryConvert(201, 60, currency, cost));
    EXPECT_EQ(cost, 7);
    ConfigTables::Res->itemConvertFormula.Find(201)->get()->formulaType = 0;  // no rule for kind None
    EXPECT_FALSE(ItemConversion::TryConvert(201, 60, currency, cost));
    // The successful call before left 102 and 7 in these variables. A failed conversion resets
    // them, so old values cannot pass for a price.
    EXPECT_EQ(currency, 0);
    EXPECT_EQ(cost, 0);
    // Restores the kind that has a rule, so the next refusal comes from the empty interval list
    // alone.
    ConfigTables::Res->itemConvertFormula.Find(201)->get()->formulaType = 1;
    ConfigTables::Res->formulaTypeAParam.Find(201)->get()->intervalList.clear();
    EXPECT_FALSE(ItemConversion::TryConvert(201, 60, currency, cost));
}

}  // namespace
}  // namespace homeland_test
