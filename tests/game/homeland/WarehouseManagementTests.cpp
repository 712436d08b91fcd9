// The animals-at-work dialog over the packaged warehouse 203 (career 3; two slots open, A in the
// first, B and D idle): tabs per career, rows with output and earnings, totals over every row of
// the tab, red dots, and which server answers redraw.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/ui/Graphic.h"
#include "game/homeland/ElementDataExtensions.h"
#include "engine/ui/Text.h"
#include "game/items/ItemIcons.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/animals/ui/WarehouseManagementDialog.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/general_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kCareer = 3, kA = 21, kB = 22, kD = 24;

class WarehouseManagementTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        // The rates matter relative to each other: B at 12 beats A at 10, while D at 5 does not.
        // That makes B the better idle animal behind the red dot.
        for (auto [id, rate] : {std::pair{kA, 10}, {kB, 12}, {kD, 5}}) {
            auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
            a->id = id;
            a->careerStatMap.SetItem(kCareer, rate);
            user->animal->animalMap.SetItem(id, a);
        }
        Enter();
        auto slots = std::make_shared<ElementSlotData>();
        // Two slots are unlocked but a single detail entry follows, holding A, so the second slot
        // counts as free.
        slots->unlockSlotCnt.SetValueWithoutEvent(2);
        auto first = std::make_shared<::Core::Model::WorldV2::Element::ElementSlotDetailData>();
        first->occupant.SetValueWithoutEvent(kA);
        slots->slotInfoMap.AsVector().push_back(first);
        Land().Data->elementSlotMap.SetItem(kWarehouse, slots);
        Land().Data->animalInElementMap.SetItem(kA, kWarehouse);
        SetRevenue(kWarehouse, 7.9f);
        WarehouseManagementDialog::RegisterTemplates();
    }
    // Reuses the bag already in the map, so whoever holds it sees the new figure, and writes it
    // without an event. An open dialog is thus not told of the change, which the redraw test
    // depends on.
    void SetRevenue(int32_t id, float revenue) {
        std::shared_ptr<ElementBagData> bag;
        if (const auto* found = Land().Data->elementBagMap.Find(id)) bag = *found;
        if (!bag) {
            bag = std::make_shared<ElementBagData>();
            Land().Data->elementBagMap.SetItem(id, bag);
        }
        bag->revenue.SetValueWithoutEvent(revenue);
    }
    // The warehouse now works for career 4, storing wood (201, worth 10 coins a unit) and stone
    // (301, worth nothing); the land holds both.
    void MakeEarningWarehouse() {
        // The profile found here is changed in place, so this has to run before the dialog is
        // opened for its tabs and rows to reflect career 4.
        auto* profile = ElementDataExtensions::FindProfile(kWarehouse);
        ASSERT_NE(profile, nullptr);
        profile->attr->effectCareer = 4;
        profile->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
        profile->attr->storage->storageItems.Add(201);
        // 301 is stored but gets no exchange entry below. It earns nothing, yet still counts as a
        // key in the average.
        profile->attr->storage->storageItems.Add(301);
        profile->attr->exchange = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeInfo>();
        auto wood = std::make_shared<::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo>();
        wood->exchangeId = 201;
        wood->exchangeReward.emplace();
        wood->exchangeReward->set_id(1);
        wood->exchangeReward->set_type(1);
        wood->exchangeReward->set_count(10);
        profile->attr->exchange->exchangeInventory.push_back(wood);
        Land().Data->resMap.SetItem(201, 1);
        Land().Data->resMap.SetItem(301, 1);
    }
    WarehouseManagementDialog* Open() { return DialogUtil::ShowDialog<WarehouseManagementDialog>(nullptr); }
    // Index 0 is the output total and 1 the earnings total. Folding visibility into the text lets
    // one comparison catch both a wrong figure and a title that should not be shown.
    static std::string Total(const WarehouseManagementDialog* d, size_t i) {
        const auto& t = d->titleItems[i];
        return t->root->ActiveSelf() ? t->valueText->text : "hidden";
    }
    // The batch travels as serialized bytes inside the general message, so the dialog has to parse
    // it before it can judge the behaviour. The batch holds one answer with nothing but that
    // behaviour set.
    static ws_proto::GeneralMsgData Answer(public_::ElementOperate behaviour) {
        response::ElementOperateBatchResp batch;
        batch.add_resplist()->set_behavior(behaviour);
        ws_proto::GeneralMsgData m;
        m.set_event("element.operate.batch.v2");
        m.set_data(batch.SerializeAsString());
        m.set_errcode(1);
        return m;
    }
};

TEST_F(WarehouseManagementTest, TabsShowTheirCareersRowsAndTotals) {
    WarehouseManagementDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->tabButtons.size(), 4u);  // careers 1..4
    // Career 1 first: no slotted element, totals of 0.
    EXPECT_TRUE(d->rows.empty());
    EXPECT_EQ(Total(d, 0), "0/h");
    EXPECT_EQ(Total(d, 1), "0/h");
    EXPECT_TRUE(d->tabButtons[0]->selectBtn->ActiveSelf());
    // Only the warehouse's career can take a better animal (B idle, a slot free).
    EXPECT_EQ((std::vector<bool>{d->tabButtons[0]->redDot->ActiveSelf(), d->tabButtons[2]->redDot->ActiveSelf()}),
              (std::vector<bool>{false, true}));

    // Tab indices start at 0 and careers at 1, so index 2 is career 3.
    d->tabButtons[2]->OnTabClick();
    EXPECT_FALSE(d->tabButtons[0]->selectBtn->ActiveSelf());
    ASSERT_EQ(d->rows.size(), 1u);
    EXPECT_EQ(d->rows[0].ElementId, kWarehouse);
    EXPECT_EQ(d->rows[0].Rate, 7);  // truncated
    // Read before any frame has run, so the total must be summed from the row data. Summing the
    // drawn rows would miss those the grid has not built yet.
    EXPECT_EQ(Total(d, 0), "7/h");     // before the grid drew a row
    EXPECT_EQ(d->titleItems[0]->titleImage->sprite->name, "Icon_Careers_3_outline");
    EXPECT_EQ(Total(d, 1), "hidden");  // career 3 earns nothing
    // The grid needs frames to build its row holders. The condition below accepts whichever is
    // visible, as the tab has a single row.
    Frames(2);
    auto* row = d->warehouseAdapter->GetVisibleHolderByCond<WareHouseManagementItem>([](const WarehouseItemData&) { return true; });
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->profit->root->ActiveSelf());
    EXPECT_EQ(row->Model.Rate, 7);
}

TEST_F(WarehouseManagementTest, EarningsAverageTheLandsMaterialsOverEveryKey) {
    MakeEarningWarehouse();
    struct Case {
        float revenue;
        const char* output;
        const char* earnings;
    };
    // (10 + 0) / 2 coins a unit times the output.
    const Case cases[] = {{7.9f, "7/h", "35/h"}, {0.5f, "0/h", "0/h"}, {std::numeric_limits<float>::quiet_NaN(), "0/h", "0/h"}};
    for (const Case& c : cases) {
        // The revenue is written before each Open, because the write raises no event and a dialog
        // already open would keep the old total.
        SetRevenue(kWarehouse, c.revenue);
        WarehouseManagementDialog* d = Open();
        ASSERT_NE(d, nullptr);
        // Index 3 is career 4, where MakeEarningWarehouse moved the warehouse.
        d->OnTabSelected(3);
        ASSERT_EQ(d->rows.size(), 1u);
        EXPECT_EQ(Total(d, 0), c.output) << c.revenue;
        EXPECT_EQ(Total(d, 1), c.earnings) << c.revenue;
        d->Close();
    }
}

TEST_F(WarehouseManagementTest, ARowShowsOneIconPerStoredMaterialGreyWhereTheLandLacksItAndReusesThem) {
    MakeEarningWarehouse();
    // With the key gone from the land's materials, 301 keeps its icon, because the profile still
    // stores it, but its flag turns false.
    Land().Data->resMap.Remove(301);
    WarehouseManagementDialog* d = Open();
    ASSERT_NE(d, nullptr);
    d->OnTabSelected(3);
    Frames(2);
    auto* row = d->warehouseAdapter->GetVisibleHolderByCond<WareHouseManagementItem>([](const WarehouseItemData&) { return true; });
    ASSERT_NE(row, nullptr);
    auto icon = [](int32_t key) { return ItemIcons::GetIcon(key, 0)->name; };
    using Materials = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(row->Materials(), (Materials{{icon(201), true}, {icon(301), false}}));
    ASSERT_TRUE(row->topPool);
    // A copy of the pointers taken on the first drawing, to compare with the icons in use after
    // the second.
    const std::vector<WareHouseTopInfoItem*> first = row->topPool->Taken();

    // Drawn again storing one material: the first icon is reused, the second hidden.
    ElementDataExtensions::FindProfile(kWarehouse)->attr->storage->storageItems.Remove(201);
    // The row's own model is passed again, so the stored materials in the profile are the one
    // thing that changed between the two drawings.
    row->Setup(row->Model, 0);
    EXPECT_EQ(row->Materials(), (Materials{{icon(301), false}}));
    EXPECT_EQ(row->topPool->Taken().front(), first.front());
    EXPECT_FALSE(first.back()->GetGameObject()->ActiveSelf());
    // Still two: the spare icon is hidden and kept in the pool, and the second drawing created
    // none.
    EXPECT_EQ(row->topPool->Count(), 2u);
}

TEST_F(WarehouseManagementTest, OnlySlotAnswersRedraw) {
    WarehouseManagementDialog* d = Open();
    ASSERT_NE(d, nullptr);
    d->OnTabSelected(2);
    // Silent, so the total goes from 7 to 20 only when an answer makes the dialog redraw. The Take
    // answer must leave it at 7.
    SetRevenue(kWarehouse, 20.0f);
    d->OnBatchResult(Answer(public_::ElementOperateTake));
    EXPECT_EQ(Total(d, 0), "7/h");
    d->OnBatchResult(Answer(public_::ElementOperateSlotUpdate));
    EXPECT_EQ(Total(d, 0), "20/h");
    // Every animal at work now: no red dot.
    Land().Data->animalInElementMap.SetItem(kB, kWarehouse);
    // A was placed in SetUp, so B and D complete the set. A slot is still free, but no idle animal
    // remains to fill it, and the unlock answer has to refresh the dots as well as the rows.
    Land().Data->animalInElementMap.SetItem(kD, kWarehouse);
    d->OnBatchResult(Answer(public_::ElementOperateSlotUnlock));
    EXPECT_FALSE(d->tabButtons[2]->redDot->ActiveSelf());
    ws_proto::GeneralMsgData broken;
    // Not valid protobuf: both bytes have the continuation bit set, so the first varint runs off
    // the end of the data. The parse has to fail before the dialog changes anything.
    broken.set_data("\xff\xff");
    d->OnBatchResult(broken);  // logged, nothing changes
    EXPECT_EQ(Total(d, 0), "20/h");
}

}  // namespace
}  // namespace homeland_views_test
