/*
 * Lets the player merge animals of the same model into one with more stars, either by hand or all
 * at once. Init loads the candidates and resets the slots; clicks on cards and slots then change
 * selectedSlots, from which RefreshSelection derives the slot ids, the dimming and the buttons.
 * The first entry of selectedSlots is the base that is upgraded, and the later ones are consumed.
 * Both kinds of merge end in SendUpgrade, and the server's reply starts the cycle again through
 * Init.
 */
#include "game/views/animals/AnimalUpgradePanel.h"

#include <algorithm>
#include <map>

#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "game/classes2/homeland/ElementQuery.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/services/AnimalQuery.h"
#include "game/views/animals/DrawResultDialogs.h"
#include "game/views/animals/RewardListDialog.h"
#include "game/views/common/CommonMsgDialog.h"
#include "model/Animal.h"
#include "model/RoleBird.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
bool Deployed(int32_t animalId) {
    int32_t element = 0;
    return ElementQuery::TryGetAnimalElement(animalId, element);
}

// Candidates below the highest star grouped by (model, star) in order of first appearance.
std::vector<std::vector<AnimalUpgradePanel::Item>> Groups(const std::vector<AnimalUpgradePanel::Item>& cards) {
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    std::vector<std::vector<AnimalUpgradePanel::Item>> groups;
    std::map<std::pair<int32_t, int32_t>, size_t> index;
    for (const auto& card : cards) {
        if (!card || !card->Animal || card->Animal->star >= maxStar) continue;
        auto key = std::make_pair(card->Animal->modelId, card->Animal->star);
        // emplace leaves an existing entry alone, so it->second is the position given at the key's
        // first appearance, and only a new key opens a group.
        auto [it, added] = index.emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(card);
    }
    return groups;
}
}  // namespace

void AnimalUpgradePanel::Awake() {
    auto& router = GameMessageRouter::Instance();
    if (router.Initialized())
        subscription_ = router.Subscribe("animal.upgrade.star", [self = engine::Ref<AnimalUpgradePanel>(this)](const auto& m) {
            if (self) self->OnUpgradeStarMsg(m);
        });
}

void AnimalUpgradePanel::OnDestroy() {
    // Zero means there is nothing to unsubscribe, so a second call does nothing.
    if (subscription_) GameMessageRouter::Instance().Unsubscribe("animal.upgrade.star", subscription_);
    subscription_ = 0;
}

void AnimalUpgradePanel::Init() {
    LoadCandidates();
    ShowCandidates();
}

// The payload is not read: each reply reloads the candidates from the animal data, which also
// drops the current selection.
void AnimalUpgradePanel::OnUpgradeStarMsg(const ws_proto::GeneralMsgData&) { Init(); }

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
        // The card's callback checks the panel reference first, because the card is shared and may
        // be held beyond the panel's life.
        card->OnClick = [self = engine::Ref<AnimalUpgradePanel>(this)](AnimalListItemData& c) {
            if (self) self->OnCandidateClick(c);
        };
        all.push_back(card);
    }
    // partners_ is looked up by card address, so the entries of the previous load must go before
    // the new cards are sorted.
    partners_.clear();
    candidates = AnimalQuery::SortForUpgrade(all, &partners_);
    for (auto& card : candidates) {
        card->Deployed = Deployed(card->Animal->id);
        card->RedDot = partners_.count(card.get()) > 0;
    }
    // The cards' models, stars and deployment stay until the next load: so does the answer.
    quickMergePossible_ = CanQuickMerge();
}

void AnimalUpgradePanel::ShowCandidates() {
    // There is at least one slot, and id 0 marks a slot as empty.
    slotIds.assign(static_cast<size_t>(std::max(1, mergeSlotCount)), 0);
    resultModel = resultStar = 0;
    RefreshMergeButtons();
}

bool AnimalUpgradePanel::CanQuickMerge() const {
    // (model, star) with the deployed flag, sorted: each group's deployed and free counts.
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    // The model fills the upper 32 bits and the star the lower 32, so sorting puts equal pairs
    // next to each other. Model 7 with 2 stars and model 7 with 3 stars differ only in the lower
    // half and form two neighbouring groups.
    std::vector<std::pair<uint64_t, bool>> keys;
    keys.reserve(candidates.size());
    for (const auto& card : candidates)
        if (card && card->Animal && card->Animal->star < maxStar)
            keys.emplace_back((uint64_t(uint32_t(card->Animal->modelId)) << 32) | uint32_t(card->Animal->star), card->Deployed);
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size();) {
        size_t deployed = 0, free = 0, j = i;
        for (; j < keys.size() && keys[j].first == keys[i].first; ++j) (keys[j].second ? deployed : free)++;
        // This must agree with QuickMergeRecords, or the button would be offered with nothing to
        // send. One deployed and one free card are enough, as are two free ones; two deployed
        // cards alone are not, since a quick merge does not consume deployed animals.
        if ((deployed >= 1 && free >= 1) || (deployed == 0 && free >= 2)) return true;
        i = j;
    }
    return false;
}

std::vector<request::UpdateAnimal> AnimalUpgradePanel::QuickMergeRecords() const {
    std::vector<request::UpdateAnimal> records;
    for (const auto& group : Groups(candidates)) {
        std::vector<int32_t> deployed, free;
        for (const auto& card : group) (card->Deployed ? deployed : free).push_back(card->Animal->id);
        size_t d = 0, f = 0;
        // Deployed animals are served first, each as a base that consumes one free animal. With
        // deployed 10, 11 and free 20 to 24, this loop yields 10 consuming 20 and 11 consuming 21.
        for (; d < deployed.size() && f < free.size(); ++d, ++f) {
            request::UpdateAnimal u;
            u.set_animalid(deployed[d]);
            u.add_consumeanimal(free[f]);
            records.push_back(u);
        }
        // The free animals left over pair up among themselves: in the same example 22 consumes 23,
        // and 24 stays because it has no partner. f continues from the loop above, so no animal is
        // used twice.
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

void AnimalUpgradePanel::OnNormalMergeClick() {
    // A merge needs the base and at least one animal to consume.
    if (selectedSlots.size() < 2) return;
    request::UpdateAnimal u;
    u.set_animalid(selectedSlots.front().first);
    for (size_t i = 1; i < selectedSlots.size(); ++i) u.add_consumeanimal(selectedSlots[i].first);
    SendUpgrade({u});
}

void AnimalUpgradePanel::SendUpgrade(const std::vector<request::UpdateAnimal>& records) {
    // The request goes out before a result dialog opens. The dialogs get no animals here, only the
    // event on which the reply will arrive.
    AnimalQuery::SendUpgradeStar(records);
    const bool several = records.size() > 1;
    // When ShowResult is set it replaces the dialogs below and receives just the name of the one
    // that would have opened.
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
    // The number returned is the one given at selection, not a position in slotIds. Callers depend
    // on its sign and on 0 for the base.
    for (const auto& [id, slot] : selectedSlots)
        if (id == animalId) return slot;
    return -1;
}

AnimalUpgradePanel::Item AnimalUpgradePanel::CardOf(int32_t animalId) const {
    for (const auto& card : candidates)
        if (card->Animal && card->Animal->id == animalId) return card;
    return nullptr;
}

void AnimalUpgradePanel::OnCandidateClick(AnimalListItemData& card) {
    if (!card.Animal) return;
    if (selectedModelId >= 1 && card.Animal->modelId != selectedModelId) return;
    if (selectedStar > 0 && !AnimalQuery::IsMaterialStar(selectedStar, card.Animal->star)) return;
    // A click on a selected card takes it back. This comes before the capacity check, so that it
    // still works when the slots are full.
    if (SlotOf(card.Animal->id) >= 0) {
        OnUnSelect(card);
        RefreshSelection();
        return;
    }
    if (static_cast<int32_t>(selectedSlots.size()) >= mergeSlotCount) return;
    if (selectedSlots.size() == 1 && card.Deployed) {
        CommonMsgContext context;
        context.Title = engine::Localization::Get("label_loadingtip_tittle");
        context.Message = engine::Localization::Get("label_ui_evolution_alert_des");
        context.ConfirmText = engine::Localization::Get("Confirm");
        context.ShowCloseButton = true;
        // The dialog answers later, so the callback holds the shared card instead of the reference
        // passed in.
        Item keep = CardOf(card.Animal->id);
        context.OnConfirm = [self = engine::Ref<AnimalUpgradePanel>(this), keep] {
            if (self && keep) self->Select(*keep);
        };
        CommonMsgDialog::Show(std::move(context));
        return;
    }
    Select(card);
}

void AnimalUpgradePanel::Select(AnimalListItemData& card) {
    card.Selected = true;
    card.Dimmed = true;
    selectedSlots.emplace_back(card.Animal->id, static_cast<int32_t>(selectedSlots.size()));
    RefreshSelection();
    // Sorting follows RefreshSelection and takes effect only for the first pick, so the list does
    // not move under the player while further materials are chosen.
    SortCandidates();
}

void AnimalUpgradePanel::OnUnSelect(AnimalListItemData& card) {
    const int32_t slot = card.Animal ? SlotOf(card.Animal->id) : -1;
    // Only a material can be removed by itself. Slot 0 is the base that fixes model and star for
    // the others, so removing it clears the whole selection.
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

void AnimalUpgradePanel::RefreshSelection() {
    if (selectedSlots.empty()) {
        ClearSelection();
        SortCandidates();
        return;
    }
    // The order matters: the base sets the model and star that the candidate states compare
    // against, and the slots must be filled before the buttons check whether they are full.
    FixBaseAnimal();
    FillMergeSlots();
    RefreshCandidateStates();
    RefreshMergeButtons();
}

void AnimalUpgradePanel::FixBaseAnimal() {
    // The base stays fixed until ClearSelection sets the model back to -1, so later picks cannot
    // change the expected result.
    if (selectedModelId >= 1) return;
    auto base = CardOf(selectedSlots.front().first);
    selectedModelId = base ? base->Animal->modelId : 0;
    selectedStar = base ? base->Animal->star : 0;
    resultModel = selectedModelId;
    resultStar = selectedStar + 1;
}

void AnimalUpgradePanel::FillMergeSlots() {
    std::vector<int32_t> pending;
    for (const auto& s : selectedSlots) pending.push_back(s.first);
    // Animals still selected keep their slot, and the others free theirs. If slots 5, 8, 9 lose
    // animal 8 they become 5, 0, 9; picking 12 next then gives 5, 12, 9 without moving 9.
    for (auto& id : slotIds) {
        auto it = std::find(pending.begin(), pending.end(), id);
        if (id > 0 && it != pending.end()) {
            pending.erase(it);
            continue;
        }
        id = 0;
    }
    for (auto& id : slotIds)
        if (id == 0 && !pending.empty()) {
            id = pending.front();
            pending.erase(pending.begin());
        }
}

void AnimalUpgradePanel::RefreshCandidateStates() {
    const bool full = static_cast<int32_t>(selectedSlots.size()) >= mergeSlotCount;
    const int32_t baseId = selectedSlots.empty() ? 0 : selectedSlots.front().first;
    const auto* rule = AnimalQuery::TryGetStarRule(selectedStar);
    for (auto& card : candidates) {
        const auto& a = *card->Animal;
        // A card stays bright only while a slot is free and it has the base's model and the star
        // the rule demands. Without a rule for the base's star every card is dimmed.
        card->Dimmed = a.id == baseId || full || a.modelId != selectedModelId || !rule || rule->ReqAnimalStar != a.star;
    }
}

void AnimalUpgradePanel::SortCandidates() {
    if (selectedSlots.size() > 1) return;
    if (selectedSlots.empty()) {
        // The partners are those of the load: the cards have not changed since.
        candidates = AnimalQuery::SortForUpgrade(candidates);
        for (auto& card : candidates) card->RedDot = partners_.count(card.get()) > 0;
        return;
    }
    // With just the base chosen, the cards are ordered by their use as material for it, and the
    // red dots for possible partners go out.
    candidates = AnimalQuery::SortForMaterialPick(candidates, selectedSlots.front().first);
    for (auto& card : candidates) card->RedDot = false;
}

void AnimalUpgradePanel::ClearSelection() {
    selectedModelId = -1;
    selectedStar = 0;
    selectedSlots.clear();
    std::fill(slotIds.begin(), slotIds.end(), 0);
    resultModel = resultStar = 0;
    for (auto& card : candidates) card->Selected = card->Dimmed = false;
    RefreshMergeButtons();
}

void AnimalUpgradePanel::OnMergeSlotClick(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(slotIds.size()) || slotIds[size_t(slot)] < 1) return;
    // The local shared pointer keeps the card alive while OnUnSelect may re-sort and replace the
    // candidate list.
    auto card = CardOf(slotIds[size_t(slot)]);
    if (!card) return;
    OnUnSelect(*card);
    // Removing the base has already cleared and refreshed everything, so only a remaining
    // selection needs this.
    if (!selectedSlots.empty()) RefreshSelection();
}

void AnimalUpgradePanel::RefreshMergeButtons() {
    // all_of is true for an empty range, hence the separate check. The two buttons are never shown
    // together, as a full set of slots rules out the quick merge.
    const bool full = !slotIds.empty() && std::all_of(slotIds.begin(), slotIds.end(), [](int32_t id) { return id > 0; });
    normalMergeShown = full;
    quickMergeShown = !full && quickMergePossible_;
}
