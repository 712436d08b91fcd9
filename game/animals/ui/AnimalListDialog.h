#pragma once
// The animal hub: the player's animals in a grid (a tap opens the animal's details), the draw
// button with its cost and draw count, and the doors to merging, the animals at work and the
// capture draw. Red dots tell where something can be done; coming back after a draw that
// reached a new stage of the reward pool presents the animals that joined it, once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/eventbus/EventBus.h"
#include "game/animals/AnimalViewData.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"
#include "ui/lists/GridAdapterBase.h"

namespace engine::ui {
class Text;
}
namespace Core::Model::DrawCard {
struct DrawCardInfo;
}
class PurchaseCostView;
class ResCardRarity;
class ResStars;
class RewardDisplayItem;
class UIShinyScale;
struct ItemChangeEvent;
struct DrawInfoChangedEvent;

// One animal of the grid: its name, whether it works in the homeland, whether it is new.
class AnimalListItem : public engine::Behaviour, public IGridViewItem<AnimalListItemVm> {
public:
    engine::Ref<engine::ui::Text> aniName;
    engine::Ref<RewardDisplayItem> rewardItem;
    engine::Ref<engine::GameObject> deploy;
    engine::Ref<ResStars> stars;
    engine::Ref<ResCardRarity> rarity;
    engine::Ref<engine::GameObject> redDotNew;
    bool showRedDot = true;
    AnimalListItemVm Model;
    std::function<void(const AnimalListItemVm&)> OnItemClick;

    void Setup(AnimalListItemVm data, int itemIndex) override;
    void OnClick();
};

class AnimalListPanel : public GridAdapterBase<AnimalListItemVm> {
public:
    engine::Ref<engine::ui::Text> topText;
    std::vector<AnimalListItemVm> items;

    // All the player's animals in the standard order; opens the detail of a tapped one.
    void Refresh();
    void InternalSetupView(GridViewsHolder<AnimalListItemVm>* holder, AnimalListItemVm model, int itemIndex) override;
    void Update() override;

private:
    bool pending_ = false;
};

class AnimalListDialog : public Dialog<AnimalListContext> {
public:
    static constexpr const char* kTemplate = "Dialog/AnimalListDialog";
    static constexpr const char* kCellTemplate = "Common/AnimalListItem";
    static constexpr const char* kResultEvent = "game.claw.random.animal.reward";
    static constexpr int32_t kEvolutionModel = 802;

    engine::Ref<AnimalListPanel> animalListPanel;
    engine::Ref<PurchaseCostView> costView;
    engine::Ref<UIShinyScale> uiShinyScale, rarityUIShinyScale;  // the draw and rarity-draw buttons' shine
    engine::Ref<engine::GameObject> drawRedDot, upgradeRedDot, managementRedDot, rarityDrawRedDot, rarityDrawBtn;
    engine::Ref<engine::Transform> DrawCardBtnTrans;
    engine::Ref<engine::ui::Text> canDrawTimes;
    engine::Ref<engine::GameObject> drawTimesRoot;
    // The draw and rarity-draw buttons' shine.
    bool drawShine = false, rarityShine = false;

    std::shared_ptr<::Core::Model::DrawCard::DrawCardInfo> drawOption;
    int32_t drawOptionIndex = 0;
    std::vector<public_::Item> seenPoolRewards;

    static void RegisterTemplates();

    void OnButtonDrawCardClick();
    void OnButtonChangeDrawCount();
    void OnButtonUpgradePanelOpen();
    void OnButtonOpenManagement();
    void OnButtonOpenGacha();

    void RefreshAll();
    void RefreshCost();
    void RefreshDrawCountSwitch();
    void RefreshRedDots();
    void ShowNewPoolAnimals();
    void TryStartEvolutionGuide();
    void OnItemChanged(const ItemChangeEvent& e);
    void OnDrawOptionsChanged(const DrawInfoChangedEvent& e);

    void OnRestore() override;
    void Close() override;
    void Awake() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void Select(int32_t index);
    EventBus* bus_ = nullptr;
    EventHandler<ItemChangeEvent> onItemChanged_;
    EventHandler<DrawInfoChangedEvent> onDrawChanged_;
};
