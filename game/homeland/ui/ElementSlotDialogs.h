#pragma once
// The animal slots of an element. ElementSlotPreviewDialog (its panel ElementSlotPreviewPanel)
// shows the element's output per hour, one tile per unlocked slot and, while slots stay locked,
// the next one with its price; a tap opens the slot's operate dialog or offers to buy the slot,
// the quick button fills the slots with the best free animals. ElementSlotOperateDialog picks the
// occupant of one slot among the player's animals (an animal from another element swaps with the
// slot's occupant) and waits for the server's answer. Neither operation has a local rule: the
// records change when the server answers; only an answer naming the element closes or reloads,
// a refusal ends the loading look and redraws from the records.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/ViewPool.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Core::Model::Animal {
struct AnimalData;
}
namespace Core::Model::WorldV2::ElementConfig {
struct ElementSlotUnlockCfg;
}
namespace ws_proto {
class GeneralMsgData;
}
class AnimalAdapter;
class AnimalAdapterItem;
class EventBus;
class RewardDisplayItem;
struct ItemChangeEvent;

struct AnimalItemVM {
    std::shared_ptr<::Core::Model::Animal::AnimalData> Animal;
    bool Selected = false, Darkened = false, Deployed = false, Better = false, RedDot = false;
    std::function<void()> OnTap;
};

namespace SlotRules {
// The rate of an animal for a career (0 for none).
int64_t Rate(int32_t career, int32_t animalId);
// Whether a message is an "element.operate.batch.v2" answer with a response of `behaviour` that
// names `elementId` (named), or a refusal of such a request (refused); false when it does not decode.
bool ParseAnswer(const ws_proto::GeneralMsgData& m, public_::ElementOperate behaviour, int32_t elementId, bool& named, bool& refused);
}  // namespace SlotRules

struct ElementSlotOperateContext : DialogContext {
    int32_t ElementId = 0;
    int32_t SlotIndex = 0;
    int32_t OccupantId = 0;
    int32_t Career = 0;
};

class ElementSlotOperateDialog : public Dialog<ElementSlotOperateContext> {
public:
    engine::GameObject* occupiedEmpty = nullptr;
    engine::GameObject* occupiedFull = nullptr;
    AnimalAdapterItem* occupiedAnimal = nullptr;
    engine::ui::Text* occupiedInfoText = nullptr;
    engine::ui::Image* occupiedInfoIcon = nullptr;
    engine::GameObject* incomingEmpty = nullptr;
    engine::GameObject* incomingFull = nullptr;
    AnimalAdapterItem* incomingAnimal = nullptr;
    engine::ui::Image* incomingInfoIcon = nullptr;
    engine::ui::Text* incomingInfoText = nullptr;
    engine::Color incomingInfoTextColors[3] = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.3f, 1}, {1, 1, 1, 1}};
    AnimalAdapter* animalAdapter = nullptr;  // the candidates' grid
    engine::GameObject* listNull = nullptr;
    engine::ui::Button* confirmBtn = nullptr;  // off while the answer is awaited
    engine::GameObject* confirmText = nullptr;
    engine::GameObject* btnLoading = nullptr;
    engine::GameObject* frameMask = nullptr;

    static void RegisterTemplate();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnRemoveClick();
    void OnConfirmClick();
    void OnBatchPush(const ws_proto::GeneralMsgData& m);
    const std::vector<AnimalItemVM>& Candidates() const { return candidates_; }
    void Pick(int32_t animalId);
    int32_t Picked() const { return picked_; }
    bool Loading() const { return loading_; }

protected:
    void Show() override;

private:
    bool Placed(int32_t animalId) const;
    void Sort();
    void Redraw();
    void FillGrid();
    void Apply();
    void SetLoading(bool on);
    AnimalItemVM Entry(const std::shared_ptr<::Core::Model::Animal::AnimalData>& a);
    std::vector<AnimalItemVM> candidates_;
    int32_t picked_ = 0;
    bool removed_ = false, loading_ = false;
    bool gridPending_ = false;  // the grid starts with the next frame
    int64_t currentRate_ = 0;
    uint64_t subscription_ = 0;
};

struct ElementSlotPreviewItemData {
    int32_t OccupantId = 0;
    int32_t Index = 0;
    bool IsUnlocked = false;
    bool BetterAnimalAvailable = false;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSlotUnlockCfg> UnlockCfg;  // none past the configured slots
    std::function<void()> OnClick;
};

class ElementSlotPreviewItem : public engine::Behaviour {
public:
    engine::GameObject* lockView = nullptr;
    engine::GameObject* unlockView = nullptr;
    RewardDisplayItem* costItem = nullptr;
    engine::GameObject* emptyView = nullptr;
    AnimalAdapterItem* animalItem = nullptr;
    engine::GameObject* redDot = nullptr;

    static ElementSlotPreviewItem* Build(engine::Transform* parent);
    void Init(ElementSlotPreviewItemData model);
    void OnItemClick();
    const ElementSlotPreviewItemData& Model() const { return model_; }

private:
    ElementSlotPreviewItemData model_;
};

class ElementSlotPreviewPanel : public engine::Behaviour {
public:
    engine::ui::Text* topInfoText = nullptr;
    engine::ui::Image* topInfoIcon = nullptr;
    engine::Transform* itemContent = nullptr;
    engine::ui::Button* quickBtn = nullptr;
    engine::GameObject* quickText = nullptr;
    engine::GameObject* quickRedDot = nullptr;
    engine::GameObject* frameMask = nullptr;
    engine::GameObject* btnLoading = nullptr;

    static ElementSlotPreviewPanel* Build(engine::Transform* parent);
    void Awake() override;
    void OnDestroy() override;
    void Init(int32_t elementId);
    void Reload();
    void OnQuickClick();
    void OnBatchPush(const ws_proto::GeneralMsgData& m);
    size_t TileCount() const { return tiles_.Active(); }
    ElementSlotPreviewItem* Tile(size_t i) const { return tiles_[i]; }
    bool Loading() const { return loading_; }
    // A locked tile's purchase after its confirmation.
    void UnlockSlot(const ElementSlotPreviewItemData& tile);
    // A slot purchase's new balances ("warehouse.unlock.slot"): their fly targets play.
    void OnItemChanged(const ItemChangeEvent& e);

private:
    void Redraw();
    void Tap(const ElementSlotPreviewItemData& tile);
    void SetLoading(bool on);
    int32_t elementId_ = 0;
    std::shared_ptr<homeland_model::ElementSlotData> slots_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    ViewPool<ElementSlotPreviewItem> tiles_;
    bool loading_ = false;
    EventBus* bus_ = nullptr;  // where OnItemChanged is subscribed
};

struct ElementSlotPreviewContext : DialogContext {
    int32_t ElementId = 0;
};

class ElementSlotPreviewDialog : public Dialog<ElementSlotPreviewContext> {
public:
    ElementSlotPreviewPanel* infoPanel = nullptr;
    static void RegisterTemplate();
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void Unsubscribe();
    uint64_t subscription_ = 0;
};
