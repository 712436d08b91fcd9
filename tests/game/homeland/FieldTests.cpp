// A farm field of 16 cells through sowing, growing and harvesting.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/homeland/ui/FarmGroupTopInfo.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/survival/PlantActionBase.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "model/LandConfig.h"
#include "protocol/model/ItemKey.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

// Takes a field from sowing to harvest by confirming its dialogs and calling its work steps
// directly, then checks the cells, the field's stage, the crafting slot and the operations sent.
// Entering puts the player on the field with a wide reach; cells are moved away when a step must
// not touch them. The end of growth is played by setting the slot's state by hand. EnterField must
// come before anything that uses the field or its slot, and Sow needs it too.
class FieldTest : public HomelandSceneTest {
protected:
    // The hook reads room at each call, so a test can fill the warehouse halfway through.
    void SetUp() override { FarmGroupEntity::WarehouseHasRoom = [this] { return room; }; }
    // The hook is static and holds this fixture's address, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { FarmGroupEntity::WarehouseHasRoom = nullptr; }
    // Kept out of SetUp so that a test can prepare the land's data first, or enter more than once.
    // A failed assertion leaves only this helper, not the test that called it.
    void EnterField() {
        Enter();
        field = View<FarmGroupEntity>(kField);
        ASSERT_NE(field, nullptr);
        auto* sector = player->GetGameObject()->AddComponent<Detector>();
        // A full circle of radius 100 around the field reaches all 16 cells, while those sent off
        // by MoveAway stay out of it.
        sector->sectorRadius = 100;
        sector->sectorAngle = 360;
        player->GetTransform()->SetPosition(field->GetTransform()->Position());
    }
    // Cells outside the character's reach.
    void MoveAway(std::initializer_list<int> cells) {
        // Only the cell's action object moves; the cell stays in the field's list and still counts
        // in CountCells.
        for (int i : cells) field->farmGroupCells[i].plantActionBase->GetTransform()->SetPosition({1000, 0, 1000});
    }
    template <class T>
    T* Top() {
        // Null when no dialog is open or the top one has another type, so callers check it before
        // use.
        return dynamic_cast<T*>(DialogUtil::GetTopMostDialog());
    }
    // Plays the player's whole path: walk in, confirm the entry dialog, choose recipe 2. It sows
    // no cell itself; that takes a WorkStep afterwards.
    void Sow() {
        RelayOf()->Enter(player);
        auto* enter = Top<FarmEnterDialog>();
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->dialogContext->toolKey, 803);
        enter->dialogContext->onConfirm();
        auto* choose = Top<FieldDialog>();
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->dialogContext->CellCount, 16);
        choose->dialogContext->OnRecipeChosen(2);
        choose->Close();
        // Leaves no dialog open, so later checks of the top one see only what their own steps
        // opened.
        DialogUtil::CloseAll();
    }
    TriggerRelay* RelayOf() { return field->GetGameObject()->GetComponentInChildren<TriggerRelay>(true); }
    // Looks the queue up anew on each call and gives its first slot, or null while nothing is
    // queued.
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot() {
        auto c = Land().Data->craftingQueueMap.Item(kField);
        return c->slotQueue.Count() ? c->slotQueue.Item(0) : nullptr;
    }

    bool room = true;
    FarmGroupEntity* field = nullptr;
};

TEST_F(FieldTest, TheWidgetsFadeInWhileThePlayerIsNearAndOutWhenTheyLeave) {
    EnterField();
    ASSERT_TRUE(field->rootCanvas && field->triggerListener);
    // Taken from the listener's own object, because RelayOf gives the first relay found under the
    // field, which need not be this one.
    auto* area = field->triggerListener->GetGameObject()->GetComponent<TriggerRelay>();
    ASSERT_NE(area, nullptr);
    player->GetTransform()->SetPosition({1000, 0, 1000});  // the steps below walk in and out
    Frames(2);
    // Moving the player alone leaves the widgets visible; the fade starts with the Exit call
    // below.
    EXPECT_FLOAT_EQ(field->rootCanvas->alpha, 1);
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds, low, high;  // alpha afterwards within [low, high]
    };
    // The steps run in order, each from the alpha the last one left. The first fade is sampled
    // after 0.05 s, when it must be partway, and again 0.1 s later, when it must be at 0.
    const std::vector<Step> steps = {
        {"leaving starts the fade out", [&] { area->Exit(player); }, 0.05f, 0.3f, 0.9f},
        {"out within 0.1 s", [] {}, 0.1f, 0, 0},
        {"entering starts the fade in", [&] { area->Enter(player); }, 0.05f, 0.1f, 0.7f},
        {"in", [] {}, 0.1f, 1, 1},
        {"out again", [&] { area->Exit(player); }, 0.2f, 0, 0},
    };
    for (const auto& st : steps) {
        st.act();
        Seconds(st.seconds, 0.025f);
        // The small tolerance lets the exact bounds 0 and 1 pass despite float error.
        EXPECT_GE(field->rootCanvas->alpha, st.low - 1e-4f) << st.what;
        EXPECT_LE(field->rootCanvas->alpha, st.high + 1e-4f) << st.what;
    }
}

TEST_F(FieldTest, FifteenSownCompleteTheSixteenthFourteenDoNot) {
    struct Case {
        std::initializer_list<int> away;
        int sownAfterOneStep;
    };
    // 15 of 16 cells is 93.75 % and 14 is 87.5 %, so the two cases lie on either side of the 90 %
    // rule. Above it the cell out of reach is sown as well.
    for (const Case& c : {Case{{15}, 16}, Case{{14, 15}, 14}}) {
        EnterField();
        Sow();
        EXPECT_GT(field->SeedId(), 0);
        MoveAway(c.away);
        field->WorkStep(player);
        EXPECT_EQ(field->CountCells(2), c.sownAfterOneStep);
        // Even with all 16 cells sown the stage is still 1 after this step, unlike in the next
        // test, where every cell was within reach.
        EXPECT_EQ(field->Stage(), 1);
        // The second case needs an unsown field. The local data holds the saved cells and the
        // queue may hold a slot, so both are emptied after the game is left and before it is
        // entered again.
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
    ASSERT_EQ(crafting.size(), 1u);
    EXPECT_EQ(crafting[0].operatemap().at(kField).recipeid(), 2);
    // One unit for each of the 16 cells.
    EXPECT_EQ(crafting[0].operatemap().at(kField).recipecnt(), 16);
    ASSERT_NE(Slot(), nullptr);
    EXPECT_EQ(Slot()->state.Value(), 1);
    // While it grows, walking in opens nothing.
    DialogUtil::CloseAll();
    // The player has been inside since Sow, so an exit must come first to make the next Enter a
    // fresh visit.
    RelayOf()->Exit(player);
    RelayOf()->Enter(player);
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);
    field->WorkStep(player);  // no farm work while it grows
    EXPECT_EQ(field->CountCells(2), 16);

    // SetValue raises the change event, and the field must turn its cells ripe at once, with no
    // frame in between.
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
    // Brings the last cell back to where the player stands, so the next step can finish the round.
    field->farmGroupCells[15].plantActionBase->GetTransform()->SetPosition(field->GetTransform()->Position());
    field->WorkStep(player);
    // The list still holds the first 15 claims, so one more makes 16; the claim for everything is
    // sent once, at the end.
    EXPECT_EQ(OperationsOf(public_::ElementOperateClaimCrafting).size(), 16u);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCraftingClaimAll).size(), 1u);
    EXPECT_EQ(field->Stage(), 1);
    EXPECT_EQ(field->SeedId(), 0);
    // The worked cells are saved.
    EXPECT_EQ(field->save->cellDataList.Item(3), 1);
}

// Choosing the crop starts the field's interaction with the grid action of its stage; a finished
// phase ends it; the harvest's confirm starts the harvesting one; leaving ends it.
TEST_F(FieldTest, TheFieldsInteractionRunsTheGridActionOfItsStage) {
    EnterField();
    Sow();
    // The cast gives null for a missing action as well as for one of another type, so this checks
    // both.
    EXPECT_NE(dynamic_cast<ActionFarmGridSeeding*>(player->CurrentAction()), nullptr);
    field->WorkStep(player);  // all 16 sown
    EXPECT_EQ(field->Stage(), 2);
    EXPECT_FALSE(player->HasCurrentAction());
    Slot()->state.SetValue(2);  // grown: the entry dialog offers the harvest
    ASSERT_EQ(field->Stage(), 3);
    // No new Enter is sent: the player is still in the area, so the change to finished opens this
    // dialog by itself.
    auto* enter = Top<FarmEnterDialog>();
    ASSERT_NE(enter, nullptr);
    // Sowing showed 803 here, so the key tells the harvest dialog from the sowing one.
    EXPECT_EQ(enter->dialogContext->toolKey, 503);
    enter->dialogContext->onConfirm();
    EXPECT_NE(dynamic_cast<ActionFarmGridHarvesting*>(player->CurrentAction()), nullptr);
    DialogUtil::CloseAll();
    RelayOf()->Exit(player);
    EXPECT_FALSE(player->HasCurrentAction());
}

TEST_F(FieldTest, RegisteredAtFinishWithFiveShowsFiveRipeCells) {
    auto slot = std::make_shared<homeland_model::ElementCraftingSlotData>();
    slot->recipeId = 2;
    slot->count = 5;
    // The slot is in place before the field exists, so the field must read its state on
    // registering and not wait for a change event.
    slot->state.SetValueWithoutEvent(2);
    user->landPool->detailMap.Item(kLand)->craftingQueueMap.Item(kField)->slotQueue.Add(slot);
    EnterField();
    EXPECT_EQ(field->Stage(), 3);
    EXPECT_EQ(field->CountCells(3), 5);
    // Five units ripen cells 0 to 4 and leave 16 - 5 = 11 empty; the checks on cells 4 and 5 below
    // pin that border.
    EXPECT_EQ(field->CountCells(1), 11);
    EXPECT_GT(field->SeedId(), 0);
    EXPECT_EQ(field->farmGroupCells[4].plantActionBase->ShownStage(), 3);
    EXPECT_EQ(field->farmGroupCells[5].plantActionBase->ShownStage(), 1);
    // A full warehouse: the work ends with one tip per visit.
    room = false;
    // Set by hand, because no Enter was sent in this test.
    field->worker = player;
    // The step runs twice to prove that the second one adds no further tip.
    field->WorkStep(player);
    field->WorkStep(player);
    EXPECT_EQ(std::count(TipManager::Shown.begin(), TipManager::Shown.end(), "label_homeland_warehouse_full"), 1);
    EXPECT_EQ(field->CountCells(3), 5);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateClaimCrafting).empty());
}

// The badge over the field: the output of the slot's recipe, and while it crafts the time left
// under its own count-down; the tap runs the model's action.
TEST_F(FieldTest, TopInfoShowsTheProducingSlot) {
    EnterField();
    auto* centerObject = engine::GameObject::Create("CountDown");
    auto* center = centerObject->AddComponent<CountDownCenter>();
    FarmGroupTopInfo* top = field->farmGroupTopInfo;
    ASSERT_NE(top, nullptr);
    ProducingInfo* p = top->producingInfo;
    ASSERT_NE(p, nullptr);
    const auto* recipe = ElementDataExtensions::FindRecipe(2);
    ASSERT_NE(recipe, nullptr);
    // Read once, so that every end time below counts from the same moment.
    const int64_t now = TimeKit::GetServerTime();
    struct Case {
        const char* name;
        bool slot;
        int32_t state;
        int64_t left;
        bool withRecipe;
        bool producing;
        // From an hour up the text is hours and minutes, below that minutes and seconds: 3725 s is
        // 1 h 2 min 5 s, shown as 1:02, and 59 s is 0:59.
        const char* text;
    } cases[] = {
        {"no slot", false, 0, 0, true, false, ""},
        {"waiting", true, 0, 90, true, false, ""},
        {"crafting", true, 1, 3725, true, true, "1:02"},
        {"crafting past due", true, 1, -5, true, false, ""},
        {"finished", true, 2, 0, true, false, ""},
        {"unknown recipe", true, 1, 59, false, true, "0:59"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<homeland_model::ElementCraftingSlotData> slot;
        if (c.slot) {
            slot = std::make_shared<homeland_model::ElementCraftingSlotData>();
            slot->recipeId = c.withRecipe ? 2 : 99999;
            slot->endTs = now + c.left;
            slot->state.SetValueWithoutEvent(c.state);
        }
        int clicks = 0;
        // No case expects this text, so a producing case passes only if Show writes its own.
        p->filledCountDown->text = "stale";
        // The action holds a reference to this turn's counter, so the next Show must replace it
        // before another tap.
        top->Show({slot, c.withRecipe ? recipe : nullptr, [&clicks] { ++clicks; }});
        EXPECT_EQ(p->filledProducing, c.producing) << c.name;
        EXPECT_EQ(p->filledProducingView->ActiveSelf(), c.producing) << c.name;
        EXPECT_EQ(p->producingItem, c.withRecipe ? protocol::ItemKeyOf(recipe->outputItem) : 0) << c.name;
        if (c.producing) {
            EXPECT_EQ(p->filledCountDown->text, c.text) << c.name;
            // Compared exactly, so the server time must not move between reading now and this
            // Show.
            EXPECT_EQ(p->remainingSeconds, c.left) << c.name;
            EXPECT_GT(p->shownPrice, 0) << c.name;
            EXPECT_TRUE(center->HasCountDown(p->CountdownKey())) << c.name;
        } else {
            EXPECT_TRUE(p->CountdownKey().empty()) << c.name;
        }
        // The tap must run the action in every case, producing or not.
        top->OnClickBubble();
        EXPECT_EQ(clicks, 1) << c.name;
    }
    // At zero the time and the producing look go; a new show leaves the old count-down.
    top->Show({nullptr, nullptr, nullptr});
    auto slot = std::make_shared<homeland_model::ElementCraftingSlotData>();
    slot->recipeId = 2;
    slot->endTs = now + 10;
    slot->state.SetValueWithoutEvent(1);
    top->Show({slot, recipe, nullptr});
    // Kept now, because the later Show ends this count-down and the key is needed to ask for it
    // afterwards.
    const std::string key = p->CountdownKey();
    // Reports zero seconds left directly, without waiting out the ten.
    p->Tick(0);
    EXPECT_FALSE(p->filledProducing);
    EXPECT_FALSE(p->filledProducingView->ActiveSelf());
    EXPECT_TRUE(p->filledCountDown->text.empty());
    top->Show({nullptr, recipe, nullptr});
    EXPECT_FALSE(center->HasCountDown(key));
    top->OnClickBubble();  // no action: nothing happens
    engine::DestroyImmediate(centerObject);
}

// A tap on the growing field's badge offers the skip price and sends nothing until confirmed.
TEST_F(FieldTest, TheBadgeOffersTheSkipOfTheGrowingSlot) {
    EnterField();
    field->farmGroupTopInfo->OnClickBubble();  // nothing grows: no offer
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);
    Sow();
    field->WorkStep(player);
    ASSERT_NE(Slot(), nullptr);
    ASSERT_EQ(Slot()->state.Value(), 1);
    // Every storage gets 1000 of item 501, so that the price can be paid.
    for (auto* storage : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*storage, 501, 1000);
    // Goes through the badge's real button, which also proves that the button is wired to the
    // action.
    ASSERT_TRUE(TapButton(field->farmGroupTopInfo->GetGameObject(), ""));
    auto* confirm = Top<BuyConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateSpeedCrafting).empty());
    // Must exist before the confirm, or the counter's change would go unrecorded.
    RecordedCounters counters({501});
    confirm->dialogContext->OnConfirm();
    auto skips = OperationsOf(public_::ElementOperateSpeedCrafting);
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].operatemap().at(kField).slotindex(), 0);
    // The price paid: its counter shows the new amount.
    EXPECT_EQ(counters.Take(), (std::vector<int32_t>{501}));
}

}  // namespace
}  // namespace homeland_views_test
