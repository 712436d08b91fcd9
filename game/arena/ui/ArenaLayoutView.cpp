/*
 * Edits a team line-up held in three linked forms: model_.Lineup maps slot to animal id,
 * teamSlots_ maps id back to slot, and the cards carry the chosen marks. Init takes the context,
 * BuildState derives the other two forms from it, and card taps or the automatic fill then change
 * them together. After each change the 3D stage and the power label are refreshed from Lineup.
 * Nothing leaves the view until OnSaveClick hands the ids to the context's callback.
 */
#include "game/arena/ui/ArenaLayoutView.h"

#include <algorithm>

#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/kit/TextFormat.h"
#include "game/arena/ArenaState.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/animals/AnimalListItemData.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/arena/ui/ArenaLayout3DRender.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/UserData.h"

ArenaLayoutContext ArenaLayoutContext::FromPlayer(std::function<void(const std::vector<int32_t>&)> onSave) {
    ArenaLayoutContext model;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Lineup
    // then always has SlotCount entries.
    model.SlotCount = std::clamp(ArenaState::ArenaInfo().layoutLimit, 0, std::max(0, ArenaState::MaxLayoutLimit));
    model.Lineup.assign(size_t(model.SlotCount), 0);
    if (const auto* saved = ArenaState::ArenaData().layoutMap.Find(1); saved && *saved) {
        const auto& ids = (*saved)->layoutAnimalId;
        // The shorter list decides: 4 saved ids with 3 slots lose the last one, 2 saved ids leave
        // the third slot at 0.
        for (size_t i = 0; i < ids.size() && i < model.Lineup.size(); ++i) model.Lineup[i] = ids[i];
    }
    // The animal records are shared with the player's data, so power and model id are read live
    // from them.
    for (const auto& [id, animal] : GameData::User().animal->animalMap) model.Animals[id] = animal;
    model.OnSave = std::move(onSave);
    return model;
}

ArenaLayoutView::~ArenaLayoutView() {
    if (auto* stage = render.Get()) {
        stage->Deactivate();
        engine::Destroy(stage->GetGameObject());
    }
}

void ArenaLayoutView::Init(ArenaLayoutContext model) {
    model_ = std::move(model);
    // A caller may pass a Lineup that doesn't fit SlotCount; it is cut or padded with empty slots
    // here.
    model_.Lineup.resize(size_t(std::max(0, model_.SlotCount)), 0);
    BuildState();
    // A later Init reuses the stage that is already there.
    if (!render && animal3DRenderPre.IsValid())
        if (auto* go = engine::Instantiate(animal3DRenderPre))
            render = engine::Ref<ArenaLayout3DRender>(go->GetComponent<ArenaLayout3DRender>());
    RefreshAll();
}

void ArenaLayoutView::RefreshAll() {
    if (auto* grid = animalAdapter.Get()) grid->SetItems(cards_);
    RefreshModels();
    RefreshPower();
}

void ArenaLayoutView::RefreshModels() {
    if (auto* stage = render.Get()) stage->ShowTeam(SlotModelIds());
}

// Rebuilds teamSlots_ and the cards from model_, and corrects Lineup on the way: a line-up of 5,
// 5, 7 becomes 5, 0, 7, because the first slot that names an animal keeps it.
void ArenaLayoutView::BuildState() {
    teamSlots_.Clear();
    for (size_t i = 0; i < model_.Lineup.size(); ++i) {
        const int32_t id = model_.Lineup[i];
        if (id == 0) continue;
        const auto* animal = model_.Animals.Find(id);
        if (!animal || !*animal || teamSlots_.ContainsKey(id)) {
            model_.Lineup[i] = 0;  // no longer owned (or twice): the slot is free
            continue;
        }
        teamSlots_[id] = int32_t(i);
    }
    std::vector<std::shared_ptr<ArenaLayoutContext::AnimalData>> animals;
    for (const auto& [id, animal] : model_.Animals)
        if (animal) animals.push_back(animal);
    cards_.clear();
    for (const auto& animal : AnimalQuery::SortAnimals(animals)) {
        auto card = std::make_shared<AnimalListItemData>();
        card->Animal = animal;
        card->Selected = card->Dimmed = teamSlots_.ContainsKey(animal->id);
        // The card's callback holds a raw this, so a card must not be tapped after the view is
        // gone.
        card->OnClick = [this](AnimalListItemData& tapped) {
            if (tapped.Animal) OnCardClick(tapped.Animal->id);
        };
        cards_.push_back(std::move(card));
    }
}

ArenaLayoutView::Card ArenaLayoutView::FindCard(int32_t animalId) const {
    for (const auto& card : cards_)
        if (card->Animal && card->Animal->id == animalId) return card;
    return nullptr;
}

// Cards are matched by pointer, not by id. A card without a visible holder needs no redraw, since
// its marks live in the shared card data.
void ArenaLayoutView::Redraw(const Card& card) {
    auto* grid = animalAdapter.Get();
    if (!card || !grid) return;
    if (auto* item = grid->GetVisibleHolderByCond<AnimalAdapterItem>([&](const Card& shown) { return shown == card; }))
        item->Redraw();
}

// A tap toggles: a chosen animal leaves the team, another joins while there is room. Removal is
// tested first, so it also works with a full team.
void ArenaLayoutView::OnCardClick(int32_t animalId) {
    if (teamSlots_.ContainsKey(animalId)) {
        RemoveFromTeam(animalId);
    } else if (teamSlots_.Count() < model_.SlotCount) {
        AddToTeam(animalId);
    } else {
        TipManager::ShowTip(engine::Localization::Get(kTeamFull));
    }
}

void ArenaLayoutView::AddToTeam(int32_t animalId) {
    if (!model_.Animals.ContainsKey(animalId)) return;
    // The first empty slot is taken, so a gap is filled before the end: adding 9 to 5, 0, 7 gives
    // 5, 9, 7.
    const auto free = std::find(model_.Lineup.begin(), model_.Lineup.end(), 0);
    if (free == model_.Lineup.end()) return;
    *free = animalId;
    teamSlots_[animalId] = int32_t(free - model_.Lineup.begin());
    if (Card card = FindCard(animalId)) {
        card->Selected = card->Dimmed = true;
        Redraw(card);
    }
    RefreshModels();
    RefreshPower();
}

void ArenaLayoutView::RemoveFromTeam(int32_t animalId) {
    int32_t slot = -1;
    if (!teamSlots_.TryGetValue(animalId, slot)) return;
    teamSlots_.Remove(animalId);
    // The other animals keep their slots; the line-up does not close up.
    model_.Lineup[size_t(slot)] = 0;
    if (Card card = FindCard(animalId)) {
        card->Selected = card->Dimmed = false;
        Redraw(card);
    }
    RefreshModels();
    RefreshPower();
}

void ArenaLayoutView::OnAutoClick() {
    AutoFill();
    RefreshAll();
}

// Replaces the whole line-up, manual picks included, with the strongest animals in falling order
// of power. Powers of 50, 80 and 70 with two slots give 80 and 70.
void ArenaLayoutView::AutoFill() {
    teamSlots_.Clear();
    model_.Lineup.assign(size_t(std::max(0, model_.SlotCount)), 0);
    std::vector<std::shared_ptr<ArenaLayoutContext::AnimalData>> animals;
    for (const auto& [id, animal] : model_.Animals)
        if (animal) animals.push_back(animal);
    // Stable, so animals of equal power keep the order in which the dictionary lists them.
    std::stable_sort(animals.begin(), animals.end(), [](const auto& a, const auto& b) { return a->power.Value() > b->power.Value(); });
    for (size_t i = 0; i < animals.size() && i < model_.Lineup.size(); ++i) {
        model_.Lineup[i] = animals[i]->id;
        teamSlots_[animals[i]->id] = int32_t(i);
    }
    // Each card is marked anew, because animals that were chosen before may have dropped out.
    for (auto& card : cards_) card->Selected = card->Dimmed = card->Animal && teamSlots_.ContainsKey(card->Animal->id);
}

void ArenaLayoutView::OnSaveClick() {
    std::vector<int32_t> ids;
    // Positions of empty slots are lost here: 5, 0, 7 is passed on as 5, 7.
    for (int32_t id : model_.Lineup)
        if (id != 0) ids.push_back(id);
    if (ids.empty()) {
        TipManager::ShowTip(engine::Localization::Get(kLayoutEmpty));
        return;
    }
    if (model_.OnSave) model_.OnSave(ids);
}

// Unlike the saved ids, this list keeps its zeros, so each entry lines up with its slot and
// ShowTeam clears the empty ones.
std::vector<int32_t> ArenaLayoutView::SlotModelIds() const {
    std::vector<int32_t> ids;
    for (int32_t id : model_.Lineup) {
        const auto* animal = id ? model_.Animals.Find(id) : nullptr;
        ids.push_back(animal && *animal ? (*animal)->modelId : 0);
    }
    return ids;
}

// Summed in 64 bits, so the total of several large powers has room.
int64_t ArenaLayoutView::Power() const {
    int64_t power = 0;
    for (int32_t id : model_.Lineup) {
        const auto* animal = id ? model_.Animals.Find(id) : nullptr;
        if (animal && *animal) power += (*animal)->power.Value();
    }
    return power;
}

std::string ArenaLayoutView::PowerText() const { return TextFormat::FormatCount(Power()); }

void ArenaLayoutView::RefreshPower() {
    if (auto* label = powerText.Get()) label->text = PowerText();
}
