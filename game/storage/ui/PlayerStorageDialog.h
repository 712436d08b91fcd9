#pragma once
// The carried storage: the carried materials in two tabs (raw, processed) with the used amount
// against the capacity, and the discard dialog of one material, which takes it out locally at
// once and tells the server ("item.destroy").
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class RewardDisplayItem;
class WrappedSlider;

enum class StorageTab : int32_t { Normal = 0, Advance = 1 };

class PlayerStorageItem;

struct PlayerStorageItemVm {
    std::shared_ptr<public_::Item> Item;  // the material; the discard dialog writes its remaining count
    std::function<void(PlayerStorageItem*)> OnClick;
};

class PlayerStorageItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> rewardItem;
    engine::Ref<engine::GameObject> itemRoot;
    engine::Ref<engine::ui::Text> countText;  // the reward display's count
    int32_t Index = 0;
    PlayerStorageItemVm Model;

    void Setup(PlayerStorageItemVm model, int32_t index);
    void Redraw();
    void OnItemClick();
    static PlayerStorageItem* Create(engine::Transform* parent);
};

class PlayerStorageItemPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> nullState;
    engine::Ref<engine::ui::Text> countText;
    engine::Color sufficientColor{1, 1, 1, 1};
    engine::Color insufficientColor{1, 0, 0, 1};
    // The item tag each tab lists.
    std::map<StorageTab, std::string> tabTags{{StorageTab::Normal, "raw_material"}, {StorageTab::Advance, "processed_material"}};
    StorageTab currentTab = StorageTab::Normal;

    void ShowTab(StorageTab tab);
    void RefreshCount();
    // The shown cells, in list order.
    std::vector<PlayerStorageItem*> Cells() const;

private:
    void OpenDiscard(PlayerStorageItem* cell);
    std::vector<engine::Ref<PlayerStorageItem>> cells_;
    size_t shown_ = 0;
};

class PlayerStorageDialog : public Dialog<> {
public:
    static constexpr const char* kTemplate = "Dialog/PlayerStorageDialog";
    engine::Ref<PlayerStorageItemPanel> playerStorageItemPanel;

    // The panel with its two tab buttons and the close button; RegisterTemplate registers the
    // dialog and the discard dialog unless they are.
    static PlayerStorageDialog* Build(engine::GameObject* root);
    static void RegisterTemplate();
    void SelectTab(StorageTab tab);

protected:
    void Show() override;
};

class StorageDropContext : public DialogContext {
public:
    std::shared_ptr<public_::Item> Item;
};

// A horizontal slider the pointer sets: a press or a drag across its rectangle picks the fraction
// under the pointer (0 at the left edge, 1 at the right), drawn by its bar. onValueChanged hears the
// pointer's changes only.
class ItemAmountSlider : public engine::Behaviour,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IInitializePotentialDragHandler,
                         public engine::ui::IDragHandler {
public:
    engine::Ref<WrappedSlider> bar;
    std::function<void(float)> onValueChanged;

    // The track (it takes the pointer) with the bar's fill under `parent`.
    static ItemAmountSlider* Build(engine::Transform* parent, const char* name);
    float value() const { return value_; }
    void SetValueWithoutNotify(float value);

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(engine::ui::PointerEventData& e) override;

private:
    void SetFromPointer(const engine::ui::PointerEventData& e);
    float value_ = 0.0f;
};

class StorageItemDropDialog : public Dialog<StorageDropContext> {
public:
    engine::Ref<RewardDisplayItem> item;
    engine::Ref<engine::ui::Text> itemCountDesc;
    engine::Ref<ItemAmountSlider> itemSlider;  // 0..1
    int64_t selected = 0;
    int64_t owned = 0;

    static constexpr const char* kTemplate = "Dialog/StorageItemDropDialog";
    // The material, the amount with its slider and its minus and plus buttons, the drop and the
    // close buttons.
    static StorageItemDropDialog* Build(engine::GameObject* root);
    void OnButtonChangeCount(int64_t delta);
    void OnSliderChanged(float value);
    void OnButtonDropItem();

    // The base close, listening to the slider no more.
    void Close() override;

protected:
    void Show() override;

private:
    void WriteAmount();
    bool dropped_ = false;
};
