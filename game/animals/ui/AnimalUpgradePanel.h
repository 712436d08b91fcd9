#pragma once
// The merge panel: every animal below the highest star as cards, the merge slots (slot 0 holds
// the base), the result preview one star up, and two buttons: merge the chosen animals, or merge
// every possible pair at once (a deployed animal only ever gains a star). The server's
// "animal.upgrade.star" reloads the cards.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/animals/AnimalListItemData.h"
#include "game/animals/AnimalQuery.h"
#include "proto/general_proto_msg.pb.h"

namespace request {
class UpdateAnimal;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace Core::Model::Animal {
struct AnimalData;
}
class AnimalAdapter;
class AnimalMergeItem;

// The production line of the chosen base: its career's icon, per hour now and after the upgrade.
class MergeDetailInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> careerIcon;
    engine::Ref<engine::ui::Text> leftValue, rightValue;

    void Show(const ::Core::Model::Animal::AnimalData& animal);
};

class AnimalUpgradePanel : public engine::Behaviour {
public:
    using Item = std::shared_ptr<AnimalListItemData>;

    // The scene's views (each optional): merge slots (slot 0 the base; their number bounds the
    // selection), the result preview, the production line, the buttons, the grid, the slot area
    // fading in with the first choice and the mask that holds touches while a card flies.
    std::vector<engine::Ref<AnimalMergeItem>> mergeItems;
    engine::Ref<AnimalMergeItem> mergeItemResult;
    engine::Ref<MergeDetailInfo> mergeDetailInfo;
    engine::Ref<engine::GameObject> quickMergeBtn, normalMergeBtn;
    engine::Ref<AnimalAdapter> upgradeAdapter;
    float animTime = 0.3f;
    engine::Ref<engine::ui::CanvasGroup> animRootCanvas, maskCanvas;

    int32_t mergeSlotCount = 2;  // without merge slot views
    int32_t selectedModelId = -1;
    int32_t selectedStar = 0;
    std::vector<std::pair<int32_t, int32_t>> selectedSlots;  // animal id -> slot, in order of selection
    std::vector<Item> candidates;
    std::vector<int32_t> slotIds;        // the animal in each merge slot, 0 when empty
    std::vector<Item> slotModels;        // the merge slots' card models
    Item resultSlotModel;
    int32_t resultModel = 0, resultStar = 0;
    bool quickMergeShown = false, normalMergeShown = false;

    // Replaces the result dialogs (`RewardListDialog` for several records, `UpgradeSingleDialog`
    // for one, each waiting for the server's upgraded animals), given their names; unset: they open.
    static inline std::function<void(const std::string& dialog)> ShowResult;

    void Init();
    void LoadCandidates();
    void ShowCandidates();
    bool CanQuickMerge() const;
    // The records of a quick merge over the cards, in grid order.
    std::vector<request::UpdateAnimal> QuickMergeRecords() const;
    void OnQuickMergeClick();
    void OnNormalMergeClick();
    void OnCandidateClick(AnimalListItemData& card);
    void OnMergeSlotClick(int32_t slot);
    void OnUpgradeStarMsg(const ws_proto::GeneralMsgData& message);
    int32_t SlotCount() const;
    // Cards flying to their slots.
    int32_t Flights() const { return flights_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Select(AnimalListItemData& card);
    void OnUnSelect(AnimalListItemData& card);
    void RefreshSelection();
    void FixBaseAnimal();
    void FillMergeSlots();
    void RefreshCandidateStates();
    void SortCandidates();
    void ClearSelection();
    void RefreshMergeButtons();
    void ResetMergeSlots();
    void BindSlot(size_t slot);
    void BindResult();
    void ShowGrid();
    void RedrawGrid();
    void HideSlotArea();
    void FlyToSlot(const AnimalListItemData& card, int32_t slot);
    void ShowMergeDetail();
    void SendUpgrade(const std::vector<request::UpdateAnimal>& records);
    int32_t SlotOf(int32_t animalId) const;
    Item CardOf(int32_t animalId) const;
    uint64_t subscription_ = 0;
    int32_t flights_ = 0;
    bool quickMergePossible_ = false;
    AnimalQuery::ItemSet partners_;  // cards with a partner, as loaded
};
