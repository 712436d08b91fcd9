// The crafting dialog of the packaged workshop (element 307: four slots, twelve recipes, the last
// behind the main home's level 2) on a manual clock: drops, taps and the queue's rows, with the
// operations the dispatcher applied and queued for the server.
#include <gtest/gtest.h>

#include "tests/ui/TapButton.h"
#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/kit/CountdownFormat.h"
#include "game/homeland/RegisteredEntity.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/crafting/ui/CraftingDialog.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "game/crafting/RecipeDragController.h"
#include "engine/anim/Animator.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/homeland/ui/BuildingUpgradeWidgets.h"
#include "game/homeland/ui/BuildingWorkshop.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "game/shop/ui/ShopDialogs.h"
#include "game/app/ConditionService.h"
#include "game/guide/GuideManager.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/kit/ui/TipManager.h"
#include "game/guide/ui/DragGuideDialog.h"
#include "model/Component.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

// Plays the crafting dialog, its drag and drop, the building's strip and the count-down texts
// against a homeland scene. The fixture enters the scene, finds the workshop and keeps its
// crafting record, which the dialog and the building both draw from. A test shapes that record
// with SetQueue, the stock with SetHeld and the warehouse with SetRoom, then opens the dialog and
// drops or taps. Results are read from the widgets, the dialog stack, the tips and the recorded
// operations. Tests that loop over cases must clear dialogs, operations and tips between them.
constexpr int32_t kWood = 201, kStone = 301, kGem = 501, kLocked = 13;
// These are the values of a slot's state in the record. The order of rows on screen is a different
// one: crafting, waiting, finished.
constexpr int32_t kWait = 0, kCrafting = 1, kFinish = 2;

TriggerRelay* RelayOf(engine::Component* c) { return c->GetGameObject()->GetComponentInChildren<TriggerRelay>(true); }

class CraftingDialogTest : public HomelandSceneTest {
protected:
    CraftingDialogTest() {
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
        centerObject = engine::GameObject::Create("CountDown");
        centerObject->AddComponent<CountDownCenter>();
    }
    // The ASSERTs here are fatal, and gtest does not run a test's body after a fatal failure in
    // SetUp, so the tests can use workshop and data without a null check.
    void SetUp() override {
        Enter();
        workshop = View<BuildingWorkshop>(kWorkshop);
        ASSERT_NE(workshop, nullptr);
        ASSERT_TRUE(ElementQuery::TryGetCrafting(kWorkshop, data));
        SetRoom(100);
    }
    // Room in the land's resource limit for `n` more units.
    void SetRoom(int64_t n) { Land().Data->maxCapacity.SetValue(static_cast<int32_t>(Held(kWood) + Held(kStone) + n)); }
    void SetHeld(int32_t key, int64_t count) {
        // Each of the player's stores gets the full count, not a share of it.
        for (auto* s : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*s, key, count);
    }
    // Walking in (which claims what is finished first).
    CraftingDialog* WalkIn() {
        auto* area = RelayOf(workshop);
        area->Enter(player);
        // Enter alone does not open the dialog; it comes up in the frames that follow, while the
        // player still stands in the area.
        Frames(2);
        area->Exit(player);
        return dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog());
    }
    // Goes straight to the workshop without the trigger area, so finished slots are not claimed on
    // the way and stay in the queue for the test.
    CraftingDialog* Open() {
        workshop->OpenCraftingDialog(std::nullopt);
        return dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog());
    }
    // Looks from the top row down, skips rows without a slot and returns null if no slot has the
    // state. Rows move when the queue changes, so look a row up again after each tap instead of
    // keeping its index.
    CraftingQueueItem* RowInState(int32_t state) {
        CraftingQueuePanel* q = Panel()->craftingQueuePanel;
        for (size_t i = 0; i < q->RowCount(); ++i)
            if (q->Row(i)->Model().Slot && q->Row(i)->Model().Slot->state.Value() == state) return q->Row(i);
        return nullptr;
    }
    // Null as soon as another dialog lies on top, such as the fill-up or the skip confirmation.
    // RowInState and Drop use the result unchecked, so they need the crafting dialog to be
    // topmost.
    CraftingPanel* Panel() {
        auto* d = dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog());
        return d ? d->craftingPanel : nullptr;
    }
    // True means the drop was accepted, not that crafting began: it may have opened a fill-up or a
    // skip confirmation instead. A locked recipe gives false.
    bool Drop(int32_t recipeId) {
        CraftableItem* tile = Panel()->craftablePanel->TileOf(recipeId);
        return tile && drag.Drop(tile, true);
    }
    // The queue as the server will keep it: states in order, each ending `end` seconds from now.
    void SetQueue(std::vector<int32_t> states, int64_t end = 30) {
        std::vector<std::shared_ptr<ElementCraftingSlotData>> slots;
        for (int32_t s : states) {
            auto slot = std::make_shared<ElementCraftingSlotData>();
            slot->recipeId = 1;
            slot->count = 1;
            // A finished slot ended one second ago. With end = 3725 the waiting and crafting slots
            // both get now + 3725.
            slot->endTs = TimeKit::GetServerTime() + (s == kFinish ? -1 : end);
            // Set without an event, as the slot is not in the queue yet; the Clear and Add calls
            // below are what listeners hear.
            slot->state.SetValueWithoutEvent(s);
            slots.push_back(slot);
        }
        data->slotQueue.Clear();
        for (auto& s : slots) data->slotQueue.Add(s);
    }
    // Keeps the crafting operations in the order they were made and drops the rest. In the tests
    // below 16 starts, 17 cancels, 18 skips the time and 19 claims one slot.
    std::vector<int32_t> Behaviours() {
        std::vector<int32_t> out;
        for (const auto& r : Operations())
            if (r.behavior() >= 16 && r.behavior() <= 21) out.push_back(r.behavior());
        return out;
    }

    engine::GameObject* centerObject = nullptr;
    BuildingWorkshop* workshop = nullptr;
    // The live record of the workshop, not a copy: changing it redraws the building and an open
    // dialog.
    std::shared_ptr<ElementCraftingData> data;
    RecipeDragController drag;
};

TEST_F(CraftingDialogTest, WalkingInOpensTheDialogWithTheWorkshopsRecipesAndSlots) {
    CraftingDialog* d = WalkIn();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PageList(), std::vector<int32_t>{kWorkshop});
    EXPECT_FALSE(d->middleBtnRoot->ActiveSelf());  // one workshop: no paging
    EXPECT_EQ(d->title->text, engine::Localization::Get("name_workshop"));
    CraftingPanel* p = d->craftingPanel;
    EXPECT_EQ(p->craftingQueuePanel->RowCount(), 4u);
    EXPECT_FALSE(p->recipeInfoPanel->GetGameObject()->ActiveSelf());
    int active = 0;
    // The list may hold more tiles than there are recipes, so only the active ones are counted.
    for (auto* t : p->craftablePanel->craftableItems) active += t->GetGameObject()->ActiveSelf();
    EXPECT_EQ(active, 12);

    // The locked recipe: grey, the main home's level, neither selected nor dropped.
    CraftableItem* locked = p->craftablePanel->TileOf(kLocked);
    ASSERT_NE(locked, nullptr);
    EXPECT_FLOAT_EQ(locked->itemImages[0]->color.r, 0.5f);
    EXPECT_TRUE(locked->cndMainVew->ActiveSelf());
    EXPECT_FALSE(locked->cndOtherView->ActiveSelf());
    EXPECT_EQ(locked->cndMainValue->text, "2");
    // The tap does reach the locked tile's button; it is the selection that is refused, and the id
    // stays -1 for none.
    EXPECT_TRUE(TapButton(locked->GetGameObject(), ""));
    EXPECT_EQ(p->craftablePanel->SelectedId(), -1);
    EXPECT_FALSE(Drop(kLocked));
    // Calling TryCraft directly goes around the tile's refusal to be dropped, so this shows that
    // the panel checks the lock itself.
    p->TryCraft(*locked->Model().CraftingItem);
    EXPECT_TRUE(Behaviours().empty());

    // A tap selects and shows the details; held 0 hides the count.
    CraftableItem* first = p->craftablePanel->TileOf(1);
    EXPECT_FLOAT_EQ(first->itemImages[0]->color.r, 1.0f);
    EXPECT_FALSE(first->haveValue->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(TapButton(first->GetGameObject(), ""));
    EXPECT_EQ(p->craftablePanel->SelectedId(), 1);
    EXPECT_TRUE(first->selectedMark->ActiveSelf());
    ASSERT_TRUE(p->recipeInfoPanel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(p->recipeInfoPanel->craftTime->text, "30s");
    EXPECT_EQ(p->recipeInfoPanel->CostCount(), 1u);
    EXPECT_FALSE(p->recipeInfoPanel->Cost(0)->line->ActiveSelf());
    // Three costs: separators after the first two only.
    p->recipeInfoPanel->Show(*ElementDataExtensions::FindRecipe(kLocked));
    ASSERT_EQ(p->recipeInfoPanel->CostCount(), 3u);
    EXPECT_TRUE(p->recipeInfoPanel->Cost(0)->line->ActiveSelf());
    EXPECT_TRUE(p->recipeInfoPanel->Cost(1)->line->ActiveSelf());
    EXPECT_FALSE(p->recipeInfoPanel->Cost(2)->line->ActiveSelf());
    EXPECT_EQ(p->recipeInfoPanel->craftTime->text, "1h");

    // A cost tile's tap asks the guide where the item comes from; none here: the guide's tip.
    TipManager::Reset();
    EXPECT_TRUE(TapButton(p->recipeInfoPanel->Cost(0)->GetGameObject(), ""));
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{engine::Localization::Get(SourceGuide::kNotFoundTip)});
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), d);
}

// The dialog carries the workshop's upgrade button: its look drawn for the workshop, and a tap
// opens the workshop's upgrade dialog over it.
TEST_F(CraftingDialogTest, TheUpgradeButtonShowsTheWorkshopsStateAndOpensItsUpgrade) {
    CraftingDialog* d = WalkIn();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->upgradeBtn, nullptr);
    auto* button = d->upgradeBtn->GetComponent<BuildingUpgradeBtn>();
    ASSERT_NE(button, nullptr) << "the homeland's upgrade button, not a plain node";
    EXPECT_TRUE(d->upgradeBtn->ActiveSelf());
    EXPECT_EQ(button->btnText->text, engine::Localization::Get("label_building_warehouse_9"));
    // Any state but CantUpgrade will do here.
    EXPECT_NE(button->State(), UpgradeBtnState::CantUpgrade);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "UpgradeBtn"));
    auto* upgrade = dynamic_cast<BuildingUpgradeDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->dialogContext->ElementId, kWorkshop);
}

// The drag tutorial of the recipe list: due the first time the dialog opens, a hand drags the
// first recipe to the queue; once done it is not shown again.
TEST_F(CraftingDialogTest, TheFirstOpeningShowsTheDragTutorialOnce) {
    auto config = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    auto row = std::make_shared<::Core::Model::ModuleGuide::GuideConfig>();
    row->guideId = static_cast<int32_t>(GuideType::CraftingDrag);
    config->guideCfg.Set(row->guideId, row);
    // The guide configuration is static and outlives the test, so the old one is kept and put back
    // on the last line. The new bundle holds a row for the drag guide only.
    auto saved = ModuleUnlock::ModuleGuideConfig;
    ModuleUnlock::ModuleGuideConfig = config;
    CraftingDialog* d = Open();
    ASSERT_NE(d, nullptr);
    CraftablePanel* list = d->craftingPanel->craftablePanel;
    // This local drag is the tutorial dialog and hides the fixture's drag controller of the same
    // name.
    auto* drag = dynamic_cast<DragGuideDialog*>(list->dragGuide.Get());
    ASSERT_NE(drag, nullptr) << "the tutorial stands over the dialog";
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), d) << "outside the dialog queue";
    EXPECT_EQ(drag->dialogContext->From, list->craftableItems[0]->GetTransform()->Position());
    EXPECT_EQ(drag->dialogContext->To, list->guideTarget->Position());
    // The guide counts as finished once it is shown, before it is closed.
    EXPECT_TRUE(GuideManager::IsGuideFinished(GuideType::CraftingDrag));
    drag->Close();
    d->Close();
    Frames(2);
    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->craftingPanel->craftablePanel->dragGuide) << "done once";
    ModuleUnlock::ModuleGuideConfig = saved;
}

TEST_F(CraftingDialogTest, ADropStartsOneUnitOrOffersTheFillUpForTheShortfall) {
    ASSERT_NE(Open(), nullptr);
    const int64_t wood = Held(kWood);
    ASSERT_TRUE(Drop(1));
    auto starts = OperationsOf(public_::ElementOperateCrafting);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].operatemap().at(kWorkshop).recipeid(), 1);
    EXPECT_EQ(starts[0].operatemap().at(kWorkshop).recipecnt(), 1);
    EXPECT_FALSE(starts[0].isfill());
    EXPECT_EQ(starts[0].operatefromid(), kPlayer);
    // One unit of recipe 1 costs 2 wood. The cost is taken and the slot added at once, without
    // waiting for a server reply.
    EXPECT_EQ(Held(kWood), wood - 2);
    ASSERT_EQ(data->slotQueue.Count(), 1);
    // The queue redrew on its own: the crafting row first, counting down.
    CraftingQueueItem* row = Panel()->craftingQueuePanel->Row(0);
    EXPECT_TRUE(row->filledProducing->ActiveSelf());
    EXPECT_EQ(row->filledCountDown->text, "0:30");

    // A shortfall: the fill-up, and a second drop meanwhile sends nothing.
    SetHeld(kWood, 1);
    ASSERT_TRUE(Drop(3));
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    // The entry holds the shortfall: SetHeld left 1 wood, and 2 more are asked for.
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 2);
    // The fill-up is on top now, so Panel() would return null and Drop cannot be used. The
    // crafting dialog is found at the bottom of the stack and TryCraft is called on its panel.
    CraftingPanel* panel = dynamic_cast<CraftingDialog*>(DialogUtil::Stack().front())->craftingPanel;
    panel->TryCraft(*panel->craftablePanel->TileOf(3)->Model().CraftingItem);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCrafting).size(), 1u);
    // The gems are there before the confirmation, which then starts the craft with isfill set.
    SetHeld(kGem, 100);
    fill->dialogContext->OnConfirm();
    starts = OperationsOf(public_::ElementOperateCrafting);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].isfill());
    EXPECT_EQ(starts[1].operatemap().at(kWorkshop).recipeid(), 3);
}

TEST_F(CraftingDialogTest, AFullQueueClaimsItsLowestFinishedSlotOrOffersTheSkipOfTheFirstCrafting) {
    struct Case {
        const char* name;
        std::vector<int32_t> queue;
        int64_t room;
        std::vector<int32_t> sent;  // behaviours after the drop (and a confirmed skip)
        bool tip;
    } cases[] = {
        {"a finished slot and room", {kCrafting, kFinish, kWait, kFinish}, 10, {19, 16}, false},
        {"nothing finished, one crafting: skip, claim, start", {kCrafting, kWait, kWait, kWait}, 10, {18, 19, 16}, false},
        {"finished with a full warehouse: the tip, then the skip", {kCrafting, kFinish, kWait, kWait}, 0, {18}, true},
    };
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        // Flush comes before Reset, so operations still queued from the last case are out before
        // the record is cleared. The other way round they could be counted in this case.
        if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
        RequestSender::Instance().Reset();
        TipManager::Reset();
        SetHeld(kGem, 1000);
        SetQueue(c.queue);
        // Measured again for each case, because earlier starts have used up wood.
        SetRoom(c.room);
        ASSERT_NE(Open(), nullptr) << c.name;
        ASSERT_TRUE(Drop(1)) << c.name;
        // Only the skip cases bring up this dialog. If it failed to appear, the comparison of
        // behaviours below would catch it, as 18 would be missing.
        if (auto* confirm = dynamic_cast<BuyConfirmDialog*>(DialogUtil::GetTopMostDialog())) {
            EXPECT_EQ(confirm->dialogContext->Text, engine::Localization::Get("label_ui_warehouse_skip_time")) << c.name;
            confirm->dialogContext->OnConfirm();
        }
        EXPECT_EQ(Behaviours(), c.sent) << c.name;
        EXPECT_EQ(!TipManager::Shown.empty(), c.tip) << c.name;
        if (c.sent.size() > 1) {
            auto claims = OperationsOf(public_::ElementOperateClaimCrafting);
            ASSERT_EQ(claims.size(), 1u) << c.name;
            // The claimed slot is 1 only in the first case, where a claim comes first. After a
            // skip it is slot 0, the one that was crafting.
            EXPECT_EQ(claims[0].operatemap().at(kWorkshop).slotindex(), c.queue[0] == kCrafting && c.sent[0] == 19 ? 1 : 0) << c.name;
        }
    }
}

TEST_F(CraftingDialogTest, RowsAreOrderedCraftingWaitingFinishedEmptyAndTapsActOnTheirSlot) {
    SetQueue({kFinish, kWait, kCrafting}, 3725);
    ASSERT_NE(Open(), nullptr);
    CraftingQueuePanel* q = Panel()->craftingQueuePanel;
    ASSERT_EQ(q->RowCount(), 4u);
    std::vector<int32_t> order;
    // The fourth row has no slot, so only three indices are read; they are positions in the
    // record's queue, not rows.
    for (size_t i = 0; i < 3; ++i) order.push_back(q->Row(i)->Model().SlotIndex);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_TRUE(q->Row(3)->IsEmpty());
    // 3725 seconds are 1 h 2 min 5 s, and from an hour on the label shows hours and minutes.
    EXPECT_EQ(q->Row(0)->filledCountDown->text, "1:02");

    // Highlight while dragging: the first empty row.
    ASSERT_TRUE(drag.Begin(Panel()->craftablePanel->TileOf(1)));
    EXPECT_EQ(q->Row(3)->emptyFrame->sprite, q->Row(3)->emptyFrameSprites[1]);
    drag.End(false);
    EXPECT_EQ(q->Row(3)->emptyFrame->sprite, q->Row(3)->emptyFrameSprites[0]);
    // Ending a drag with false is not a drop, so no operation is made.
    EXPECT_TRUE(Behaviours().empty());

    // The waiting slot cancels at once, the finished one is claimed, the crafting one offers the skip.
    EXPECT_TRUE(TapButton(RowInState(kWait)->GetGameObject(), ""));
    auto cancels = OperationsOf(public_::ElementOperateCancelCrafting);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].operatemap().at(kWorkshop).slotindex(), 1);
    ASSERT_NE(RowInState(kFinish), nullptr);
    EXPECT_TRUE(TapButton(RowInState(kFinish)->GetGameObject(), ""));
    auto claims = OperationsOf(public_::ElementOperateClaimCrafting);
    ASSERT_EQ(claims.size(), 1u);
    // Slot 0 lies before the cancelled slot 1, so the cancel does not shift its index.
    EXPECT_EQ(claims[0].operatemap().at(kWorkshop).slotindex(), 0);
    EXPECT_TRUE(TapButton(q->Row(3)->GetGameObject(), ""));  // empty: nothing
    EXPECT_TRUE(TapButton(RowInState(kCrafting)->GetGameObject(), ""));
    EXPECT_NE(dynamic_cast<BuyConfirmDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    // The skip is only offered, not confirmed, so no 18 appears.
    EXPECT_EQ(Behaviours(), (std::vector<int32_t>{17, 19}));

    // A raised slot count adds a row in place.
    data->maxSlotCnt.SetValue(5);
    // The same panel pointer is read without reopening the dialog: the change of maxSlotCnt alone
    // must add the row.
    EXPECT_EQ(q->RowCount(), 5u);
}

TEST_F(CraftingDialogTest, EveryCraftingRowCountsDownAndShowsFinishedAtZeroBeforeTheRecords) {
    // Two workers, to go with two slots crafting at the same time.
    data->maxWorkerCnt.SetValue(2);
    SetQueue({kCrafting, kCrafting}, 3);
    ASSERT_NE(Open(), nullptr);
    CraftingQueuePanel* q = Panel()->craftingQueuePanel;
    Seconds(1.1f);
    // 1.1 of 3 seconds have passed, and the second under way still counts in full.
    EXPECT_EQ(q->Row(0)->filledCountDown->text, "0:02");
    EXPECT_EQ(q->Row(1)->filledCountDown->text, "0:02");
    // The records are not moved on (no server, no local timer): the rows end by themselves.
    Seconds(2.5f);
    EXPECT_TRUE(q->Row(1)->filledFinish->ActiveSelf());
    // At zero the label is emptied and does not stay at "0:00".
    EXPECT_TRUE(q->Row(1)->filledCountDown->text.empty());
    // The strip over the building: finished first, then crafting.
    workshop->RefreshCrafting();
    EXPECT_EQ(workshop->craftingTopInfo->ItemCount(), 2u);
}

// The building's working look follows its queue: "Play" while a slot crafts, else "Idle".
TEST_F(CraftingDialogTest, TheWorkshopPlaysItsWorkingLookWhileASlotCrafts) {
    WorkShopAnimatorController* look = workshop->animatorController;
    ASSERT_TRUE(look && look->animator && look->onPlayShowGo && look->onPlayNoShowGo);
    struct Case {
        std::vector<int32_t> queue;
        bool working;
    };
    // The crafting slot may stand anywhere in the queue; waiting or finished slots alone do not
    // count as work. For the empty queue SetQueue only calls Clear, so the last case also proves
    // that Clear redraws the building, which the case before left at "Play".
    const Case cases[] = {{{kFinish, kCrafting}, true}, {{kWait, kFinish}, false}, {{kCrafting}, true}, {{}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.size());
        SetQueue(c.queue);  // each change of the queue redraws the building
        EXPECT_EQ(look->animator->playedState(), c.working ? "Play" : "Idle");
        EXPECT_EQ(look->onPlayShowGo->ActiveSelf(), c.working);
        EXPECT_EQ(look->onPlayNoShowGo->ActiveSelf(), !c.working);
        EXPECT_EQ(workshop->Working(), c.working);
    }
}

TEST_F(CraftingDialogTest, WalkingInClaimsEverythingFinishedWhenTheWarehouseHasRoomForTheSlots) {
    struct Case {
        int64_t room;
        size_t claimAlls;
        // Two finished slots of one unit each need room for 2. With room for 1 nothing is claimed,
        // not even one of them, and the tip is shown instead.
        bool tip;
    } cases[] = {{2, 1, false}, {1, 0, true}};
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
        RequestSender::Instance().Reset();
        TipManager::Reset();
        SetQueue({kFinish, kFinish, kCrafting});
        SetRoom(c.room);
        auto* area = RelayOf(workshop);
        area->Enter(player);
        // Checked before any frame runs: the claim or the tip comes with Enter itself.
        EXPECT_EQ(OperationsOf(public_::ElementOperateCraftingClaimAll).size(), c.claimAlls) << c.room;
        EXPECT_EQ(!TipManager::Shown.empty(), c.tip) << c.room;
        EXPECT_FALSE(DialogUtil::IsDialogShowing<CraftingDialog>());  // on release only
        Frames(2);
        EXPECT_TRUE(DialogUtil::IsDialogShowing<CraftingDialog>()) << c.room;
        area->Exit(player);
    }
    // Claiming takes finished slots only; the one still crafting keeps the building at work.
    EXPECT_TRUE(workshop->Working());
}

// A second workshop that only records its openings.
class RecordingOpener : public RegisteredEntity, public ICraftingDialogOpener {
public:
    int32_t id = 0;
    std::vector<std::vector<int32_t>> opened;
    int32_t Id() const override { return id; }
    // A call without pages is stored as an empty list, so the number of entries is still the
    // number of openings.
    void OpenCraftingDialog(std::optional<std::vector<int32_t>> pages) override { opened.push_back(pages.value_or(std::vector<int32_t>{})); }
};

TEST_F(CraftingDialogTest, PagingWrapsAroundAndAnElementMissingFromTheListGoesToAnEnd) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<RecordingOpener>();
    other->id = 9001;
    // Only 9001 is registered. 5555 has no entity, which is why a step onto it opens nothing.
    EntityRegistry::Register(other->id, other);
    struct Case {
        std::vector<int32_t> pages;
        int step;
        bool buttons;
        int32_t expectIndex;
        size_t opens;
    } cases[] = {
        {{kWorkshop}, +1, false, 0, 0},  // itself: the workshop reopens the dialog
        {{kWorkshop, 9001}, -1, true, 0, 1},  // left from 0 goes last
        {{9001, kWorkshop}, +1, true, 1, 1},  // right from last goes to 0
        {{9001, 5555}, -1, true, -1, 0},  // missing: left to the last, which offers nothing
        {{9001, 5555}, +1, true, -1, 1},  // missing: right to 0
    };
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        other->opened.clear();
        // The real workshop opens the dialog even when the list leaves it out; its page index is
        // then -1.
        workshop->OpenCraftingDialog(c.pages);
        auto* d = dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->middleBtnRoot->ActiveSelf(), c.buttons);
        EXPECT_EQ(d->PageIndex(), c.expectIndex);
        const char* button = c.step < 0 ? "MiddleBtns/Left" : "MiddleBtns/Right";
        EXPECT_EQ(TapButton(d->GetGameObject(), button), c.buttons);
        if (!c.buttons) { if (c.step < 0) d->OnClickLeft(); else d->OnClickRight(); }  // hidden: the call itself
        EXPECT_EQ(other->opened.size(), c.opens);
        // The page list is passed on unchanged, so the next dialog can page through the same
        // workshops.
        if (c.opens) { EXPECT_EQ(other->opened[0], c.pages); }
    }
    // The registry is shared, so the entry must go before other tests run.
    EntityRegistry::Unregister(other->id, other);
}

// Labels skip re-formatting while the key stays: equal keys must never hide a changed text.
TEST(CraftingFormatsTest, EqualCountdownKeysGiveEqualTexts) {
    // Each start is followed for 7300 seconds, a little over two hours, to cross minute and hour
    // borders. -120 runs through zero, 86'000 passes the end of a day at 86'400, and the last lies
    // beyond 32 bits.
    const int64_t starts[] = {-120, 3400, 86'000, 1'000'000, int64_t{1} << 33};
    for (int64_t start : starts) {
        CountdownFormat::Buffer a, b;
        for (int64_t s = start; s < start + 7300; ++s) {
            const std::string before(CountdownFormat::Short(s, a));
            const std::string after(CountdownFormat::Short(s + 1, b));
            if (CountdownFormat::ShortKey(s) == CountdownFormat::ShortKey(s + 1)) EXPECT_EQ(before, after) << s;
            else EXPECT_NE(CountdownFormat::ShortKey(s), CountdownFormat::ShortKey(s + 1));
            if (before != after) { EXPECT_NE(CountdownFormat::ShortKey(s), CountdownFormat::ShortKey(s + 1)) << s; }
        }
    }
    // From an hour on, a minute's seconds share one key; below it every second has its own.
    EXPECT_EQ(CountdownFormat::ShortKey(3660), CountdownFormat::ShortKey(3719));
    EXPECT_NE(CountdownFormat::ShortKey(3599), CountdownFormat::ShortKey(3600));
    EXPECT_NE(CountdownFormat::ShortKey(59), CountdownFormat::ShortKey(58));
}

// A strip's label cleared at zero shows the count again when a new count-down starts at the
// same text.
TEST_F(CraftingDialogTest, ACountdownLabelClearedAtZeroIsWrittenAgain) {
    auto* root = engine::GameObject::Create("Strip");
    auto* top = CraftingTopInfo::Build(root->GetTransform());
    ElementCraftingData strip;
    auto slot = std::make_shared<ElementCraftingSlotData>();
    slot->recipeId = 1;
    slot->count = 1;
    slot->endTs = TimeKit::GetServerTime() + 3700;
    slot->state.SetValueWithoutEvent(kCrafting);
    strip.slotQueue.Add(slot);
    top->Show(kWorkshop, strip);
    ASSERT_EQ(top->ItemCount(), 1u);
    CraftingTopInfoItem* item = top->Item(0);
    EXPECT_EQ(item->countDown->text, "1:01");
    // 3700 seconds are 1 h 1 min 40 s and 3690 are 1 h 1 min 30 s, so the text stays the same
    // between the two ticks.
    item->OnTick(3690);
    EXPECT_EQ(item->countDown->text, "1:01");
    item->OnTick(0);
    EXPECT_TRUE(item->countDown->text.empty());
    item->countDown->GetGameObject()->SetActive(true);
    // The text is the one last written before the label was cleared. An item that still remembered
    // that key would take it as unchanged and leave the label empty.
    item->OnTick(3700);
    EXPECT_EQ(item->countDown->text, "1:01");
    item->countDown->text = "stale";
    item->Init({kWorkshop, slot});  // a fresh start writes its text whatever the label held
    EXPECT_EQ(item->countDown->text, "1:01");
    engine::DestroyImmediate(root);
}

// The strip's items carry the element and their slot; two crafting slots count down apart,
// finished first.
TEST_F(CraftingDialogTest, StripItemsCarryTheirSlotsAndTickApart) {
    auto* root = engine::GameObject::Create("Strip");
    auto* top = CraftingTopInfo::Build(root->GetTransform());
    ElementCraftingData strip;
    const int32_t states[] = {kCrafting, kWait, kFinish, kCrafting};
    const int64_t lefts[] = {59, 0, 0, 3700};
    for (int i = 0; i < 4; ++i) {
        auto slot = std::make_shared<ElementCraftingSlotData>();
        slot->recipeId = 1;
        slot->endTs = TimeKit::GetServerTime() + lefts[i];
        slot->state.SetValueWithoutEvent(states[i]);
        strip.slotQueue.Add(slot);
    }
    top->Show(kWorkshop, strip);
    ASSERT_EQ(top->ItemCount(), 3u);
    // The finished slot 2 comes first, then the crafting slots 0 and 3 in queue order. The waiting
    // slot 1 gets no item, which leaves three.
    const size_t expected[] = {2, 0, 3};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(top->Item(k)->Model().ElementId, kWorkshop);
        // Compares pointers: the item must hold the record's own slot, not an equal copy.
        EXPECT_EQ(top->Item(k)->Model().Slot, strip.slotQueue[expected[k]]) << k;
    }
    EXPECT_FALSE(top->Item(0)->countDown->GetGameObject()->ActiveSelf());
    EXPECT_EQ(top->Item(1)->countDown->text, "0:59");
    EXPECT_EQ(top->Item(2)->countDown->text, "1:01");
    CountDownCenter* center = CountDownCenter::DefaultCenter();
    ASSERT_NE(center, nullptr);
    // Count covers the whole centre, so a count-down started elsewhere in the scene would show up
    // here as well.
    EXPECT_EQ(center->Count(), 2);  // one count-down per crafting item
    Seconds(2);
    EXPECT_EQ(top->Item(1)->countDown->text, "0:57");
    // Item 0 was the finished one and had no count-down, so the number stays at 2.
    top->Item(0)->Init({kWorkshop, nullptr});  // no slot: nothing shown, nothing started
    EXPECT_EQ(center->Count(), 2);
    engine::DestroyImmediate(root);
}

TEST(CraftingFormatsTest, CountdownsFillsAndSkipSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    } texts[] = {{59, "0:59"}, {3600, "1:00"}, {3725, "1:02"}, {7260, "2:01"}, {0, "0:00"}, {-5, "0:00"}};
    for (const auto& c : texts) {
        CountdownFormat::Buffer buf;
        EXPECT_EQ(CountdownFormat::Short(c.seconds, buf), c.text) << c.seconds;
    }
    // A total of zero or less gives an empty bar instead of a division by zero. Otherwise the
    // result is the share, 15 / 30 = 0.5, held between 0 and 1.
    EXPECT_FLOAT_EQ(CountdownFormat::Fill(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(CountdownFormat::Fill(5, -3), 0.0f);
    EXPECT_FLOAT_EQ(CountdownFormat::Fill(15, 30), 0.5f);
    EXPECT_FLOAT_EQ(CountdownFormat::Fill(45, 30), 1.0f);
    EXPECT_FLOAT_EQ(CountdownFormat::Fill(-1, 30), 0.0f);
    // Skip seconds stay 64-bit and are never negative once due.
    EXPECT_EQ(CraftingQueueActions::RemainingSeconds(1'000 + (int64_t{1} << 33), 1'000), int64_t{1} << 33);
    // The end comes first, then the present: 100 - 200 would be -100 and is raised to 0.
    EXPECT_EQ(CraftingQueueActions::RemainingSeconds(100, 200), 0);
    EXPECT_EQ(CraftingQueueActions::RemainingSeconds(200, 200), 0);
}

}  // namespace
}  // namespace homeland_views_test
