#pragma once
// The crafting dialog of a workshop: its recipes, the selected recipe's details and its queue,
// joined by CraftingPanel, which owns the client's crafting rules (when a recipe may be queued,
// what a full queue does, what a tap on a slot does). Every change is an element operation that
// the dispatcher applies locally at once and sends; the dialog only redraws. Two paging buttons
// walk the land's workshops.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/crafting/CraftingScreens.h"
#include "game/homeland/ModelAliases.h"
#include "game/crafting/ui/CraftablePanel.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class CraftingQueuePanel;
struct LocalOperateResultEvent;

struct CraftingDialogContext : DialogContext {
    int32_t ElementId = 0;
    std::vector<int32_t> ElementIds;  // the elements paged through; empty: the land's workshops
};

struct CraftingPanelData {
    std::shared_ptr<homeland_model::ElementInfoProfile> Profile;
    std::shared_ptr<homeland_model::ElementCraftingData> CraftingData;
};

class CraftingPanel : public engine::Behaviour {
public:
    static constexpr int32_t kCraftingDragStep = 26;
    CraftablePanel* craftablePanel = nullptr;
    RecipeInfoPanel* recipeInfoPanel = nullptr;
    CraftingQueuePanel* craftingQueuePanel = nullptr;

    static CraftingPanel* Build(engine::Transform* parent, int tiles);
    void Awake() override;
    void OnDestroy() override;

    void Init(CraftingPanelData model);
    void Refresh();
    int32_t ElementId() const;
    // A recipe dropped on the queue.
    void TryCraft(const CraftingItemInfo& item);
    // The slot's claim: false when it is not finished, its recipe unknown or the warehouse full.
    bool TryClaim(int32_t slotIndex);
    void Cancel(int32_t slotIndex);
    void SpeedUp(int32_t slotIndex, std::function<void()> followUp = nullptr);

private:
    void TryCraft(const CraftingItemInfo& item, bool retried);
    void OnResult(const LocalOperateResultEvent& e);
    CraftingPanelData model_;
    bool subscribed_ = false;
};

class CraftingDialog : public Dialog<CraftingDialogContext> {
public:
    static constexpr int kTiles = 12;
    CraftingPanel* craftingPanel = nullptr;
    engine::GameObject* upgradeBtn = nullptr;
    engine::GameObject* middleBtnRoot = nullptr;
    engine::ui::Text* title = nullptr;

    // "Dialog/CraftingDialog", where none is registered.
    static void RegisterTemplate();
    void OnClickLeft() { Page(-1); }
    void OnClickRight() { Page(+1); }
    const std::vector<int32_t>& PageList() const { return pages_; }
    int32_t PageIndex() const { return index_; }
    // The crafting workshops of the current land, in stored order.
    static std::vector<int32_t> LandWorkshops();

protected:
    void Show() override;

private:
    void Page(int step);
    std::vector<int32_t> pages_;
    int32_t index_ = -1;
};
