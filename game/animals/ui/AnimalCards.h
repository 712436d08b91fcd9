#pragma once
// Small views of one animal: the card of the animal grids (also a guide click target), the grid
// of cards, the merge slot of the upgrade panel, the row of star slots and the rarity badge.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/animals/AnimalListItemData.h"
#include "ui/lists/GridAdapterBase.h"

namespace engine::ui {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
class AnimalProfessionWidget;
class OneStarInfo;
class ResCardRarity;
class ResStars;
class RewardDisplayItem;

using AnimalCardModel = std::shared_ptr<AnimalListItemData>;

class AnimalAdapterItem : public engine::Behaviour, public GuideClickTarget, public IGridViewItem<AnimalCardModel> {
public:
    static constexpr int32_t kGuideSortingOrder = 100;

    engine::Ref<RewardDisplayItem> displayItem;
    engine::Ref<ResCardRarity> displayRarity;
    engine::Ref<ResStars> displayStars;
    engine::Ref<engine::ui::Image> upMark, deployedBG, deployed, redDot;
    engine::Color darkColor{0.5f, 0.5f, 0.5f, 1.0f};  // the tint of a dimmed card
    engine::Ref<AnimalProfessionWidget> professionInfo;
    engine::Ref<engine::GameObject> selectIcon, selectBorder, selectMask;
    engine::Ref<engine::ui::Button> guideButton;
    // The guide and step the card answers to (None: no guide target); a model's guide type, when
    // set, takes their place.
    GuideType GuideId{};
    int32_t GuideStep = 0;
    AnimalCardModel Model;

    // Keeps the model, registers as guide target again and redraws; the index is not used.
    void Setup(AnimalCardModel model, int itemIndex) override;
    // Draws the model: rarity, stars, icon, marks and the dimmed tint.
    void Redraw();
    // A tap: the model's click handler with its card.
    void OnClick();
    void OnDestroy() override;

    GuideType GetGuideType() const override;
    int32_t StepId() const override;
    int32_t SortingOrder() const override { return kGuideSortingOrder; }
    std::string SortingLayer() const override { return "UI"; }
    engine::Vector2 Offset() const override { return {0, 0}; }
    engine::Transform* TargetTransform() override { return GetTransform(); }
    engine::ui::Button* TargetButton() override { return guideButton.Get(); }

private:
    void RegisterGuideTarget();
    bool registered_ = false;
};

// The recycling grid of animal cards.
class AnimalAdapter : public GridAdapterBase<AnimalCardModel> {};

// A merge slot: the empty look while its model holds no animal, the card otherwise.
class AnimalMergeItem : public engine::Behaviour {
public:
    engine::Ref<AnimalAdapterItem> item;
    engine::Ref<engine::GameObject> NullState, ShowState;

    void Bind(const AnimalCardModel& model);
    void SetShown(bool shown);
    AnimalAdapterItem* Item() const { return item.Get(); }
};

// The star slots of an animal: the first `count` stars lit, the slots up to the maximum star shown.
class AnimalStarDisplay : public engine::Behaviour {
public:
    std::vector<engine::Ref<OneStarInfo>> startList;

    void Show(int32_t count);
};

// The rarity badge of a model: hidden for rarity 0, else its sprite by rarity and its label.
class AssetRarityView : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> rarityText;   // optional
    engine::Ref<engine::ui::Image> panelImg;    // optional
    std::vector<std::shared_ptr<engine::ui::Sprite>> panelSprite;  // from rarity 1
    std::vector<std::string> panelSpriteNames;                     // from rarity 1, when no sprites are set
    engine::Ref<engine::GameObject> wholeObj;  // own object when empty

    void Show(int32_t modelId);
};
