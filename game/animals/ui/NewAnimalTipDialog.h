#pragma once
// The animals that just joined the draw pool: after the mask fades in, the cards pop in one after
// another, each in its rarity's frame over its rarity's glow, then the title and tips; confirming
// flies each card into the draw button, which bounces and sparkles at each arrival, and closes.
// An empty list closes right after the fade.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/animals/AnimalViewData.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class ScrollRect;
}
class RewardDisplayItem;
class ResCardRarity;

class NewAnimalTipItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> rewardItem;
    engine::Ref<ResCardRarity> rarity;
    engine::Ref<engine::Transform> bgEffectsRoot;  // own object when empty
    std::vector<std::string> bgEffects;            // effect templates by rarity

    // The item, its rarity's frame and an instance of its rarity's effect (none past the list).
    void Show(const public_::Item& item);
};

class NewAnimalTipDialog : public Dialog<NewAnimalTipContext> {
public:
    static constexpr const char* kTemplate = "Dialog/NewAnimalTipDialog";
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr const char* kArrivalEffect = "UI_Icon_Start";
    static constexpr const char* kItemTemplate = "Common/NewAnimalTipItem";

    engine::Ref<engine::ui::Image> bgMask;
    engine::Ref<engine::Transform> rewardParent;
    engine::Ref<engine::ui::ScrollRect> scrollRect;  // shows the cards from the top once they are made
    engine::Ref<engine::Transform> bgTitle;
    engine::Ref<engine::Transform> tips;
    engine::Ref<engine::GameObject> confirmBtn;
    std::string animalTipItem = kItemTemplate;  // card template (a built card when not registered)
    std::vector<engine::Ref<NewAnimalTipItem>> TipItems;
    float fadeTime = 0.3f;
    float maskAlpha = 0.8f;  // the mask's colour once faded in

    static void RegisterTemplate();
    void OnConfirmClick();
    // Copies of the cards still flying into the target.
    int Flying() const { return flying_; }

protected:
    void Show() override;

private:
    void PopCards();
    int flying_ = 0;
};
