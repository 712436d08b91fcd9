#pragma once
// The recipe list of an element (a workshop's recipes or a field's crops) as a fixed row of
// tiles: each shows the output, how many the player holds, the selection and, when a condition is
// unmet, the building level it waits for. A tile is selected by a tap or by starting to drag it;
// dropping it on the owner's target hands the recipe over. RecipeInfoPanel shows the selected
// recipe's name, time and costs.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/ViewPool.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Core::Model::WorldV2::ElementConfig {
struct CraftingItemInfo;
}
class RewardDisplayItem;

using CraftingItemInfo = ::Core::Model::WorldV2::ElementConfig::CraftingItemInfo;

struct CraftablePanelData {
    std::shared_ptr<homeland_model::ElementInfoProfile> Profile;
    std::function<void(const homeland_model::RecipeInfo&)> OnRecipeSelected;
    std::function<void(const CraftingItemInfo&)> OnCraft;
    std::function<void(bool dragging)> OnDragging;  // may be empty
    int32_t DragGuideId = 0;
};

struct CraftableItemData {
    std::shared_ptr<CraftingItemInfo> CraftingItem;
    const homeland_model::RecipeInfo* Recipe = nullptr;  // none when the table has no such id
    std::function<void()> OnClick;
    std::function<void()> OnPressed;
    std::function<void(bool dropped)> OnReleased;
    std::function<bool(int32_t recipeId)> IsSelected;
};

class CraftableItem : public engine::Behaviour {
public:
    RewardDisplayItem* displayItem = nullptr;
    engine::ui::Text* haveValue = nullptr;
    engine::GameObject* selectedMark = nullptr;
    std::vector<engine::ui::Image*> itemImages;
    engine::GameObject* conditionView = nullptr;
    engine::GameObject* cndMainVew = nullptr;
    engine::ui::Text* cndMainValue = nullptr;
    engine::GameObject* cndOtherView = nullptr;
    engine::ui::Text* cndOtherValue = nullptr;

    static CraftableItem* Build(engine::Transform* parent);
    void Init(CraftableItemData model);
    void Refresh();
    void OnItemClick();
    bool HasModel() const { return static_cast<bool>(model_.CraftingItem); }
    const CraftableItemData& Model() const { return model_; }

    // Drag source: the object to drag, whether it may be dragged, began, ended.
    engine::GameObject* DragObject() const;
    bool CanDrag() const;
    void DragBegan();
    void DragEnded(bool dropped);

private:
    CraftableItemData model_;
};

class CraftablePanel : public engine::Behaviour {
public:
    std::vector<CraftableItem*> craftableItems;
    engine::Transform* guideTarget = nullptr;
    // The drag tutorial this panel opened, while it stands.
    engine::Ref<DialogBase> dragGuide;

    // A panel of `tiles` tiles.
    static CraftablePanel* Build(engine::Transform* parent, int tiles);
    void Init(CraftablePanelData model);
    void OnItemClick(CraftableItem* tile);
    int32_t SelectedId() const { return selectedId_; }
    CraftableItem* TileOf(int32_t recipeId) const;

private:
    void Select(CraftableItem* tile);
    CraftablePanelData model_;
    int32_t selectedId_ = -1;
};

class RecipeCostItem : public engine::Behaviour {
public:
    RewardDisplayItem* displayItem = nullptr;
    engine::GameObject* line = nullptr;

    static RecipeCostItem* Build(engine::Transform* parent);
    void Init(const public_::Item& item, bool isLast);
    void OnItemClick();

private:
    public_::Item item_;
};

class RecipeInfoPanel : public engine::Behaviour {
public:
    engine::ui::Text* itemName = nullptr;
    engine::ui::Text* craftTime = nullptr;
    engine::Transform* costItemRoot = nullptr;

    static RecipeInfoPanel* Build(engine::Transform* parent);
    void Show(const homeland_model::RecipeInfo& recipe);
    void Refresh();
    const homeland_model::RecipeInfo* Recipe() const { return recipe_ ? &*recipe_ : nullptr; }
    size_t CostCount() const { return costs_.Active(); }
    RecipeCostItem* Cost(size_t i) const { return costs_[i]; }

private:
    std::shared_ptr<homeland_model::RecipeInfo> recipe_;
    ViewPool<RecipeCostItem> costs_;
};

// The localised name of an item key ("item_name_<key>").
std::string ItemName(int32_t itemKey);
