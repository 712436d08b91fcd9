#pragma once
// The badge over a field (and a pen animal's bubble) while its crafting slot runs: the producing
// panel shows the recipe's output and, while crafting, the remaining time and the skip price.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/homeland/ModelAliases.h"

namespace engine::ui {
class Text;
}
class RewardDisplayItem;
class PurchaseCostView;

struct ProducingModel {
    std::shared_ptr<homeland_model::ElementCraftingSlotData> slot;  // its endTs gives the time left
    const homeland_model::RecipeInfo* recipe = nullptr;              // its outputItem is shown
};

struct FarmGroupTopInfoModel {
    std::shared_ptr<homeland_model::ElementCraftingSlotData> slot;
    const homeland_model::RecipeInfo* recipe = nullptr;
    std::function<void()> onClick;  // the field offers to speed up its slot 0
};

class ProducingInfo : public engine::Behaviour {
public:
    RewardDisplayItem* item = nullptr;            // optional item display of the output
    PurchaseCostView* filledCostTips = nullptr;   // optional skip price
    engine::ui::Text* filledCountDown = nullptr;  // optional
    engine::GameObject* filledProducingView = nullptr;
    int32_t producingItem = 0;  // item key of the recipe's output, 0: none
    bool filledProducing = false;
    int64_t remainingSeconds = 0;
    int64_t shownPrice = -1;  // the skip price shown, -1: none

    // `state`: the slot's state (0 without a slot).
    void Show(ProducingModel model, int32_t state);
    void Tick(int32_t secondsLeft);
    const ProducingModel& Model() const { return model_; }
    const std::string& CountdownKey() const { return key_; }
    void OnDestroy() override { StopListening(); }

private:
    void StopListening();
    void RefreshPrice();
    ProducingModel model_;
    std::string key_;
};

class FarmGroupTopInfo : public engine::Behaviour {
public:
    ProducingInfo* producingInfo = nullptr;
    std::function<void()> onClick;

    void Show(FarmGroupTopInfoModel model);
    void OnClickBubble() {
        if (onClick) onClick();
    }
    const FarmGroupTopInfoModel& Model() const { return model_; }

private:
    FarmGroupTopInfoModel model_;
};
