/*
 * Lets the player see, fill, swap and unlock an element's animal slots. The preview dialog hosts a
 * panel with one tile per slot. Tapping an unlocked tile opens the operate dialog for that slot,
 * and tapping a locked one asks for its price first. Neither dialog edits slot data itself: they
 * send operate requests and wait for the batch event, which SlotRules::ParseAnswer reads for both.
 * The panel reloads on a matching answer, while the operate dialog closes. The loading flag spans
 * the time between a slot update request and its answer, and blocks a second one.
 */
#include "game/homeland/ui/ElementSlotDialogs.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemStorageAccess.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/QuickFillUp.h"
#include "game/animals/AnimalListItemData.h"
#include "game/survival/RoleQuery.h"
#include "game/app/GameMessageRouter.h"
#include "game/items/ItemChangeHandler.h"
#include "game/animals/AnimalQuery.h"
#include "game/activities/ActivityEvents.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "ui/widgets/ButtonNode.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "model/Animal.h"
#include "model/ElementConfig.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

using namespace homeland_model;
using AnimalData = ::Core::Model::Animal::AnimalData;

namespace {
// Serves both as the routing key for subscribing and as the event name ParseAnswer checks, so the
// two must stay the same string.
constexpr const char* kBatchEvent = "element.operate.batch.v2";

engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// %g drops trailing zeros, so 1250.0 reads "1250/h" and 2.5 reads "2.5/h".
std::string PerHour(double rate) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g/h", rate);
    return buf;
}
// Slots store 0 for "nobody", so ids below 1 give null here without a lookup.
std::shared_ptr<AnimalData> AnimalOf(int32_t id) { return id > 0 ? AnimalQuery::TryGetAnimal(id) : nullptr; }
// The career's outlined icon ("Icon_Careers_{career}_outline"); the sprite is renamed only on change.
void ShowCareerIcon(engine::ui::Image* image, int32_t career) {
    if (!image) return;
    const std::string name = RoleQuery::GetCareerIconOutline(career);
    if (image->sprite && image->sprite->name == name) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = name;
    image->sprite = std::move(sprite);
}
// An animal's card with every mark off; without the animal's record the card stays as it was.
void ShowAnimal(AnimalAdapterItem* card, const std::shared_ptr<AnimalData>& animal) {
    if (!card || !animal) return;
    auto model = std::make_shared<AnimalListItemData>();
    model->Animal = animal;
    card->Setup(std::move(model), 0);
}
AnimalAdapterItem* MakeCard(engine::GameObject& go) {
    auto* card = go.AddComponent<AnimalAdapterItem>();
    card->displayItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go.GetTransform(), "Item"));
    return card;
}
AnimalAdapterItem* BuildCard(engine::Transform* parent, const char* name) { return MakeCard(*Node(parent, name)); }
constexpr const char* kCandidateCard = "Common/ElementSlotAnimalCard";
// A candidate as its grid card: darkened is the dimmed look, better the up mark.
std::shared_ptr<AnimalListItemData> CardOf(const AnimalItemVM& vm) {
    auto card = std::make_shared<AnimalListItemData>();
    card->Animal = vm.Animal;
    card->Selected = vm.Selected;
    card->Dimmed = vm.Darkened;
    card->Deployed = vm.Deployed;
    card->CanUpgrade = vm.Better;
    card->RedDot = vm.RedDot;
    // The callback is copied out of the view model, so the card does not depend on the candidate
    // entry staying where it is when the list is sorted or grows.
    card->OnClick = [tap = vm.OnTap](AnimalListItemData&) {
        if (tap) tap();
    };
    return card;
}
engine::ui::Image* BuildIcon(engine::Transform* parent) { return Node(parent, "Icon")->AddComponent<engine::ui::Image>(); }
// Gives 0 when the animal works at no element; callers compare against 0 for "idle".
int32_t ElementOfAnimal(int32_t id) {
    int32_t e = 0;
    ElementQuery::TryGetAnimalElement(id, e);
    return e;
}
}  // namespace

// --- rules

int64_t SlotRules::Rate(int32_t career, int32_t animalId) {
    // An empty slot or an unknown animal rates 0, so any animal with a positive stat beats it.
    auto a = AnimalOf(animalId);
    return a ? AnimalQuery::GetCareerStat(career, *a) : 0;
}

bool SlotRules::ParseAnswer(const ws_proto::GeneralMsgData& m, public_::ElementOperate behaviour, int32_t elementId, bool& named,
                            bool& refused) {
    // Both outputs are cleared before anything can fail, so callers may pass uninitialised flags
    // and still read false after a failed parse.
    named = refused = false;
    response::ElementOperateBatchResp batch;
    if (m.event() != kBatchEvent || !batch.ParseFromString(m.data())) {
        engine::Log::Warning("slots: an element answer that does not decode; ignored");
        return false;
    }
    for (const auto& resp : batch.resplist()) {
        // One message can carry answers for several behaviours; only entries of the requested one
        // count. If an update entry lists elements 4 and 9, a caller asking for 9 gets named, and
        // one asking for 5 gets neither flag.
        if (resp.behavior() != behaviour) continue;
        if (resp.resplist_size() == 0 && m.errcode() > 1) refused = true;  // a refused entry is left empty
        for (const auto& d : resp.resplist())
            if (d.id() == elementId) named = true;
    }
    return true;
}

// --- operate dialog

void ElementSlotOperateDialog::RegisterTemplate() {
    static constexpr const char* kName = "Dialog/ElementSlotOperateDialog";
    // Callers register right before showing the dialog, so this runs many times and only the first
    // call builds the template.
    if (engine::Template::IsRegistered(kName)) return;
    engine::Template::Register(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<ElementSlotOperateDialog>();
        engine::Transform* t = root.GetTransform();
        d->occupiedEmpty = Node(t, "OccupiedEmpty");
        d->occupiedFull = Node(t, "OccupiedFull", false);
        d->occupiedAnimal = BuildCard(d->occupiedFull->GetTransform(), "Animal");
        d->occupiedInfoText = Node(d->occupiedFull->GetTransform(), "Info")->AddComponent<engine::ui::Text>();
        d->occupiedInfoIcon = BuildIcon(d->occupiedFull->GetTransform());
        // Inside the occupant area: no Remove for an empty slot or after a removal.
        ui::MakeButton(*Node(d->occupiedFull->GetTransform(), "RemoveBtn"), d, &ElementSlotOperateDialog::OnRemoveClick);
        d->incomingEmpty = Node(t, "IncomingEmpty");
        d->incomingFull = Node(t, "IncomingFull", false);
        d->incomingAnimal = BuildCard(d->incomingFull->GetTransform(), "Animal");
        d->incomingInfoText = Node(d->incomingFull->GetTransform(), "Info")->AddComponent<engine::ui::Text>();
        d->incomingInfoIcon = BuildIcon(d->incomingFull->GetTransform());
        // The grid cell is a template of its own, registered once and used as CellPrefab below; it
        // has to exist before Template::Get asks for it.
        if (!engine::Template::IsRegistered(kCandidateCard))
            engine::Template::Register(kCandidateCard, [](engine::GameObject& card) {
                card.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 240};
                MakeCard(card);
            });
        engine::GameObject* list = Node(t, "Animals");
        list->GetComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 900};
        auto* viewport = Node(list->GetTransform(), "Viewport")->GetComponent<engine::ui::RectTransform>();
        // Anchors at opposite corners tie the viewport to the full area of its 1000 by 900 parent.
        viewport->anchorMin = {0, 0};
        viewport->anchorMax = {1, 1};
        d->animalAdapter = list->AddComponent<AnimalAdapter>();
        d->animalAdapter->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
        d->animalAdapter->_Params.CellPrefab = engine::Template::Get(kCandidateCard);
        d->animalAdapter->_Params.cellWidth = 250;
        d->animalAdapter->_Params.defaultItemSize = 260;
        d->listNull = Node(t, "ListNull", false);
        engine::GameObject* confirm = Node(t, "ConfirmBtn");
        d->confirmBtn = ui::MakeButton(*confirm, d, &ElementSlotOperateDialog::OnConfirmClick);
        d->confirmText = Node(confirm->GetTransform(), "Text");
        d->btnLoading = Node(confirm->GetTransform(), "Loading", false);
        // Loading and FrameMask start hidden, matching the idle state that SetLoading(false) sets.
        d->frameMask = Node(t, "FrameMask", false);
    });
}

void ElementSlotOperateDialog::Awake() {
    engine::Ref<ElementSlotOperateDialog> self(this);
    // The handler goes through a Ref and checks it on arrival instead of using a raw this pointer.
    // The token is kept so that OnDestroy can drop the subscription.
    subscription_ = GameMessageRouter::Instance().Subscribe(kBatchEvent, [self](const ws_proto::GeneralMsgData& m) {
        if (auto* d = self.Get()) d->OnBatchPush(m);
    });
}

void ElementSlotOperateDialog::OnDestroy() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(kBatchEvent, subscription_);
    subscription_ = 0;
}

// Tells whether an animal occupies a slot as this dialog sees it. The occupant of the edited slot
// follows the local removed_ flag, because the removal has not been sent yet and the element query
// does not know of it. Other animals are looked up in the element data.
bool ElementSlotOperateDialog::Placed(int32_t a) const {
    if (dialogContext && a == dialogContext->OccupantId) return !removed_;
    int32_t e = 0;
    return ElementQuery::TryGetAnimalElement(a, e);
}

AnimalItemVM ElementSlotOperateDialog::Entry(const std::shared_ptr<AnimalData>& a) {
    AnimalItemVM vm;
    vm.Animal = a;
    vm.Deployed = Placed(a->id);
    engine::Ref<ElementSlotOperateDialog> self(this);
    // Only the id is captured, so a tap finds its entry by id even after Sort has moved it within
    // candidates_.
    const int32_t id = a->id;
    vm.OnTap = [self, id] {
        if (auto* d = self.Get()) d->Pick(id);
    };
    return vm;
}

void ElementSlotOperateDialog::Show() {
    DialogBase::Show();
    // Pick, removal and candidates are local edits; they are reset on each Show so that nothing
    // from an earlier opening carries over.
    picked_ = 0;
    removed_ = false;
    candidates_.clear();
    if (!dialogContext) return;
    // Animals already at this element are left out, including the occupant, which joins the list
    // only after Remove. Null records are skipped here, so later code can dereference Animal in
    // candidates_ without checking.
    for (const auto& [id, a] : AnimalQuery::GetAnimalData().animalMap)
        if (a && ElementOfAnimal(id) != dialogContext->ElementId) candidates_.push_back(Entry(a));
    Sort();
    Redraw();
    SetLoading(false);
}

// Free animals come first, then higher career stat, rarity and star, and finally the lower id. A
// free animal with stat 5 thus precedes a placed one with stat 9. The id settles full ties, so the
// order does not depend on how the animal map is walked.
void ElementSlotOperateDialog::Sort() {
    const int32_t career = dialogContext ? dialogContext->Career : 0;
    std::stable_sort(candidates_.begin(), candidates_.end(), [&](const AnimalItemVM& x, const AnimalItemVM& y) {
        const bool px = Placed(x.Animal->id), py = Placed(y.Animal->id);
        if (px != py) return !px;
        const int64_t rx = AnimalQuery::GetCareerStat(career, *x.Animal), ry = AnimalQuery::GetCareerStat(career, *y.Animal);
        if (rx != ry) return rx > ry;
        const int32_t qx = AnimalQuery::GetRarity(x.Animal->modelId), qy = AnimalQuery::GetRarity(y.Animal->modelId);
        if (qx != qy) return qx > qy;
        if (x.Animal->star != y.Animal->star) return x.Animal->star > y.Animal->star;
        return x.Animal->id < y.Animal->id;
    });
}

void ElementSlotOperateDialog::Redraw() {
    if (!dialogContext) return;
    const int32_t career = dialogContext->Career;
    // A locally removed occupant counts as an empty slot, although the server still has it there.
    const bool full = dialogContext->OccupantId >= 1 && !removed_;
    SetActive(occupiedFull, full);
    SetActive(occupiedEmpty, !full);
    // Must be set before the text colour and the Better marks below, which both compare against
    // it. It is 0 for an empty or emptied slot.
    currentRate_ = full ? SlotRules::Rate(career, dialogContext->OccupantId) : 0;
    if (full) {
        ShowAnimal(occupiedAnimal, AnimalOf(dialogContext->OccupantId));
        if (occupiedInfoText) occupiedInfoText->text = PerHour(static_cast<double>(currentRate_));
        ShowCareerIcon(occupiedInfoIcon, career);
    }
    const bool picked = picked_ > 0;
    SetActive(incomingFull, picked);
    SetActive(incomingEmpty, !picked);
    const int64_t pickedRate = picked ? SlotRules::Rate(career, picked_) : 0;
    if (picked) {
        ShowAnimal(incomingAnimal, AnimalOf(picked_));
        ShowCareerIcon(incomingInfoIcon, career);
    }
    if (incomingInfoText) {
        if (picked) incomingInfoText->text = PerHour(static_cast<double>(pickedRate));
        // Colour index 1 means the pick yields more than the current occupant, 0 less and 2 the
        // same. Against a current rate of 40, a pick of 55 takes index 1 and a pick of 30 index 0.
        incomingInfoText->color = incomingInfoTextColors[pickedRate > currentRate_ ? 1 : pickedRate < currentRate_ ? 0 : 2];
    }
    // Recomputed on each redraw because removing the occupant lowers the rate to beat: against an
    // occupant of 40 a candidate with 30 has no mark, but once the slot is emptied it gets one.
    for (auto& c : candidates_) c.Better = AnimalQuery::GetCareerStat(career, *c.Animal) > currentRate_;
    FillGrid();
    SetActive(listNull, candidates_.empty());
}

void ElementSlotOperateDialog::FillGrid() {
    // While the adapter has no Data yet, the fill is put off and Update retries it every frame
    // until it goes through. Without an adapter nothing is pending.
    gridPending_ = animalAdapter && !animalAdapter->Data;
    if (!animalAdapter || gridPending_) return;
    std::vector<std::shared_ptr<AnimalListItemData>> cards;
    cards.reserve(candidates_.size());
    for (const auto& c : candidates_) cards.push_back(CardOf(c));
    animalAdapter->SetItems(cards);
}

void ElementSlotOperateDialog::Update() {
    if (gridPending_) FillGrid();
}

void ElementSlotOperateDialog::Pick(int32_t id) {
    // The old pick is unmarked first, so at most one candidate is selected. Tapping the picked
    // animal again ends here with nothing chosen; tapping another moves the mark to it.
    for (auto& c : candidates_)
        if (c.Animal->id == picked_) c.Selected = c.Darkened = false;
    if (id == picked_) {
        picked_ = 0;
    } else {
        picked_ = id;
        for (auto& c : candidates_)
            if (c.Animal->id == id) c.Selected = c.Darkened = true;
    }
    Redraw();
}

void ElementSlotOperateDialog::OnRemoveClick() {
    if (!dialogContext || removed_ || dialogContext->OccupantId < 1) return;  // the button sits in the full area
    removed_ = true;
    // The removed occupant becomes an ordinary candidate and can be picked back. removed_ is set
    // before Entry and Sort because both ask Placed, which must now report this animal as free.
    if (auto a = AnimalOf(dialogContext->OccupantId)) candidates_.push_back(Entry(a));
    Sort();
    Redraw();
}

void ElementSlotOperateDialog::OnConfirmClick() {
    if (loading_) return;
    // Taking an animal from another slot needs the player's consent, so the request waits for the
    // message box. A free animal, or the occupant just removed here, goes straight to Apply.
    if (picked_ != 0 && Placed(picked_)) {
        CommonMsgContext box;
        box.Title = engine::Localization::Get("label_loadingtip_tittle");
        box.Message = engine::Localization::Get("label_ui_warehouse_list_alert_des_exchange");
        box.ConfirmText = engine::Localization::Get("Confirm");
        engine::Ref<ElementSlotOperateDialog> self(this);
        box.OnConfirm = [self] {
            if (auto* d = self.Get()) d->Apply();
        };
        CommonMsgDialog::ShowMessage(std::move(box));
        return;
    }
    Apply();
}

// Turns the local edits into full occupant lists, one per affected element, and sends them as one
// batch. Suppose slot 1 of [11, 12] is edited and 27 is picked from an element holding [27, 28].
// This element gets [11, 27] and the other gets [12, 28], a swap. Had 12 been removed first, the
// other would get [0, 28].
void ElementSlotOperateDialog::Apply() {
    if (!dialogContext) return;
    const int32_t id = dialogContext->ElementId;
    std::shared_ptr<ElementSlotData> slots;
    // Three cases end without a request: nothing was removed or picked, the pick equals the
    // original occupant (removed and then chosen again), or the slot data cannot be read.
    if ((!removed_ && picked_ == 0) || picked_ == dialogContext->OccupantId || !ElementQuery::TryGetSlots(id, slots) || !slots) {
        Close();
        return;
    }
    SetLoading(true);
    engine::Dictionary<int32_t, request::OperateElementInfo> infos;
    request::OperateElementInfo& mine = infos[id];
    mine.set_eleid(id);
    // The list covers every unlocked slot, not just the edited one. Slots without a record are
    // sent as 0 so that each position still matches its slot index.
    for (int32_t i = 0; i < slots->unlockSlotCnt.Value(); ++i) {
        const int32_t v = i < slots->slotInfoMap.Count() && slots->slotInfoMap[static_cast<size_t>(i)]
                              ? slots->slotInfoMap[static_cast<size_t>(i)]->occupant.Value()
                              : 0;
        // Any other slot of this element that holds the pick is sent as 0, so the list never names
        // the same animal twice.
        mine.add_occupant(i == dialogContext->SlotIndex ? picked_ : v == picked_ ? 0 : v);
    }
    std::shared_ptr<ElementSlotData> other;
    const int32_t from = picked_ > 0 ? ElementOfAnimal(picked_) : 0;
    // The donor element is touched only when the pick comes from a different element; an idle pick
    // has from equal to 0 and changes one list only.
    if (from != 0 && from != id && ElementQuery::TryGetSlots(from, other) && other) {
        request::OperateElementInfo& theirs = infos[from];
        theirs.set_eleid(from);
        for (const auto& d : other->slotInfoMap) {
            const int32_t v = d ? d->occupant.Value() : 0;
            theirs.add_occupant(v == picked_ ? (removed_ ? 0 : dialogContext->OccupantId) : v);
        }
    }
    ElementDataExtensions::SendOperateBatch(public_::ElementOperateSlotUpdate, CraftingQueueActions::PlayerId(), infos, false);
}

// Besides the visuals, loading_ makes OnConfirmClick ignore taps and tells OnBatchPush that a
// refusal may concern this dialog.
void ElementSlotOperateDialog::SetLoading(bool on) {
    loading_ = on;
    if (confirmBtn) confirmBtn->interactable = !on;
    SetActive(confirmText, !on);
    SetActive(frameMask, on);
    SetActive(btnLoading, on);
}

void ElementSlotOperateDialog::OnBatchPush(const ws_proto::GeneralMsgData& m) {
    if (!dialogContext) return;
    bool named, refused;
    if (!SlotRules::ParseAnswer(m, public_::ElementOperateSlotUpdate, dialogContext->ElementId, named, refused)) return;
    // An answer naming this element closes the dialog even when no request is pending here. A
    // refused entry is empty and names no element, so it is accepted only while loading; the
    // dialog then stays open with the player's choices kept.
    if (named) {
        SetLoading(false);
        Close();
    } else if (refused && loading_) {
        SetLoading(false);
        Redraw();
    }
}

// --- preview tiles

ElementSlotPreviewItem* ElementSlotPreviewItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "SlotItem");
    auto* it = go->AddComponent<ElementSlotPreviewItem>();
    it->lockView = Node(go->GetTransform(), "Lock");
    // The price sits under Lock and the animal under Unlock, so switching those two nodes hides
    // everything that does not apply to the tile's state.
    it->costItem = RewardDisplayItem::Build(it->lockView->GetTransform(), "Cost");
    it->unlockView = Node(go->GetTransform(), "Unlock");
    it->emptyView = Node(it->unlockView->GetTransform(), "Empty");
    it->animalItem = BuildCard(it->unlockView->GetTransform(), "Animal");
    it->redDot = Node(go->GetTransform(), "RedDot", false);
    ui::MakeButton(*go, it, &ElementSlotPreviewItem::OnItemClick);
    return it;
}

void ElementSlotPreviewItem::Init(ElementSlotPreviewItemData model) {
    model_ = std::move(model);
    SetActive(lockView, !model_.IsUnlocked);
    SetActive(unlockView, model_.IsUnlocked);
    const bool priced = !model_.IsUnlocked && model_.UnlockCfg && !model_.UnlockCfg->unlockCost.empty();
    if (costItem) {
        costItem->GetGameObject()->SetActive(priced);
        // The tile has room for one price and shows the first cost entry; the purchase dialog
        // lists them all.
        if (priced) costItem->Show(model_.UnlockCfg->unlockCost[0]);
    }
    SetActive(redDot, model_.BetterAnimalAvailable);
    SetActive(emptyView, model_.IsUnlocked && model_.OccupantId == 0);
    const bool occupied = model_.IsUnlocked && model_.OccupantId != 0;
    if (animalItem) {
        animalItem->GetGameObject()->SetActive(occupied);
        if (occupied) ShowAnimal(animalItem, AnimalOf(model_.OccupantId));
    }
}

void ElementSlotPreviewItem::OnItemClick() {
    if (model_.OnClick) model_.OnClick();
}

// --- preview panel

ElementSlotPreviewPanel* ElementSlotPreviewPanel::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "SlotPreviewPanel");
    auto* p = go->AddComponent<ElementSlotPreviewPanel>();
    engine::GameObject* top = Node(go->GetTransform(), "TopInfo");
    p->topInfoText = top->AddComponent<engine::ui::Text>();
    p->topInfoIcon = BuildIcon(top->GetTransform());
    p->itemContent = Node(go->GetTransform(), "Items")->GetTransform();
    engine::GameObject* quick = Node(go->GetTransform(), "QuickBtn");
    p->quickBtn = ui::MakeButton(*quick, p, &ElementSlotPreviewPanel::OnQuickClick);
    p->quickText = Node(quick->GetTransform(), "Text");
    p->quickRedDot = Node(quick->GetTransform(), "RedDot", false);
    p->btnLoading = Node(quick->GetTransform(), "Loading", false);
    p->frameMask = Node(go->GetTransform(), "FrameMask", false);
    // The pool creates tiles under itemContent, so it is made only after that node exists.
    p->tiles_ = ViewPool<ElementSlotPreviewItem>(p->itemContent, &ElementSlotPreviewItem::Build);
    return p;
}

void ElementSlotPreviewPanel::Awake() {
    bus_ = ActivityEvents::Bus();
    if (bus_) bus_->Subscribe(EventHandler<ItemChangeEvent>(this, &ElementSlotPreviewPanel::OnItemChanged));
}

void ElementSlotPreviewPanel::OnDestroy() {
    // The bus may have been replaced since Awake. Unsubscribing happens only if the stored pointer
    // is still the current bus, so an outdated pointer is never dereferenced.
    if (bus_ && bus_ == ActivityEvents::Bus()) bus_->Unsubscribe(EventHandler<ItemChangeEvent>(this, &ElementSlotPreviewPanel::OnItemChanged));
    bus_ = nullptr;
}

void ElementSlotPreviewPanel::OnItemChanged(const ItemChangeEvent& e) {
    // Only changes caused by a slot unlock are passed on; each balance entry notifies the targets
    // registered for its item key.
    if (e.info.source() != "warehouse.unlock.slot") return;
    for (const auto& item : e.info.balance()) CollectTargetRegistry::NotifyTargets(protocol::ItemKeyOf(item));
}

void ElementSlotPreviewPanel::Init(int32_t elementId) {
    elementId_ = elementId;
    Reload();
}

// Refreshes both sources, draws and ends loading. A failed lookup keeps the previous slots or
// profile. It runs on Init and after each relevant answer, which makes it the place where the
// quick button becomes usable again.
void ElementSlotPreviewPanel::Reload() {
    std::shared_ptr<ElementSlotData> slots;
    std::shared_ptr<ElementInfoProfile> profile;
    if (ElementQuery::TryGetSlots(elementId_, slots)) slots_ = slots;
    if (ElementDataExtensions::TryGetProfile(elementId_, profile)) profile_ = profile;
    Redraw();
    SetLoading(false);
}

void ElementSlotPreviewPanel::SetLoading(bool on) {
    loading_ = on;
    if (quickBtn) quickBtn->interactable = !on;
    SetActive(quickText, !on);
    SetActive(frameMask, on);
    SetActive(btnLoading, on);
}

void ElementSlotPreviewPanel::Redraw() {
    SetActive(quickRedDot, AnimalQuery::CanImproveSlot(elementId_));
    std::shared_ptr<ElementBagData> bag;
    if (ElementQuery::TryGetBag(elementId_, bag) && bag) {
        if (topInfoText) topInfoText->text = PerHour(bag->revenue.Value());
        if (profile_ && profile_->attr) ShowCareerIcon(topInfoIcon, profile_->attr->effectCareer);
    }
    // Without slots or configuration the tiles stay as they are; only the red dot and the header
    // have been updated by then.
    if (!slots_ || !profile_ || !profile_->attr || !profile_->attr->slot) return;
    const auto& cfg = profile_->attr->slot->slotUnlockCfg;
    const int32_t n = std::max(0, slots_->unlockSlotCnt.Value());
    // One locked tile follows the unlocked ones while the configuration has a further slot. With 3
    // unlocked of 5 configured, 4 tiles appear and the last is locked; with 5 of 5 there are 5 and
    // none is locked.
    const size_t count = static_cast<size_t>(n) + (static_cast<size_t>(n) < cfg.size() ? 1 : 0);
    const int32_t career = profile_->attr->effectCareer;
    // Looked up once, outside the loop, since every tile compares its occupant with the same best
    // idle animal.
    const int64_t best = AnimalQuery::GetBestIdleCareerStat(career);
    tiles_.Activate(count);
    engine::Ref<ElementSlotPreviewPanel> self(this);
    for (size_t i = 0; i < count; ++i) {
        ElementSlotPreviewItemData vm;
        vm.Index = static_cast<int32_t>(i);
        vm.IsUnlocked = static_cast<int32_t>(i) < n;
        if (i < cfg.size()) vm.UnlockCfg = cfg[i];  // slots past the configured ones carry no entry
        if (static_cast<int32_t>(i) < slots_->slotInfoMap.Count() && slots_->slotInfoMap[i]) vm.OccupantId = slots_->slotInfoMap[i]->occupant.Value();
        vm.BetterAnimalAvailable = SlotRules::Rate(career, vm.OccupantId) < best;
        // The copy is taken before OnClick is set, so the closure holds the tile's data without
        // holding itself, and vm can still be moved into the tile below.
        const ElementSlotPreviewItemData copy = vm;
        vm.OnClick = [self, copy] {
            if (auto* p = self.Get()) p->Tap(copy);
        };
        tiles_[i]->Init(std::move(vm));
    }
}

void ElementSlotPreviewPanel::Tap(const ElementSlotPreviewItemData& tile) {
    if (tile.IsUnlocked) {
        ElementSlotOperateDialog::RegisterTemplate();
        auto ctx = std::make_shared<ElementSlotOperateContext>();
        ctx->ElementId = elementId_;
        ctx->SlotIndex = tile.Index;
        ctx->OccupantId = tile.OccupantId;
        // The career travels in the context, so the operate dialog can rate animals without
        // loading the profile itself.
        ctx->Career = profile_ && profile_->attr ? profile_->attr->effectCareer : 0;
        DialogUtil::ShowDialog<ElementSlotOperateDialog>(ctx, DialogShowOption::kStack);
        return;
    }
    HomelandDialogs::RegisterTemplates();
    auto ctx = std::make_shared<BuyConfirmContext>();
    ctx->Text = engine::Localization::Get("label_ui_warehouse_slot");
    if (tile.UnlockCfg) ctx->Items = tile.UnlockCfg->unlockCost;
    engine::Ref<ElementSlotPreviewPanel> self(this);
    // The tile is captured by value because the purchase is confirmed later, when the panel may
    // have been redrawn with other data.
    ctx->OnConfirm = [self, tile] {
        if (auto* p = self.Get()) p->UnlockSlot(tile);
    };
    DialogUtil::ShowDialog<BuyConfirmDialog>(ctx, DialogShowOption::ignoreQueue);
}

void ElementSlotPreviewPanel::UnlockSlot(const ElementSlotPreviewItemData& tile) {
    if (tile.UnlockCfg)
        for (const auto& item : tile.UnlockCfg->unlockCost) {
            const int32_t key = protocol::ItemKeyOf(item);
            const int64_t held = ItemStorageAccess::GetCount(key);
            if (held < item.count()) {
                // The first cost that falls short opens the fill-up for the missing amount, and
                // the unlock is not sent. With a cost of 50 and 30 held, 20 are requested; a
                // negative count is treated as 0, so the request never exceeds the cost.
                QuickFillUp::FillUp(key, item.count() - std::max<int64_t>(0, held));
                return;
            }
        }
    request::OperateElementInfo info;
    info.set_eleid(elementId_);
    info.set_slotindex(tile.Index);
    ElementDataExtensions::SendOperate(public_::ElementOperateSlotUnlock, CraftingQueueActions::PlayerId(), info, false);
}

// Fills the unlocked slots with the strongest animals available. Only idle animals and those
// already at this element compete, so no other element loses a worker. With 3 unlocked slots and
// stats 5, 9, 2 and 7, the animals with 9, 7 and 5 are sent in that order.
void ElementSlotPreviewPanel::OnQuickClick() {
    if (loading_) return;
    if (!AnimalQuery::CanImproveSlot(elementId_) || !slots_ || !profile_ || !profile_->attr) {
        TipManager::ShowTip(engine::Localization::Get("label_ui_warehouse_assign_not_available"));
        return;
    }
    const int32_t career = profile_->attr->effectCareer;
    std::vector<std::shared_ptr<AnimalData>> candidates;
    for (const auto& [id, a] : AnimalQuery::GetAnimalData().animalMap) {
        // A null record gets -1, which cannot be mistaken for 0, the value for an idle animal.
        const int32_t at = a ? ElementOfAnimal(id) : -1;
        if (a && (at == 0 || at == elementId_)) candidates.push_back(a);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [career](const auto& x, const auto& y) {
        return AnimalQuery::GetCareerStat(career, *x) > AnimalQuery::GetCareerStat(career, *y);
    });
    request::OperateElementInfo info;
    info.set_eleid(elementId_);
    // Stops at whichever runs out first, slots or animals, so fewer candidates give a shorter
    // list.
    for (int32_t i = 0; i < slots_->unlockSlotCnt.Value() && static_cast<size_t>(i) < candidates.size(); ++i)
        info.add_occupant(candidates[static_cast<size_t>(i)]->id);
    // Lifted by Reload once OnBatchPush sees the answer.
    SetLoading(true);
    ElementDataExtensions::SendOperate(public_::ElementOperateSlotUpdate, CraftingQueueActions::PlayerId(), info, false);
}

void ElementSlotPreviewPanel::OnBatchPush(const ws_proto::GeneralMsgData& m) {
    bool namedUnlock, refusedUnlock, namedUpdate, refusedUpdate;
    if (!SlotRules::ParseAnswer(m, public_::ElementOperateSlotUnlock, elementId_, namedUnlock, refusedUnlock)) return;
    // The same message is read a second time for the other behaviour. Its result needs no check,
    // because decoding has just succeeded on the same data.
    SlotRules::ParseAnswer(m, public_::ElementOperateSlotUpdate, elementId_, namedUpdate, refusedUpdate);
    // A success reloads at any time, so changes made through the operate dialog show up here too.
    // A refusal counts only while this panel is waiting for an answer.
    if (namedUnlock || namedUpdate || ((refusedUnlock || refusedUpdate) && loading_)) Reload();
}

// --- preview dialog

void ElementSlotPreviewDialog::RegisterTemplate() {
    static constexpr const char* kName = "Dialog/ElementSlotPreviewDialog";
    if (engine::Template::IsRegistered(kName)) return;
    engine::Template::Register(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<ElementSlotPreviewDialog>();
        d->infoPanel = ElementSlotPreviewPanel::Build(root.GetTransform());
    });
}

void ElementSlotPreviewDialog::Show() {
    DialogBase::Show();
    // Showing an already subscribed dialog again must not add a second handler, or each answer
    // would be processed twice. After Close the token is 0, so the next Show subscribes anew.
    if (!subscription_) {
        engine::Ref<ElementSlotPreviewDialog> self(this);
        subscription_ = GameMessageRouter::Instance().Subscribe(kBatchEvent, [self](const ws_proto::GeneralMsgData& m) {
            if (auto* d = self.Get(); d && d->infoPanel) d->infoPanel->OnBatchPush(m);
        });
    }
    if (dialogContext && infoPanel) infoPanel->Init(dialogContext->ElementId);
}

void ElementSlotPreviewDialog::Unsubscribe() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(kBatchEvent, subscription_);
    // Clearing the token makes a repeated call harmless, as when Close is followed by OnDestroy.
    subscription_ = 0;
}

void ElementSlotPreviewDialog::Close() {
    Unsubscribe();
    Dialog<ElementSlotPreviewContext>::Close();
}

void ElementSlotPreviewDialog::OnDestroy() { Unsubscribe(); }
