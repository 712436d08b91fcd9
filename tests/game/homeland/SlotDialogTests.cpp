// The slot dialogs over the packaged warehouse 203 (career 3; four slots, two open, the third
// priced 500 wood): the operate dialog's candidates, picks and the one or two entries it sends,
// the preview's tiles, purchase and quick fill, and which server answers close or reload them.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/homeland/ElementQuery.h"
#include "game/animals/AnimalQuery.h"
#include "game/homeland/ui/ElementSlotDialogs.h"
#include "game/items/ItemChangeHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Animal.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/ItemKey.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kCareer = 3, kWood = 201;
// The rates below are A 10, B 12, C 20 and D 5. C has the best one but works in the home, which
// lets the tests tell the best animal from the best free animal.
constexpr int32_t kA = 21, kB = 22, kC = 23, kD = 24;

// Puts animals, slots and placements into the player's data, opens the dialogs on them and reads
// back the requests. Answers from the server are made by hand and passed to OnBatchPush.
class SlotDialogTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
        engine::Template::Register("Dialog/CommonMsgDialog", [](engine::GameObject& r) { r.AddComponent<CommonMsgDialog>(); });
        // The animals are in the player's data before the scene is entered.
        for (auto [id, rate] : {std::pair{kA, 10}, {kB, 12}, {kC, 20}, {kD, 5}}) {
            auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
            a->id = id;
            a->careerStatMap.SetItem(kCareer, rate);
            user->animal->animalMap.SetItem(id, a);
        }
        Enter();
        // The warehouse's record as the server keeps it: two slots open, A in the first.
        slots = std::make_shared<ElementSlotData>();
        // Set without an event, so that nothing reacts to a record that is still being filled.
        slots->unlockSlotCnt.SetValueWithoutEvent(2);
        Land().Data->elementSlotMap.SetItem(kWarehouse, slots);
        SetOccupants(slots, {kA, 0});
        // C sits in the main home's third slot.
        auto home = std::make_shared<ElementSlotData>();
        home->unlockSlotCnt.SetValueWithoutEvent(3);
        Land().Data->elementSlotMap.SetItem(kHome, home);
        SetOccupants(home, {0, 0, kC});
        // Placement is kept twice: the slots list their occupants, and this map leads from an
        // animal to its element. The two must agree here, because being free is decided by this
        // map.
        Land().Data->animalInElementMap.SetItem(kA, kWarehouse);
        Land().Data->animalInElementMap.SetItem(kC, kHome);
    }
    // Replaces the whole occupant list, one entry per id in slot order, where 0 stands for an
    // empty slot. The number of unlocked slots is a separate value and is not touched.
    static void SetOccupants(const std::shared_ptr<ElementSlotData>& s, std::vector<int32_t> ids) {
        s->slotInfoMap.Clear();
        for (int32_t id : ids) {
            auto d = std::make_shared<::Core::Model::WorldV2::Element::ElementSlotDetailData>();
            d->occupant.SetValueWithoutEvent(id);
            s->slotInfoMap.AsVector().push_back(d);
        }
    }
    // The occupant is passed in the context next to the slot index, so the caller must give the
    // one that the slot data really holds; 0 opens an empty slot.
    ElementSlotOperateDialog* OpenSlot(int32_t slot, int32_t occupant) {
        ElementSlotOperateDialog::RegisterTemplate();
        auto ctx = std::make_shared<ElementSlotOperateContext>();
        ctx->ElementId = kWarehouse;
        ctx->SlotIndex = slot;
        ctx->OccupantId = occupant;
        ctx->Career = kCareer;
        return DialogUtil::ShowDialog<ElementSlotOperateDialog>(ctx);
    }
    // Returns the panel inside the dialog, or null if the dialog did not open.
    ElementSlotPreviewPanel* OpenPreview() {
        ElementSlotPreviewDialog::RegisterTemplate();
        auto ctx = std::make_shared<ElementSlotPreviewContext>();
        ctx->ElementId = kWarehouse;
        auto* d = DialogUtil::ShowDialog<ElementSlotPreviewDialog>(ctx);
        return d ? d->infoPanel : nullptr;
    }
    // The occupants each SlotUpdate sent names, by element.
    std::vector<std::map<int32_t, std::vector<int32_t>>> Updates() {
        // One map per request. A swap between two elements is therefore one map with two keys,
        // while two separate requests would give two maps.
        std::vector<std::map<int32_t, std::vector<int32_t>>> out;
        for (const auto& r : OperationsOf(public_::ElementOperateSlotUpdate)) {
            std::map<int32_t, std::vector<int32_t>> m;
            for (const auto& [id, info] : r.operatemap()) m[id] = {info.occupant().begin(), info.occupant().end()};
            out.push_back(m);
        }
        return out;
    }
    // Builds the batch answer as it arrives from the server: a serialized batch inside a general
    // message. Code 1 is success.
    static ws_proto::GeneralMsgData Answer(public_::ElementOperate b, int32_t element, int32_t code = 1) {
        response::ElementOperateBatchResp batch;
        auto* r = batch.add_resplist();
        r->set_behavior(b);
        // Only a success names its element. A refusal carries the behavior and the error code, so
        // the receiver cannot match it by element.
        if (code == 1) r->add_resplist()->set_id(element);
        ws_proto::GeneralMsgData m;
        m.set_event("element.operate.batch.v2");
        m.set_data(batch.SerializeAsString());
        m.set_errcode(code);
        return m;
    }
    std::vector<int32_t> Order(const ElementSlotOperateDialog& d) {
        std::vector<int32_t> out;
        for (const auto& c : d.Candidates()) out.push_back(c.Animal->id);
        return out;
    }

    // The same object that the land data holds for the warehouse, so a change made through it is
    // what the dialogs read next.
    std::shared_ptr<ElementSlotData> slots;
};

TEST_F(SlotDialogTest, ABetterFreeAnimalSortsFirstAndReplacesTheOccupantInOneEntry) {
    auto* d = OpenSlot(0, kA);
    ASSERT_NE(d, nullptr);
    // C comes last in spite of its rate of 20, as being free counts before the rate. The occupant
    // A is not offered against itself.
    EXPECT_EQ(Order(*d), (std::vector<int32_t>{kB, kD, kC}));  // free by rate, then the placed one
    // Measured against the occupant's 10: B with 12 is better, D with 5 is not.
    EXPECT_TRUE(d->Candidates()[0].Better);
    EXPECT_FALSE(d->Candidates()[1].Better);
    EXPECT_TRUE(d->Candidates()[2].Deployed);
    EXPECT_TRUE(d->occupiedFull->ActiveSelf());
    EXPECT_EQ(d->occupiedInfoText->text, "10/h");
    // Both areas show their animal's card and the career's outlined icon.
    ASSERT_NE(d->occupiedAnimal->Model, nullptr);
    EXPECT_EQ(d->occupiedAnimal->Model->Animal->id, kA);
    // The occupant's card is a plain one, without the marks that the grid puts on its cards.
    EXPECT_FALSE(d->occupiedAnimal->Model->Selected || d->occupiedAnimal->Model->Dimmed || d->occupiedAnimal->Model->Deployed);
    EXPECT_EQ(d->occupiedInfoIcon->sprite->name, "Icon_Careers_3_outline");
    // Nothing is picked yet, so the incoming side has no card to show.
    EXPECT_EQ(d->incomingAnimal->Model, nullptr);
    // The grid's cards mirror the candidates: order, up mark, deployed look.
    Frames(1);
    ASSERT_NE(d->animalAdapter->GetItems(), nullptr);
    const auto& cards = *d->animalAdapter->GetItems();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->Animal->id, kB);
    EXPECT_TRUE(cards[0]->CanUpgrade);
    EXPECT_FALSE(cards[1]->CanUpgrade);
    EXPECT_TRUE(cards[2]->Deployed);
    cards[0]->OnClick(*cards[0]);  // a tap on B's card picks it
    EXPECT_EQ(d->Picked(), kB);
    // The items are fetched again after the tap, so the check holds whether a pick edits the cards
    // or replaces the list.
    EXPECT_TRUE((*d->animalAdapter->GetItems())[0]->Selected);
    EXPECT_TRUE((*d->animalAdapter->GetItems())[0]->Dimmed);
    // The candidate's tap and the card's click reach the same toggle: the card picked B, this one
    // clears it, and the next picks it again for the confirmation.
    d->Candidates()[0].OnTap();  // and again unpicks it
    EXPECT_EQ(d->Picked(), 0);
    d->Candidates()[0].OnTap();
    EXPECT_EQ(d->incomingInfoText->text, "12/h");
    ASSERT_NE(d->incomingAnimal->Model, nullptr);
    EXPECT_EQ(d->incomingAnimal->Model->Animal->id, kB);
    EXPECT_EQ(d->incomingInfoIcon->sprite->name, "Icon_Careers_3_outline");
    // The second colour marks an incoming rate above the occupant's, here 12 against 10.
    EXPECT_FLOAT_EQ(d->incomingInfoText->color.g, d->incomingInfoTextColors[1].g);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "ConfirmBtn"));
    // The request carries the warehouse's full slot list, not just the changed slot: B replaces A,
    // and the empty second slot goes along as 0.
    EXPECT_EQ(Updates(), (std::vector<std::map<int32_t, std::vector<int32_t>>>{{{kWarehouse, {kB, 0}}}}));
    EXPECT_TRUE(d->Loading());
    EXPECT_FALSE(TapButton(d->GetGameObject(), "ConfirmBtn"));  // off until the answer

    // Another element's answer leaves it loading; a refusal ends the loading look; its own closes it.
    d->OnBatchPush(Answer(public_::ElementOperateSlotUpdate, kHome));
    EXPECT_TRUE(d->Loading());
    // The right element but another behavior: both have to match before the answer counts as this
    // dialog's own.
    d->OnBatchPush(Answer(public_::ElementOperateSlotUnlock, kWarehouse));
    EXPECT_TRUE(d->Loading());
    // A refusal ends the loading state but leaves the dialog open, so the player can try again.
    d->OnBatchPush(Answer(public_::ElementOperateSlotUpdate, kWarehouse, 4006));
    EXPECT_FALSE(d->Loading());
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ElementSlotOperateDialog>());
    ws_proto::GeneralMsgData junk;
    junk.set_event("element.operate.batch.v2");
    // Data that holds no usable batch must neither fail nor close the dialog.
    junk.set_data("\xff\x01garbage");
    d->OnBatchPush(junk);
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ElementSlotOperateDialog>());
    d->OnBatchPush(Answer(public_::ElementOperateSlotUpdate, kWarehouse));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ElementSlotOperateDialog>());
}

TEST_F(SlotDialogTest, AnAnimalFromAnotherElementSwapsAfterTheConfirmation) {
    auto* d = OpenSlot(0, kA);
    ASSERT_NE(d, nullptr);
    // C is placed in the home's third slot, so taking it for the warehouse leaves a gap there that
    // A has to fill.
    d->Pick(kC);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "ConfirmBtn"));
    // Confirming a placed animal only asks first; the request waits for the message box.
    EXPECT_TRUE(Updates().empty());
    auto* box = dynamic_cast<CommonMsgDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->dialogContext->OnConfirm);
    box->dialogContext->OnConfirm();
    // The warehouse goes from {A, 0} to {C, 0} and the home from {0, 0, C} to {0, 0, A}. Both
    // lists travel in one request, so the swap is not split into two steps.
    EXPECT_EQ(Updates(), (std::vector<std::map<int32_t, std::vector<int32_t>>>{{{kWarehouse, {kC, 0}}, {kHome, {0, 0, kA}}}}));
}

// Removing and picking change the dialog's own state, and only the confirmation compares that
// state with the slot. If the slot would end up as it was, nothing is sent.
TEST_F(SlotDialogTest, RemoveAndPickFollowThePlacedRule) {
    struct Case {
        const char* name;
        std::function<void(ElementSlotOperateDialog&)> act;
        // The requests expected after the confirmation; empty means that the choice changes
        // nothing.
        std::vector<std::map<int32_t, std::vector<int32_t>>> sent;
    } cases[] = {
        {"remove, then confirm", [](ElementSlotOperateDialog& d) { EXPECT_TRUE(TapButton(d.GetGameObject(), "OccupiedFull/RemoveBtn")); }, {{{kWarehouse, {0, 0}}}}},
        {"remove, pick the occupant again", [](ElementSlotOperateDialog& d) { EXPECT_TRUE(TapButton(d.GetGameObject(), "OccupiedFull/RemoveBtn")); d.Pick(kA); }, {}},
        {"pick twice unpicks", [](ElementSlotOperateDialog& d) { d.Pick(kB); d.Pick(kB); }, {}},
    };
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        // Runs the work still queued by the previous case before the sender is reset, so that its
        // requests are not counted in this one.
        if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
        RequestSender::Instance().Reset();
        auto* d = OpenSlot(0, kA);
        ASSERT_NE(d, nullptr) << c.name;
        c.act(*d);
        // Where nothing is to be sent, the pick is either cleared or the occupant itself.
        if (c.sent.empty()) { EXPECT_EQ(d->Picked() == 0 || d->Picked() == kA, true) << c.name; }
        EXPECT_TRUE(TapButton(d->GetGameObject(), "ConfirmBtn")) << c.name;
        EXPECT_EQ(Updates(), c.sent) << c.name;
        // With a request on its way the dialog stays open for the answer; with nothing to send it
        // closes at once.
        EXPECT_EQ(DialogUtil::IsDialogShowing<ElementSlotOperateDialog>(), !c.sent.empty()) << c.name;
    }
    // After Remove the occupant is a free candidate.
    DialogUtil::CloseAll();
    auto* d = OpenSlot(0, kA);
    ASSERT_TRUE(TapButton(d->GetGameObject(), "OccupiedFull/RemoveBtn"));
    // The removed A now counts as free and sorts by its 10, between B with 12 and D with 5. C is
    // still placed and stays last.
    EXPECT_EQ(Order(*d), (std::vector<int32_t>{kB, kA, kD, kC}));
    EXPECT_FALSE(d->Candidates()[1].Deployed);
    EXPECT_FALSE(d->occupiedFull->ActiveSelf());
    EXPECT_FALSE(TapButton(d->GetGameObject(), "OccupiedFull/RemoveBtn"));  // gone with the occupant
    // An empty slot offers no Remove.
    DialogUtil::CloseAll();
    // Slot index 1 is the open but empty second slot.
    d = OpenSlot(1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(TapButton(d->GetGameObject(), "OccupiedFull/RemoveBtn"));
}

// Walks the preview from its tiles through a purchase that falls short and one that succeeds, then
// changes the number of open slots to reach both ends of the configuration.
TEST_F(SlotDialogTest, PreviewTilesPriceTheNextSlotAndBuyItOnlyWhenHeld) {
    auto bag = std::make_shared<ElementBagData>();
    // The hourly figure at the top comes from the bag's revenue, not from the sum of the animals'
    // rates.
    bag->revenue.SetValueWithoutEvent(30);
    Land().Data->elementBagMap.SetItem(kWarehouse, bag);
    ElementSlotPreviewPanel* p = OpenPreview();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->topInfoText->text, "30/h");
    ASSERT_NE(p->topInfoIcon->sprite, nullptr);
    EXPECT_EQ(p->topInfoIcon->sprite->name, "Icon_Careers_3_outline");
    // Two open slots and the next one for sale. The fourth configured slot is not shown while the
    // third is still locked.
    ASSERT_EQ(p->TileCount(), 3u);
    EXPECT_TRUE(p->Tile(0)->animalItem->GetGameObject()->ActiveSelf());
    ASSERT_NE(p->Tile(0)->animalItem->Model, nullptr);
    EXPECT_EQ(p->Tile(0)->animalItem->Model->Animal->id, kA);
    EXPECT_FALSE(p->Tile(1)->animalItem->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(p->Tile(1)->emptyView->ActiveSelf());
    EXPECT_TRUE(p->Tile(2)->lockView->ActiveSelf());
    EXPECT_EQ(p->Tile(2)->costItem->Item().count(), 500);
    EXPECT_TRUE(p->Tile(0)->redDot->ActiveSelf());  // 10 below the free 12
    EXPECT_TRUE(p->Tile(2)->redDot->ActiveSelf());

    // Every storage of the player gets the same count, so whichever one the price check reads
    // holds 320 wood.
    for (auto* s : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*s, kWood, 320);
    ASSERT_TRUE(TapButton(p->Tile(2)->GetGameObject(), ""));
    // Out of the stack (ignoreQueue): found among the scene's objects.
    BuyConfirmDialog* buy = nullptr;
    // The search includes inactive objects, because the box may not be active yet.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (!buy) buy = root->GetComponentInChildren<BuyConfirmDialog>(true);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->dialogContext->Text, engine::Localization::Get("label_ui_warehouse_slot"));
    buy->dialogContext->OnConfirm();
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    // The fill dialog asks just for the missing part: 500 - 320 = 180.
    EXPECT_EQ(fill->dialogContext->LackItems.at(0).count(), 180);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateSlotUnlock).empty());
    for (auto* s : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*s, kWood, 500);
    // Called directly, without the confirmation box, now that the balance covers the price
    // exactly.
    p->UnlockSlot(p->Tile(2)->Model());
    auto unlocks = OperationsOf(public_::ElementOperateSlotUnlock);
    ASSERT_EQ(unlocks.size(), 1u);
    // Slot indices start at 0, so 2 is the third slot.
    EXPECT_EQ(unlocks[0].operatemap().at(kWarehouse).slotindex(), 2);

    // More unlocked than configured: those tiles carry no entry; all four: no locked tile.
    slots->unlockSlotCnt.SetValue(6);
    p->Reload();
    ASSERT_EQ(p->TileCount(), 6u);
    EXPECT_EQ(p->Tile(5)->Model().UnlockCfg, nullptr);
    slots->unlockSlotCnt.SetValue(4);
    p->Reload();
    // With all four open there is no next slot to sell, so no extra tile follows.
    EXPECT_EQ(p->TileCount(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(p->Tile(i)->Model().IsUnlocked);
    // An open tile's tap edits that slot.
    ASSERT_TRUE(TapButton(p->Tile(0)->GetGameObject(), ""));
    auto* op = dynamic_cast<ElementSlotOperateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->dialogContext->SlotIndex, 0);
    // The tile passes its own index and occupant on to the operate dialog.
    EXPECT_EQ(op->dialogContext->OccupantId, kA);
}

TEST_F(SlotDialogTest, TheQuickButtonFillsTheSlotsWithTheBestFreeAnimals) {
    // Replaces the fixture's animals with two, so that there are fewer free animals than open
    // slots.
    user->animal->animalMap.Clear();
    for (auto [id, rate] : {std::pair{kA, 5}, {kB, 9}}) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->careerStatMap.SetItem(kCareer, rate);
        user->animal->animalMap.SetItem(id, a);
    }
    // Without this A would still count as working in the warehouse and would be passed over.
    Land().Data->animalInElementMap.Clear();
    SetOccupants(slots, {0, 0, 0});
    slots->unlockSlotCnt.SetValue(3);
    ElementSlotPreviewPanel* p = OpenPreview();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->quickRedDot->ActiveSelf());
    ASSERT_TRUE(TapButton(p->GetGameObject(), "QuickBtn"));
    // Best rate first: B with 9, then A with 5. The third slot gets no animal, and the list ends
    // there instead of being filled up with 0.
    EXPECT_EQ(Updates(), (std::vector<std::map<int32_t, std::vector<int32_t>>>{{{kWarehouse, {kB, kA}}}}));
    EXPECT_TRUE(p->Loading());
    EXPECT_FALSE(TapButton(p->GetGameObject(), "QuickBtn"));  // off while loading
    p->OnBatchPush(Answer(public_::ElementOperateSlotUpdate, kHome));  // another element's
    EXPECT_TRUE(p->Loading());
    p->OnBatchPush(Answer(public_::ElementOperateSlotUpdate, kWarehouse));
    EXPECT_FALSE(p->Loading());

    // No free animal: only the tip.
    Land().Data->animalInElementMap.SetItem(kA, kWarehouse);
    // Only the placement map is changed and the slot list stays empty, which shows that the button
    // looks for free animals in this map.
    Land().Data->animalInElementMap.SetItem(kB, kWarehouse);
    TipManager::Reset();
    ASSERT_TRUE(TapButton(p->GetGameObject(), "QuickBtn"));
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{engine::Localization::Get("label_ui_warehouse_assign_not_available")});
    // Still the one request from the first tap.
    EXPECT_EQ(Updates().size(), 1u);
}

// The red dot of a slot building: a free slot asks for an idle animal with some rate, a full one
// for an idle animal better than an occupant.
TEST_F(SlotDialogTest, SlotImprovementFollowsFreeSlotsAndTheBestIdleAnimal) {
    struct Case {
        const char* name;
        std::vector<int32_t> occupants;  // the warehouse's two slots
        std::vector<int32_t> working;    // also placed in the warehouse (A always, C in the home)
        bool rated = true;               // B and D keep their rates
        bool expected;
    };
    // Idle means absent from the placement map. C is in the home in every case, so its 20 never
    // decides a result.
    const Case cases[] = {
        {"free slot, B idle", {kA, 0}, {}, true, true},
        {"free slot, idle animals without the career", {kA, 0}, {}, false, false},
        {"free slot, every animal works: the occupants decide", {kA, 0}, {kB, kD}, true, false},
        {"full, idle B beats D", {kA, kD}, {kD}, true, true},
        {"full, idle D beats nobody", {kA, kB}, {kB}, true, false},
    };
    // In the full cases the best idle animal is compared with the occupants' rates: B's 12 beats
    // D's 5, while D's 5 beats neither A's 10 nor B's 12.
    for (const Case& c : cases) {
        SetOccupants(slots, c.occupants);
        // The map and the rates are written anew for each case, so that no case depends on what
        // the one before it left.
        Land().Data->animalInElementMap.Clear();
        Land().Data->animalInElementMap.SetItem(kA, kWarehouse);
        Land().Data->animalInElementMap.SetItem(kC, kHome);
        for (int32_t id : c.working) Land().Data->animalInElementMap.SetItem(id, kWarehouse);
        for (int32_t id : {kB, kD}) {
            auto a = AnimalQuery::TryGetAnimal(id);
            // An animal whose career entry is removed has no rate at all, so even a free slot has
            // no use for it.
            if (c.rated)
                a->careerStatMap.SetItem(kCareer, id == kB ? 12 : 5);
            else
                a->careerStatMap.Remove(kCareer);
        }
        EXPECT_EQ(AnimalQuery::CanImproveSlot(kWarehouse), c.expected) << c.name;
        EXPECT_EQ(AnimalQuery::HasSlotImprovement(), c.expected) << c.name;  // the home's slots have no career
    }
    EXPECT_FALSE(AnimalQuery::CanImproveSlot(kWorkshop));  // no slot data
    EXPECT_FALSE(AnimalQuery::CanImproveSlot(999));        // no element
}

// A slot purchase's new balances make their counters play; other changes and other keys do not.
TEST_F(SlotDialogTest, TheSlotPurchasesBalancesStartTheirFlyTargets) {
    EventBus bus;
    // Set before the preview opens, so that the panel finds this bus.
    ActivityEvents::SetBus(&bus);
    // A counter that does nothing but count its starts; the other members are the least the
    // interface asks for.
    struct Counter : IResourceCounter {
        int started = 0;
        bool active = false;
        void SetLandingPoint(std::optional<engine::Vector3>) override {}
        std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
        engine::Vector3 LandingPosition() override { return {}; }
        bool IsActive() const override { return active; }
        void SetIsActive(bool on) override { active = on; }
        bool Accepts() const override { return true; }
        void CaptureTarget() override { ++started; }
        void RefreshNow() override {}
    } wood, stone;
    CollectTargetRegistry::Register(kWood, &wood);
    // A second counter whose key is in no balance below, so it has to stay at 0 throughout.
    CollectTargetRegistry::Register(301, &stone);
    ElementSlotPreviewPanel* p = OpenPreview();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* source;
        // The total so far, not the starts of one case: the crafting change leaves it at 1 and the
        // second purchase raises it to 2.
        int wood;
    } cases[] = {{"warehouse.unlock.slot", 1}, {"element.crafting", 1}, {"warehouse.unlock.slot", 2}};
    for (const auto& c : cases) {
        response::ItemChangeInfo info;
        info.set_source(c.source);
        *info.add_balance() = protocol::ItemFromKey(kWood, 100);
        bus.Publish(ItemChangeEvent{info});
        EXPECT_EQ(wood.started, c.wood) << c.source;
        EXPECT_EQ(stone.started, 0) << c.source;
    }
    // The dialogs are closed and given a frame to go away first, as the counters and the bus are
    // locals whose addresses the registry and the events still hold.
    DialogUtil::CloseAll();
    Frames(1);
    CollectTargetRegistry::Remove(kWood, &wood);
    CollectTargetRegistry::Remove(301, &stone);
    ActivityEvents::SetBus(nullptr);
}

}  // namespace
}  // namespace homeland_views_test
