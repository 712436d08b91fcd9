// A farm field of 16 cells through sowing, growing and harvesting.
#include <gtest/gtest.h>

#include "HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "game/homeland/elements/FarmGroupEntity.h"
#include "game/survival/Interactable.h"
#include "game/features/farm/FarmEnterDialog.h"
#include "game/survival/PlantActionBase.h"
#include "game/views/homeland/HomelandDialogs.h"
#include "model/LandConfig.h"

namespace homeland_views_test {
namespace {

// The set-up does not enter the land, so that a test can first prepare the server record and then
// call EnterField, which has to run before the other helpers use the field.
class FieldTest : public HomelandSceneTest {
protected:
    // The hook is static and captures this fixture, so TearDown has to clear it, or a later call
    // would reach a destroyed object.
    void SetUp() override { FarmGroupEntity::WarehouseHasRoom = [this] { return room; }; }
    void TearDown() override { FarmGroupEntity::WarehouseHasRoom = nullptr; }
    void EnterField() {
        Enter();
        field = View<FarmGroupEntity>(kField);
        ASSERT_NE(field, nullptr);
        auto* sector = player->GetGameObject()->AddComponent<Detector>();
        // A full circle of radius 100 around the field's own position puts the cells within reach,
        // so one WorkStep can work them all unless MoveAway has taken some out.
        sector->sectorRadius = 100;
        sector->sectorAngle = 360;
        player->GetTransform()->SetPosition(field->GetTransform()->Position());
    }
    // Cells outside the character's reach.
    void MoveAway(std::initializer_list<int> cells) {
        // A position 1000 units out on two axes lies far beyond the detector's radius of 100.
        for (int i : cells) field->farmGroupCells[i].plantActionBase->GetTransform()->SetPosition({1000, 0, 1000});
    }
    // Gives null both when no dialog is open and when the topmost one is of another kind.
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(DialogUtil::GetTopMostDialog());
    }
    // Walks through the dialogs only: entering opens the first, confirming it opens the recipe
    // choice, and recipe 2 is picked there. No cell is sown until WorkStep runs. A failing ASSERT
    // leaves this helper but not the calling test.
    void Sow() {
        RelayOf()->Enter(player);
        auto* enter = Top<FarmEnterDialog>();
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->dialogContext->ToolItemKey, 803);
        enter->dialogContext->OnConfirm();
        auto* choose = Top<FieldDialog>();
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->dialogContext->CellCount, 16);
        choose->dialogContext->OnRecipeChosen(2);
        choose->Close();
        DialogUtil::CloseAll();
    }
    TriggerRelay* RelayOf() { return field->GetGameObject()->GetComponentInChildren<TriggerRelay>(true); }
    // Returns the first crafting slot, or null when the queue is empty. The field has to have a
    // queue in the record already, as that is not checked.
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot() {
        auto c = Land().Data->craftingQueueMap.Item(kField);
        return c->slotQueue.Count() ? c->slotQueue.Item(0) : nullptr;
    }

    bool room = true;
    FarmGroupEntity* field = nullptr;
};

TEST_F(FieldTest, FifteenSownCompleteTheSixteenthFourteenDoNot) {
    struct Case {
        std::initializer_list<int> away;
        int sownAfterOneStep;
    };
    // The two cases lie on either side of 90 % of 16 cells, which is 14.4. With cell 15 away, 15
    // are sown and the last is filled in; with 14 and 15 away, 14 stay 14.
    for (const Case& c : {Case{{15}, 16}, Case{{14, 15}, 14}}) {
        EnterField();
        Sow();
        EXPECT_GT(field->SeedId(), 0);
        MoveAway(c.away);
        field->WorkStep(player);
        // In these counts 1 is a bare cell, 2 a sown one and 3 a ripe one.
        EXPECT_EQ(field->CountCells(2), c.sownAfterOneStep);
        // Still 1 in both cases, even where the sixteenth cell was filled in; the round below
        // reaches stage 2 in its first step because all cells are in reach.
        EXPECT_EQ(field->Stage(), 1);
        // The fixture is not rebuilt between the two passes, so the land is left and its local
        // data, slot queue and sent requests are reset by hand. Otherwise the second pass would
        // start on the first one's field.
        game->Exit();
        HomelandContext::Clear();
        Land().LocalData.reset();
        user->landPoolLocal = std::make_shared<::Core::Model::WorldV2::Land::LandPoolLocalDataBundle>();
        user->landPool->detailMap.Item(kLand)->craftingQueueMap.Item(kField)->slotQueue.Clear();
        RequestSender::Instance().Reset();
    }
}

TEST_F(FieldTest, SowGrowAndHarvestOneRound) {
    EnterField();
    Sow();
    field->WorkStep(player);  // all 16 sown: the growth starts on the server
    EXPECT_EQ(field->CountCells(2), 16);
    EXPECT_EQ(field->Stage(), 2);
    auto crafting = OperationsOf(public_::ElementOperateCrafting);
    // One request covers the whole field, with 16 units of the recipe, rather than one request per
    // cell.
    ASSERT_EQ(crafting.size(), 1u);
    EXPECT_EQ(crafting[0].operatemap().at(kField).recipeid(), 2);
    EXPECT_EQ(crafting[0].operatemap().at(kField).recipecnt(), 16);
    ASSERT_NE(Slot(), nullptr);
    EXPECT_EQ(Slot()->state.Value(), 1);
    // While it grows, walking in opens nothing.
    DialogUtil::CloseAll();
    // The player has been inside since Sow, and a relay does not hand on a second Enter for an
    // occupant, so the exit is needed for the next entry to count.
    RelayOf()->Exit(player);
    RelayOf()->Enter(player);
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);
    field->WorkStep(player);  // no farm work while it grows
    EXPECT_EQ(field->CountCells(2), 16);

    // SetValue raises the change event, and the cells turn ripe through it with no WorkStep in
    // between.
    Slot()->state.SetValue(2);  // finished
    EXPECT_EQ(field->CountCells(3), 16);
    EXPECT_EQ(field->Stage(), 3);
    DialogUtil::CloseAll();

    // Each harvested cell claims one unit; no 90 % rule; the round's end claims all.
    MoveAway({15});
    field->WorkStep(player);
    EXPECT_EQ(field->CountCells(1), 15);
    auto claims = OperationsOf(public_::ElementOperateClaimCrafting);
    ASSERT_EQ(claims.size(), 15u);
    EXPECT_EQ(claims[0].operatemap().at(kField).recipecnt(), 1);
    EXPECT_EQ(claims[0].operatemap().at(kField).slotindex(), 0);
    // Brings the last cell back within reach. Its claim makes 16 in all, and with no ripe cell
    // left the round ends with a single claim for everything.
    field->farmGroupCells[15].plantActionBase->GetTransform()->SetPosition(field->GetTransform()->Position());
    field->WorkStep(player);
    EXPECT_EQ(OperationsOf(public_::ElementOperateClaimCrafting).size(), 16u);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCraftingClaimAll).size(), 1u);
    EXPECT_EQ(field->Stage(), 1);
    EXPECT_EQ(field->SeedId(), 0);
    // The worked cells are saved.
    EXPECT_EQ(field->save->cellDataList.Item(3), 1);
}

TEST_F(FieldTest, RegisteredAtFinishWithFiveShowsFiveRipeCells) {
    auto slot = std::make_shared<homeland_model::ElementCraftingSlotData>();
    slot->recipeId = 2;
    slot->count = 5;
    // The state is set without its event, and before EnterField, so the field has to read a
    // finished slot while it is being built.
    slot->state.SetValueWithoutEvent(2);
    user->landPool->detailMap.Item(kLand)->craftingQueueMap.Item(kField)->slotQueue.Add(slot);
    EnterField();
    EXPECT_EQ(field->Stage(), 3);
    // The slot's count of 5 ripens the first five cells, indexes 0 to 4, and the other 16 - 5 = 11
    // stay bare.
    EXPECT_EQ(field->CountCells(3), 5);
    EXPECT_EQ(field->CountCells(1), 11);
    EXPECT_GT(field->SeedId(), 0);
    EXPECT_EQ(field->farmGroupCells[4].plantActionBase->ShownStage(), 3);
    EXPECT_EQ(field->farmGroupCells[5].plantActionBase->ShownStage(), 1);
    // A full warehouse: the work ends with one tip per visit.
    room = false;
    // This test does not raise the trigger's Enter, so it names the worker itself.
    field->worker = player;
    field->WorkStep(player);
    // The second step belongs to the same visit and must add no second tip. The ripe cells stay as
    // they are and nothing is claimed.
    field->WorkStep(player);
    EXPECT_EQ(std::count(TipManager::Shown.begin(), TipManager::Shown.end(), "label_homeland_warehouse_full"), 1);
    EXPECT_EQ(field->CountCells(3), 5);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateClaimCrafting).empty());
}

}  // namespace
}  // namespace homeland_views_test
