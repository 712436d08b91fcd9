/*
 * Draws animal cards and the small views around them: merge slots, star rows and rarity badges. A
 * card takes a shared model in Setup, registers itself as a guide target if it has a guide type,
 * and redraws from that model. The merge slot wraps a card and switches between its filled and
 * empty state. The two functions at the end build a reduced card in code and fill it for views
 * that have only a model id and a star.
 */
#include "game/animals/ui/AnimalCards.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/AnimalCard.h"

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemKeys.h"
#include "game/guide/GuideManager.h"
#include "game/animals/AnimalQuery.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/animals/ui/AnimalProfessionWidget.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    // Unset references are passed over, so a card may lack some of its parts.
    if (auto* g = go.Get()) g->SetActive(shown);
}
void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (auto* i = image.Get()) i->GetGameObject()->SetActive(shown);
}
void Tint(const engine::Ref<engine::ui::Image>& image, const engine::Color& color) {
    if (auto* i = image.Get()) i->color = color;
}
}  // namespace

// ---- card

void AnimalAdapterItem::Setup(AnimalCardModel model, int) {
    Model = std::move(model);
    // The model has to be stored first, because the guide type and step are read from it.
    RegisterGuideTarget();
    Redraw();
}

void AnimalAdapterItem::Redraw() {
    if (!Model) return;
    const Core::Model::Animal::AnimalData* animal = Model->Animal.get();
    // A model without an animal is drawn as model id 0 with no stars.
    const int32_t modelId = animal ? animal->modelId : 0;
    const int32_t star = animal ? animal->star : 0;
    if (auto* rarity = displayRarity.Get()) rarity->SetRarity(AnimalQuery::GetRarity(modelId));
    if (auto* stars = displayStars.Get()) {
        stars->SetStarCount(star);
        const int32_t colour = Model->Dimmed ? 1 : 0;
        // Dimmed cards use colour 1, others colour 0. With a single colour in the list, a dimmed
        // card leaves the star colour as it was.
        if (size_t(colour) < stars->starColors.size()) stars->SetStarColor(colour);
    }
    if (auto* item = displayItem.Get()) item->SetItem(ItemKeys::MakeProtoItem(modelId, 1));
    SetShown(selectMask, Model->Dimmed);
    SetShown(selectBorder, Model->Selected);
    SetShown(selectIcon, Model->Selected);
    SetShown(deployedBG, Model->Deployed);
    SetShown(upMark, Model->CanUpgrade);
    SetShown(redDot, Model->RedDot);
    const engine::Color tint = Model->Dimmed ? darkColor : engine::Color{1, 1, 1, 1};
    // White is written as well when the card is not dimmed, which removes the dark tint from a
    // card used again.
    for (const auto* image : {&deployed, &upMark, &redDot}) Tint(*image, tint);
    if (auto* profession = professionInfo.Get()) profession->SetColor(tint);
}

void AnimalAdapterItem::OnClick() {
    if (Model && Model->OnClick) Model->OnClick(*Model);
}

GuideType AnimalAdapterItem::GetGuideType() const {
    // The model's guide type goes before the card's own. StepId tests the same condition, so type
    // and step come from the same source.
    return Model && Model->GuideType != GuideType::None ? Model->GuideType : GuideId;
}

int32_t AnimalAdapterItem::StepId() const {
    return Model && Model->GuideType != GuideType::None ? Model->GuideStep : GuideStep;
}

void AnimalAdapterItem::RegisterGuideTarget() {
    // A card set up again leaves the registry first, since its guide type or step may have changed
    // with the model.
    GuideClickRegistry::Unregister(this);
    registered_ = GetGuideType() != GuideType::None;
    if (registered_) GuideClickRegistry::Register(this);
}

void AnimalAdapterItem::OnDestroy() {
    // The registry was given a plain pointer to this card, so it must be withdrawn before the card
    // goes.
    if (registered_) GuideClickRegistry::Unregister(this);
    registered_ = false;
}

// ---- merge slot

void AnimalMergeItem::Bind(const AnimalCardModel& model) {
    // An animal with model id 0 counts as an empty slot, like a null model.
    SetShown(model && model->Animal && model->Animal->modelId != 0);
    if (auto* card = item.Get()) card->Setup(model, 0);
}

// This member hides the free functions of the same name, so the calls inside need the leading
// colons.
void AnimalMergeItem::SetShown(bool shown) {
    ::SetShown(ShowState, shown);
    ::SetShown(NullState, !shown);
}

// ---- stars

void AnimalStarDisplay::Show(int32_t count) {
    const int32_t maxStar = AnimalQuery::GetMaxStar();
    // Position and star are tested separately. With a highest star of 5, a count of 3 and 6
    // entries, slots 0 to 4 are visible, 0 to 2 have their star lit and slot 5 is hidden.
    for (size_t i = 0; i < startList.size(); ++i) {
        OneStarInfo* slot = startList[i].Get();
        if (!slot) continue;
        if (auto* star = slot->star.Get()) star->GetGameObject()->SetActive(int32_t(i) < count);
        slot->GetGameObject()->SetActive(int32_t(i) < maxStar);
    }
}

// ---- rarity badge

void AssetRarityView::Show(int32_t modelId) {
    const int32_t rarity = ItemAssets::Rarity(modelId);
    engine::GameObject* whole = wholeObj ? wholeObj.Get() : GetGameObject();
    // Rarity 0 hides the badge and ends here; a later call with another rarity shows it again.
    whole->SetActive(rarity != 0);
    if (rarity == 0) return;
    // The sprites are made from their names on the first visible badge and then kept.
    if (panelSprite.empty())
        for (const auto& name : panelSpriteNames) {
            panelSprite.push_back(std::make_shared<engine::ui::Sprite>());
            panelSprite.back()->name = name;
        }
    // Rarities count from 1 and the list from 0, so rarity 3 takes entry 2. A rarity outside the
    // list clears the sprite.
    if (auto* image = panelImg.Get()) image->sprite = rarity >= 1 && size_t(rarity) <= panelSprite.size() ? panelSprite[size_t(rarity - 1)] : nullptr;
    if (auto* text = rarityText.Get()) text->text = ItemAssets::RarityLabel(rarity);
}

// ---- a card for other views

engine::GameObject* CreateAnimalCard(engine::Transform* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 240};
    auto* card = go->AddComponent<AnimalAdapterItem>();
    // Only rarity, item and stars are connected; Redraw skips the parts left unset here.
    card->displayRarity = engine::Ref<ResCardRarity>(go->AddComponent<ResCardRarity>());
    card->displayItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go->GetTransform(), "Item"));
    auto* stars = engine::GameObject::Create("Stars", go->GetTransform());
    stars->AddComponent<engine::ui::RectTransform>();
    card->displayStars = engine::Ref<ResStars>(stars->AddComponent<ResStars>());
    return go;
}

void ShowAnimalCard(engine::GameObject* card, int32_t modelId, int32_t star) {
    auto* view = card ? card->GetComponent<AnimalAdapterItem>() : nullptr;
    if (!view) return;
    auto model = std::make_shared<AnimalListItemData>();
    // The animal is made up for display, with id 0 and just a model id and a star. The card shares
    // ownership of the record, so it outlives this call.
    model->Animal = std::make_shared<::Core::Model::Animal::AnimalData>();
    model->Animal->id = 0;
    model->Animal->modelId = modelId;
    model->Animal->star = star;
    view->Setup(std::move(model), 0);
}
