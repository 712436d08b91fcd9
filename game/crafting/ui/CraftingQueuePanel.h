#pragma once
// A workshop's crafting queue in the crafting dialog (one row per slot it owns: crafting rows
// first, then waiting, finished and empty ones, each by slot index; a crafting row counts down
// and shows its skip price) and the strip over the workshop in the world (finished, then crafting
// slots). Countdowns are keyed by element and slot, so every crafting row of a workshop ticks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/ViewPool.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
class RewardDisplayItem;
class PurchaseCostView;

using SlotAction = std::function<void(int32_t slotIndex)>;

struct CraftingQueuePanelData {
    int32_t ElementId = 0;
    std::shared_ptr<homeland_model::ElementCraftingData> CraftingData;
    SlotAction OnWaitingSlot, OnSpeedUpSlot, OnFinishedSlot;
};

struct CraftingQueueItemData {
    int32_t ElementId = 0;
    int32_t SlotIndex = 0;
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot;  // none: an empty slot
    std::function<void()> OnClick;
};

class CraftingQueueItem : public engine::Behaviour {
public:
    RewardDisplayItem* item = nullptr;
    engine::GameObject* emptyView = nullptr;
    engine::ui::Image* emptyFrame = nullptr;
    std::shared_ptr<engine::ui::Sprite> emptyFrameSprites[2];
    engine::GameObject* filledView = nullptr;
    engine::GameObject* filledWait = nullptr;
    engine::GameObject* filledProducing = nullptr;
    PurchaseCostView* filledCostTips = nullptr;
    engine::ui::Text* filledCountDown = nullptr;
    engine::ui::Image* countDownMask = nullptr;
    float countDownFill = 0;  // the mask's fill amount
    engine::GameObject* filledFinish = nullptr;

    static CraftingQueueItem* Build(engine::Transform* parent);
    void Init(CraftingQueueItemData model);
    void OnItemClick();
    bool IsEmpty() const { return !model_.Slot; }
    const CraftingQueueItemData& Model() const { return model_; }
    std::string CountdownKey() const;
    void Highlight(bool on);
    void OnTick(int32_t secondsLeft);
    void OnDestroy() override;

private:
    void StopListening();
    void ShowState(int32_t state);
    const homeland_model::RecipeInfo* recipe_ = nullptr;
    CraftingQueueItemData model_;
    std::string listeningKey_;
    int64_t shownKey_ = -1;  // CountdownFormat::ShortKey of the count-down's text, -1: other
    int64_t shownPrice_ = -1;  // the skip price the cost view shows, -1: not shown yet
};

class CraftingQueuePanel : public engine::Behaviour {
public:
    engine::Transform* queueItemRoot = nullptr;

    static CraftingQueuePanel* Build(engine::Transform* parent);
    void Init(CraftingQueuePanelData model);
    void HighlightEmptySlot(bool on);
    // Rows on screen, in screen order.
    size_t RowCount() const { return rows_.Active(); }
    CraftingQueueItem* Row(size_t i) const { return rows_[i]; }
    void Redraw();
    void OnDestroy() override { Unwatch(); }

private:
    void Watch();
    void Unwatch();
    void OnSlotCount(int32_t) { Redraw(); }
    void Tap(const CraftingQueueItemData& row);
    CraftingQueuePanelData model_;
    ViewPool<CraftingQueueItem> rows_;
};

struct CraftingTopInfoItemData {
    int32_t ElementId = 0;
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot;
};

class CraftingTopInfoItem : public engine::Behaviour {
public:
    RewardDisplayItem* item = nullptr;
    engine::ui::Text* countDown = nullptr;

    static CraftingTopInfoItem* Build(engine::Transform* parent);
    // Counts down under a key of the element and this item, so every strip row ticks.
    void Init(CraftingTopInfoItemData model);
    const CraftingTopInfoItemData& Model() const { return model_; }
    void OnTick(int32_t secondsLeft);
    void OnDestroy() override;

private:
    void StopListening();
    CraftingTopInfoItemData model_;
    std::string listeningKey_;
    int64_t shownKey_ = -1;  // CountdownFormat::ShortKey of the count-down's text, -1: other
};

class CraftingTopInfo : public engine::Behaviour {
public:
    engine::Transform* itemRoot = nullptr;

    static CraftingTopInfo* Build(engine::Transform* parent);
    void Show(int32_t elementId, const homeland_model::ElementCraftingData& data);
    size_t ItemCount() const { return items_.Active(); }
    CraftingTopInfoItem* Item(size_t i) const { return items_[i]; }

private:
    ViewPool<CraftingTopInfoItem> items_;
};
