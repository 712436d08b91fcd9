/*
 * Lets the player pick a base animal and materials of its model, previews the result and sends the
 * merge request. Init loads the cards and resets the views; from then on taps on cards and slots
 * change selectedSlots, and RefreshSelection derives the slots, the greying and the buttons from
 * it. selectedSlots is the source of truth, while slotIds and slotModels follow it. A merge is not
 * applied locally: the server's message triggers a full reload. Callbacks that may outlive the
 * panel hold a Ref and check it first.
 */
#include "game/animals/ui/AnimalUpgradePanel.h"

#include <algorithm>
#include <map>

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/homeland/ElementQuery.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "model/Animal.h"
#include "model/RoleBird.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Being deployed means that an element exists for the animal. Which element it is does not matter
// here, so the output value is dropped.
bool Deployed(int32_t animalId) {
    int32_t element = 0;
    return ElementQuery::TryGetAnimalElement(animalId, element);
}

// Candidates below the highest star grouped by (model, star) in order of first appearance.
std::vector<std::vector<AnimalUpgradePanel::Item>> Groups(const std::vector<AnimalUpgradePanel::Item>& cards) {
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    std::vector<std::vector<AnimalUpgradePanel::Item>> groups;
    // The map holds positions in groups rather than the cards themselves, because iterating a map
    // would give key order. Cards (5,1), (7,1), (5,1) give two groups: the first and third card,
    // then the second.
    std::map<std::pair<int32_t, int32_t>, size_t> index;
    for (const auto& card : cards) {
        if (!card || !card->Animal || card->Animal->star >= maxStar) continue;
        auto key = std::make_pair(card->Animal->modelId, card->Animal->star);
        auto [it, added] = index.emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(card);
    }
    return groups;
}
// A slot's card model around its own animal record (all 0: the slot's empty state).
AnimalUpgradePanel::Item SlotModel(int32_t modelId, int32_t star, std::function<void(AnimalListItemData&)> click) {
    // The record is newly made and not shared with the player's data, so FillMergeSlots can write
    // an id into it without altering a real animal.
    auto model = std::make_shared<AnimalListItemData>();
    model->Animal = std::make_shared<::Core::Model::Animal::AnimalData>();
    model->Animal->modelId = modelId;
    model->Animal->star = star;
    model->OnClick = std::move(click);
    return model;
}
}  // namespace

void MergeDetailInfo::Show(const ::Core::Model::Animal::AnimalData& animal) {
    const int32_t career = AnimalQuery::GetModelCareerType(animal.modelId);
    if (auto* icon = careerIcon.Get()) {
        // A new sprite is assigned instead of renaming the current one, which other images might
        // hold too.
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = engine::Format("Icon_Careers_{0}", career);
    }
    if (auto* t = leftValue.Get()) t->text = engine::Format("{0}/h", AnimalQuery::GetCareerStat(career, animal));
    if (auto* t = rightValue.Get()) t->text = engine::Format("{0}/h", AnimalQuery::GetNextCareerStat(career, animal));
}

// Slot views decide the count when there are any. Without them mergeSlotCount applies, raised to
// at least 1, so a value of 0 still gives one slot.
int32_t AnimalUpgradePanel::SlotCount() const {
    return mergeItems.empty() ? std::max(1, mergeSlotCount) : static_cast<int32_t>(mergeItems.size());
}

void AnimalUpgradePanel::Awake() {
    auto& router = GameMessageRouter::Instance();
    // Without an initialized router subscription_ stays 0, which OnDestroy reads as nothing to
    // undo.
    if (router.Initialized())
        subscription_ = router.Subscribe("animal.upgrade.star", [self = engine::Ref<AnimalUpgradePanel>(this)](const auto& m) {
            if (self) self->OnUpgradeStarMsg(m);
        });
}

void AnimalUpgradePanel::OnDestroy() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe("animal.upgrade.star", subscription_);
    subscription_ = 0;
}

// The order matters: ShowCandidates reads the candidates and the quick merge answer that
// LoadCandidates has just stored.
void AnimalUpgradePanel::Init() {
    LoadCandidates();
    ShowCandidates();
}

// The message's content is not read. The list is rebuilt from AnimalQuery, and the current
// selection is dropped with it.
void AnimalUpgradePanel::OnUpgradeStarMsg(const ws_proto::GeneralMsgData&) { Init(); }

// Wraps each animal below the highest star in a new card that shares the animal's record. Animals
// at the highest star are left out, so a base's star plus one never exceeds the maximum.
void AnimalUpgradePanel::LoadCandidates() {
    selectedModelId = -1;
    selectedStar = 0;
    selectedSlots.clear();
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    std::vector<Item> all;
    for (const auto& [id, animal] : AnimalQuery::GetAnimalData().animalMap) {
        if (!animal || animal->star >= maxStar) continue;
        auto card = std::make_shared<AnimalListItemData>();
        card->Animal = animal;
        card->OnClick = [self = engine::Ref<AnimalUpgradePanel>(this)](AnimalListItemData& c) {
            if (self) self->OnCandidateClick(c);
        };
        all.push_back(card);
    }
    // The set is keyed by card address, so entries for the previous load's cards must go before
    // the new ones are collected.
    partners_.clear();
    candidates = AnimalQuery::SortForUpgrade(all, &partners_);
    // The deployed flags have to be set before CanQuickMerge runs below, as it counts deployed and
    // free cards separately.
    for (auto& card : candidates) {
        card->Deployed = Deployed(card->Animal->id);
        card->RedDot = partners_.count(card.get()) > 0;
    }
    // The cards' models, stars and deployment stay until the next load: so does the answer.
    quickMergePossible_ = CanQuickMerge();
}

// slotIds is zeroed before RefreshMergeButtons, which would otherwise take leftover ids for filled
// slots.
void AnimalUpgradePanel::ShowCandidates() {
    slotIds.assign(static_cast<size_t>(SlotCount()), 0);
    resultModel = resultStar = 0;
    ShowGrid();
    ResetMergeSlots();
    RefreshMergeButtons();
    HideSlotArea();
}

// Gives each slot a blank model whose click carries the slot's index, so OnMergeSlotClick knows
// which one was tapped. Taps on the result do nothing.
void AnimalUpgradePanel::ResetMergeSlots() {
    engine::Ref<AnimalUpgradePanel> self(this);
    slotModels.resize(static_cast<size_t>(SlotCount()));
    for (size_t i = 0; i < slotModels.size(); ++i) {
        slotModels[i] = SlotModel(0, 0, [self, i](AnimalListItemData&) {
            if (self) self->OnMergeSlotClick(static_cast<int32_t>(i));
        });
        BindSlot(i);
    }
    resultSlotModel = SlotModel(0, 0, [](AnimalListItemData&) {});
    BindResult();
}

// Models exist for all slots even when there are no views, so the logic works without a scene.
// Slots lacking a view are skipped.
void AnimalUpgradePanel::BindSlot(size_t slot) {
    if (slot < mergeItems.size())
        if (auto* item = mergeItems[slot].Get()) item->Bind(slotModels[slot]);
}

void AnimalUpgradePanel::BindResult() {
    if (auto* item = mergeItemResult.Get()) item->Bind(resultSlotModel);
}

void AnimalUpgradePanel::ShowGrid() {
    if (auto* grid = upgradeAdapter.Get()) grid->SetItems(candidates);
}

// Redraws the visible cells in place, for changes of flags such as Dimmed. When the order of cards
// changes, ShowGrid has to hand over the list again.
void AnimalUpgradePanel::RedrawGrid() {
    auto* grid = upgradeAdapter.Get();
    if (!grid) return;
    for (auto* cell : grid->VisibleCells())
        if (auto* card = static_cast<GridViewsHolder<AnimalCardModel>*>(cell)->GetViewItem<AnimalAdapterItem>()) card->Redraw();
}

// The zero alpha also serves as a marker: FlyToSlot slides the area in again when it finds it.
// Touches on the grid are allowed again here.
void AnimalUpgradePanel::HideSlotArea() {
    if (auto* detail = mergeDetailInfo.Get()) detail->GetGameObject()->SetActive(false);
    if (auto* area = animRootCanvas.Get()) area->alpha = 0.0f;
    if (auto* mask = maskCanvas.Get()) mask->blocksRaycasts = true;
}

bool AnimalUpgradePanel::CanQuickMerge() const {
    // (model, star) with the deployed flag, sorted: each group's deployed and free counts.
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    // The model fills the upper 32 bits and the star the lower 32, so model 5 with star 2 becomes
    // (5 << 32) | 2. Sorting then puts equal pairs next to each other, and one pass can count each
    // run.
    std::vector<std::pair<uint64_t, bool>> keys;
    keys.reserve(candidates.size());
    for (const auto& card : candidates)
        if (card && card->Animal && card->Animal->star < maxStar)
            keys.emplace_back((uint64_t(uint32_t(card->Animal->modelId)) << 32) | uint32_t(card->Animal->star), card->Deployed);
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size();) {
        size_t deployed = 0, free = 0, j = i;
        for (; j < keys.size() && keys[j].first == keys[i].first; ++j) (keys[j].second ? deployed : free)++;
        // True exactly when QuickMergeRecords would make a record from this group. Two deployed
        // animals alone do not count, because a quick merge never consumes a deployed one.
        if ((deployed >= 1 && free >= 1) || (deployed == 0 && free >= 2)) return true;
        i = j;
    }
    return false;
}

// Within a group the deployed animals come first as bases, each consuming one free animal, and the
// remaining free ones pair up. With deployed 1, 2 and free 3, 4, 5, 6, 7 the records are 1
// consumes 3, 2 consumes 4 and 5 consumes 6, while 7 is left over.
std::vector<request::UpdateAnimal> AnimalUpgradePanel::QuickMergeRecords() const {
    std::vector<request::UpdateAnimal> records;
    for (const auto& group : Groups(candidates)) {
        std::vector<int32_t> deployed, free;
        for (const auto& card : group) (card->Deployed ? deployed : free).push_back(card->Animal->id);
        size_t d = 0, f = 0;
        for (; d < deployed.size() && f < free.size(); ++d, ++f) {
            request::UpdateAnimal u;
            u.set_animalid(deployed[d]);
            u.add_consumeanimal(free[f]);
            records.push_back(u);
        }
        // Written as f + 1 < size because size - 1 would wrap around for an empty list. An odd
        // last animal stays unpaired.
        for (; f + 1 < free.size(); f += 2) {
            request::UpdateAnimal u;
            u.set_animalid(free[f]);
            u.add_consumeanimal(free[f + 1]);
            records.push_back(u);
        }
    }
    return records;
}

void AnimalUpgradePanel::OnQuickMergeClick() {
    auto records = QuickMergeRecords();
    if (!records.empty()) SendUpgrade(records);
}

// The first animal chosen is the one that gains the star, and those chosen after it are consumed.
// Selection order therefore decides which animal survives.
void AnimalUpgradePanel::OnNormalMergeClick() {
    if (selectedSlots.size() < 2) return;
    request::UpdateAnimal u;
    u.set_animalid(selectedSlots.front().first);
    for (size_t i = 1; i < selectedSlots.size(); ++i) u.add_consumeanimal(selectedSlots[i].first);
    SendUpgrade({u});
}

// The request goes out first, then a dialog opens with the event that will bring the result. More
// than one record calls for the list dialog, a single one for the single dialog. Templates are
// registered on first use.
void AnimalUpgradePanel::SendUpgrade(const std::vector<request::UpdateAnimal>& records) {
    AnimalQuery::SendUpgradeStar(records);
    const bool several = records.size() > 1;
    if (ShowResult) {
        ShowResult(several ? "RewardListDialog" : "UpgradeSingleDialog");
        return;
    }
    if (several) {
        if (!engine::Template::IsRegistered("Dialog/RewardListDialog")) RewardListDialog::RegisterTemplate();
        auto context = std::make_shared<AnimalRewardListContext>();
        context->Title = engine::Localization::Get("label_ui_evolution_success");
        context->ResultEvent = UpgradeSingleDialog::kResultEvent;
        DialogUtil::ShowDialog<RewardListDialog>(context, DialogShowOption::kStack);
        return;
    }
    if (!engine::Template::IsRegistered("Dialog/UpgradeSingleDialog")) UpgradeSingleDialog::RegisterTemplate();
    auto context = std::make_shared<UpgradeResultContext>();
    context->ResultEvent = UpgradeSingleDialog::kResultEvent;
    DialogUtil::ShowDialog<UpgradeSingleDialog>(context, DialogShowOption::kStack);
}

int32_t AnimalUpgradePanel::SlotOf(int32_t animalId) const {
    for (const auto& [id, slot] : selectedSlots)
        if (id == animalId) return slot;
    return -1;
}

// Returns the shared card, or null when the id is not among the current candidates, for example
// after a reload.
AnimalUpgradePanel::Item AnimalUpgradePanel::CardOf(int32_t animalId) const {
    for (const auto& card : candidates)
        if (card->Animal && card->Animal->id == animalId) return card;
    return nullptr;
}

// With nothing chosen, selectedModelId is -1 and selectedStar 0, so the first two filters let any
// card through. Afterwards cards of another model or an unsuitable star are ignored. Tapping a
// chosen card takes it back, which is tested before the check for full slots so that it still
// works when they are full.
void AnimalUpgradePanel::OnCandidateClick(AnimalListItemData& card) {
    if (!card.Animal) return;
    if (selectedModelId >= 1 && card.Animal->modelId != selectedModelId) return;
    if (selectedStar > 0 && !AnimalQuery::IsMaterialStar(selectedStar, card.Animal->star)) return;
    if (SlotOf(card.Animal->id) >= 0) {
        OnUnSelect(card);
        RefreshSelection();
        return;
    }
    if (static_cast<int32_t>(selectedSlots.size()) >= SlotCount()) return;
    // The second pick would be consumed, so a deployed animal needs the player's confirmation
    // first. As a base it is accepted without asking, since it survives.
    if (selectedSlots.size() == 1 && card.Deployed) {
        CommonMsgContext context;
        context.Title = engine::Localization::Get("label_loadingtip_tittle");
        context.Message = engine::Localization::Get("label_ui_evolution_alert_des");
        context.ConfirmText = engine::Localization::Get("Confirm");
        context.ShowCloseButton = true;
        // The confirmation runs after this call has returned, so it keeps the shared card alive
        // rather than relying on the reference.
        Item keep = CardOf(card.Animal->id);
        context.OnConfirm = [self = engine::Ref<AnimalUpgradePanel>(this), keep] {
            if (self && keep) self->Select(*keep);
        };
        CommonMsgDialog::ShowMessage(std::move(context));
        return;
    }
    Select(card);
}

void AnimalUpgradePanel::Select(AnimalListItemData& card) {
    card.Selected = true;
    card.Dimmed = true;
    // The slot number is the count before insertion: 0 for the base, 1 for the first material.
    selectedSlots.emplace_back(card.Animal->id, static_cast<int32_t>(selectedSlots.size()));
    RefreshSelection();
    // The flight starts from the cell where the card is shown now, so it must be set up before
    // SortCandidates reorders the grid. Sorting moves the shared pointers, not the cards, so the
    // reference stays valid.
    FlyToSlot(card, static_cast<int32_t>(selectedSlots.size()) - 1);
    SortCandidates();
    if (auto* grid = upgradeAdapter.Get(); grid && grid->Data) grid->SetNormalizedPosition(1.0);  // the top
}

// Animates a temporary object from the card's cell to its slot. The model state is already final
// at this point, and the flight only delays how the slots appear. Without a view for the slot the
// detail line is shown at once.
void AnimalUpgradePanel::FlyToSlot(const AnimalListItemData& card, int32_t slot) {
    const size_t i = static_cast<size_t>(slot);
    AnimalMergeItem* target = i < mergeItems.size() ? mergeItems[i].Get() : nullptr;
    if (!target) {
        ShowMergeDetail();
        return;
    }
    // The slot's own position is the fallback start, used when the card has no visible cell in the
    // grid.
    engine::Vector3 from = target->GetTransform()->Position();
    if (auto* grid = upgradeAdapter.Get())
        if (auto* shown = grid->GetVisibleHolderByCond<AnimalAdapterItem>(
                [&card](const AnimalCardModel& m) { return m.get() == &card; }))
            from = shown->GetTransform()->Position();
    // The flying copy of the slot, under the panel at scale 1.
    auto* fly = engine::GameObject::Create("FlyCard", GetTransform());
    fly->AddComponent<engine::ui::RectTransform>();
    fly->GetTransform()->SetPosition(from);
    fly->GetTransform()->SetLocalScale({1, 1, 1});
    ++flights_;
    // Touches on the grid are held until the move completes, where the flight count is lowered and
    // the mask restored together.
    if (auto* mask = maskCanvas.Get()) mask->blocksRaycasts = false;
    // A zero alpha means that the area is still hidden, as HideSlotArea leaves it. It then slides
    // in from x 1000 while fading in, and later picks skip this.
    if (auto* area = animRootCanvas.Get(); area && area->alpha <= 0.0f) {
        if (auto* rect = area->GetComponent<engine::ui::RectTransform>()) {
            rect->anchoredPosition = {1000, 0};
            engine::tween::DOAnchorPos(rect, {0, 0}, animTime)->SetLink(this);
        }
        engine::tween::DOFade(area, 1.0f, animTime)->SetLink(this);
    }
    if (slot == 1 && i < slotModels.size()) {
        // FillMergeSlots has already put the animal into this slot, so it is greyed until the card
        // lands.
        slotModels[i]->Dimmed = true;
        BindSlot(i);
    } else if (slot == 0) {
        for (auto& item : mergeItems)
            if (item) item->SetShown(false);
        if (auto* result = mergeItemResult.Get()) result->SetShown(false);
    }
    engine::tween::DOScale(fly->GetTransform(), {0.8f, 0.8f, 0.8f}, animTime)->SetLink(fly);
    engine::Ref<engine::Transform> flyT(fly->GetTransform());
    engine::Ref<AnimalUpgradePanel> self(this);
    const engine::Vector3 to = target->GetTransform()->Position();
    auto move = engine::tween::ToVector3([flyT] { return flyT ? flyT->Position() : engine::Vector3{}; },
                                         [flyT](const engine::Vector3& p) {
                                             if (flyT) flyT->SetPosition(p);
                                         },
                                         to, animTime);
    // The flying object is destroyed before the panel is checked, so it does not stay behind if
    // the panel has gone. The index is tested again because slotModels may have changed during the
    // flight.
    move->SetLink(fly).OnComplete([self, flyT, i] {
        if (flyT) engine::Destroy(flyT->GetGameObject());
        auto* p = self.Get();
        if (!p) return;
        --p->flights_;
        for (size_t k = 1; k < p->mergeItems.size(); ++k)
            if (auto* item = p->mergeItems[k].Get()) item->SetShown(true);
        if (auto* result = p->mergeItemResult.Get()) result->SetShown(true);
        if (auto* mask = p->maskCanvas.Get()) mask->blocksRaycasts = true;
        if (i < p->slotModels.size()) {
            p->slotModels[i]->Dimmed = false;
            p->BindSlot(i);
        }
        p->ShowMergeDetail();
    });
}

// The selection may have been cleared while a card was flying. Then no base is found, and the line
// is hidden instead of filled.
void AnimalUpgradePanel::ShowMergeDetail() {
    auto* detail = mergeDetailInfo.Get();
    if (!detail) return;
    auto base = selectedSlots.empty() ? nullptr : CardOf(selectedSlots.front().first);
    detail->GetGameObject()->SetActive(base != nullptr);
    if (base) detail->Show(*base->Animal);
}

// Removing a material leaves the base in place, and the caller must run RefreshSelection
// afterwards. Removing the base (slot 0), or a card that is not selected (-1), clears the whole
// selection, because the materials depend on the base.
void AnimalUpgradePanel::OnUnSelect(AnimalListItemData& card) {
    const int32_t slot = card.Animal ? SlotOf(card.Animal->id) : -1;
    if (slot > 0) {
        card.Selected = false;
        card.Dimmed = false;
        selectedSlots.erase(std::remove_if(selectedSlots.begin(), selectedSlots.end(),
                                           [&](const auto& s) { return s.first == card.Animal->id; }),
                            selectedSlots.end());
        return;
    }
    ClearSelection();
    SortCandidates();
}

// The steps build on each other: the base fixes model and star and creates the slot models,
// filling writes ids into those, and the buttons read the resulting slotIds.
void AnimalUpgradePanel::RefreshSelection() {
    if (selectedSlots.empty()) {
        ClearSelection();
        SortCandidates();
        return;
    }
    FixBaseAnimal();
    FillMergeSlots();
    RefreshCandidateStates();
    RefreshMergeButtons();
}

void AnimalUpgradePanel::FixBaseAnimal() {
    // The base is set once per selection. Later picks must not rebuild the slot models, or the
    // filled slots would lose their ids.
    if (selectedModelId >= 1) return;
    auto base = CardOf(selectedSlots.front().first);
    selectedModelId = base ? base->Animal->modelId : 0;
    selectedStar = base ? base->Animal->star : 0;
    resultModel = selectedModelId;
    resultStar = selectedStar + 1;
    // Placeholders of the base's model and star; the result one star up.
    engine::Ref<AnimalUpgradePanel> self(this);
    slotModels.resize(static_cast<size_t>(SlotCount()));
    for (size_t i = 0; i < slotModels.size(); ++i) {
        slotModels[i] = SlotModel(selectedModelId, selectedStar, [self, i](AnimalListItemData&) {
            if (self) self->OnMergeSlotClick(static_cast<int32_t>(i));
        });
        BindSlot(i);
    }
    resultSlotModel = SlotModel(resultModel, resultStar, [](AnimalListItemData&) {});
    BindResult();
}

// Animals still selected keep their slot, and new ones take the gaps in order of selection. With
// slots 7, 9 and 9 deselected, 7 stays in slot 0 and slot 1 becomes 0; choosing 4 next gives 7, 4.
void AnimalUpgradePanel::FillMergeSlots() {
    std::vector<int32_t> pending;
    for (const auto& s : selectedSlots) pending.push_back(s.first);
    slotIds.resize(static_cast<size_t>(SlotCount()), 0);
    for (size_t i = 0; i < slotIds.size(); ++i) {
        int32_t& id = slotIds[i];
        auto it = std::find(pending.begin(), pending.end(), id);
        if (id > 0 && it != pending.end()) {
            pending.erase(it);
            continue;
        }
        const bool empty = pending.empty();
        id = empty ? 0 : pending.front();
        if (!empty) pending.erase(pending.begin());
        if (i < slotModels.size() && slotModels[i]) {
            // An empty slot shows the base's model greyed, as a hint.
            slotModels[i]->Animal->id = id;
            slotModels[i]->Dimmed = empty;
            slotModels[i]->Deployed = !empty && Deployed(id);
            BindSlot(i);
        }
    }
}

// A card stays lit only while a slot is free, it is not the base, it has the base's model and its
// star equals the rule's ReqAnimalStar. Without a rule for the base's star all cards are greyed.
// This affects display; OnCandidateClick makes its own checks.
void AnimalUpgradePanel::RefreshCandidateStates() {
    const bool full = static_cast<int32_t>(selectedSlots.size()) >= SlotCount();
    const int32_t baseId = selectedSlots.empty() ? 0 : selectedSlots.front().first;
    const auto* rule = AnimalQuery::TryGetStarRule(selectedStar);
    for (auto& card : candidates) {
        const auto& a = *card->Animal;
        card->Dimmed = a.id == baseId || full || a.modelId != selectedModelId || !rule || rule->ReqAnimalStar != a.star;
    }
    RedrawGrid();
}

void AnimalUpgradePanel::SortCandidates() {
    // Once a material is chosen the order stays as it is. An empty selection restores the general
    // order with its red dots, and a lone base brings the order for picking materials.
    if (selectedSlots.size() > 1) return;
    if (selectedSlots.empty()) {
        // The partners are those of the load: the cards have not changed since.
        candidates = AnimalQuery::SortForUpgrade(candidates);
        for (auto& card : candidates) card->RedDot = partners_.count(card.get()) > 0;
        ShowGrid();
        return;
    }
    candidates = AnimalQuery::SortForMaterialPick(candidates, selectedSlots.front().first);
    for (auto& card : candidates) card->RedDot = false;
    ShowGrid();
}

// Leaves the order of the cards alone, so both callers run SortCandidates afterwards. The ids are
// zeroed without shrinking slotIds, before the buttons are worked out from them.
void AnimalUpgradePanel::ClearSelection() {
    selectedModelId = -1;
    selectedStar = 0;
    selectedSlots.clear();
    std::fill(slotIds.begin(), slotIds.end(), 0);
    resultModel = resultStar = 0;
    for (auto& card : candidates) card->Selected = card->Dimmed = false;
    ResetMergeSlots();
    RefreshMergeButtons();
    HideSlotArea();
    RedrawGrid();
}

// Empty slots hold 0 and ignore taps. If the base was taken out, OnUnSelect has already reset
// everything, so a refresh is needed only while something is still selected.
void AnimalUpgradePanel::OnMergeSlotClick(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(slotIds.size()) || slotIds[size_t(slot)] < 1) return;
    auto card = CardOf(slotIds[size_t(slot)]);
    if (!card) return;
    OnUnSelect(*card);
    if (!selectedSlots.empty()) RefreshSelection();
}

void AnimalUpgradePanel::RefreshMergeButtons() {
    // The check for an empty list is needed because all_of is true on an empty range, which would
    // show the merge button with no slots at all.
    const bool full = !slotIds.empty() && std::all_of(slotIds.begin(), slotIds.end(), [](int32_t id) { return id > 0; });
    normalMergeShown = full;
    // Quick merge gives way to the normal button once all slots are filled. It uses the answer
    // stored at load time, so a tap does not regroup the cards.
    quickMergeShown = !full && quickMergePossible_;
    if (auto* b = normalMergeBtn.Get()) b->SetActive(normalMergeShown);
    if (auto* b = quickMergeBtn.Get()) b->SetActive(quickMergeShown);
}
