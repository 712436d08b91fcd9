/*
 * Builds the recipe tiles and the detail view in code, then fills them from an element's profile.
 * Init on the panel gives each visible tile a view model whose callbacks lead back to the panel,
 * so a tap or a drag on a tile ends in Select or in the owner's OnCraft. The selected id lives in
 * the panel alone; tiles ask for it through IsSelected whenever they refresh. The owner forwards
 * the chosen recipe to RecipeInfoPanel, which keeps its own copy. Build creates the nodes and has
 * to run before the matching Init or Show.
 */
#include "game/crafting/ui/CraftablePanel.h"

#include <charconv>

#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideScreens.h"
#include "game/guide/GuideTo.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/app/ConditionService.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Returns a pointer into the item's own condition list, so it is valid only while the item keeps
// that list. Null entries are skipped, and an empty list counts as met.
const ConditionService::Condition* FirstUnmet(const CraftingItemInfo& item) {
    for (const auto& c : item.condList)
        if (c && !ConditionService::IsMet(*c)) return c.get();
    return nullptr;
}
bool AllMet(const CraftingItemInfo& item) { return ConditionService::AreAllMet(item.condList); }
}  // namespace

// Key 1001 looks up the text "item_name_1001".
std::string ItemName(int32_t key) { return engine::Localization::Get("item_name_" + std::to_string(key)); }

// --- tile

CraftableItem* CraftableItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "CraftableItem");
    auto* tile = go->AddComponent<CraftableItem>();
    ui::MakeButton(*go, tile, &CraftableItem::OnItemClick);
    engine::Transform* t = go->GetTransform();
    tile->displayItem = RewardDisplayItem::Build(t);
    // The icon joins itemImages so that Refresh can grey it while a condition is unmet.
    tile->itemImages.push_back(tile->displayItem->icon);
    tile->haveValue = Node(t, "Have")->AddComponent<engine::ui::Text>();
    tile->selectedMark = Node(t, "Selected", false);
    tile->conditionView = Node(t, "Condition", false);
    tile->cndMainVew = Node(tile->conditionView->GetTransform(), "MainHome", false);
    tile->cndMainValue = Node(tile->cndMainVew->GetTransform(), "Level")->AddComponent<engine::ui::Text>();
    tile->cndOtherView = Node(tile->conditionView->GetTransform(), "Other", false);
    tile->cndOtherValue = tile->cndOtherView->AddComponent<engine::ui::Text>();
    return tile;
}

void CraftableItem::Init(CraftableItemData model) {
    model_ = std::move(model);
    Refresh();
}

// Redraws the tile from its model, the item storage and the conditions, without changing the
// selection. It does nothing before the first Init, and a tile without a recipe shows a held count
// of 0, which hides the label.
void CraftableItem::Refresh() {
    if (!model_.CraftingItem) return;
    int64_t held = 0;
    if (model_.Recipe) {
        if (displayItem) displayItem->Show(model_.Recipe->outputItem);
        held = ItemStorageAccess::GetCount(protocol::ItemKeyOf(model_.Recipe->outputItem));
    }
    if (haveValue) {
        haveValue->GetGameObject()->SetActive(held != 0);
        // The longest int64_t takes 20 characters with its sign, so 24 are enough. to_chars writes
        // no terminating zero, hence the assignment by range.
        char buf[24];
        haveValue->text.assign(buf, std::to_chars(buf, buf + sizeof buf, held).ptr);
    }
    SetActive(selectedMark, model_.IsSelected && model_.IsSelected(model_.CraftingItem->recipeId));
    // Only the first unmet condition is shown; the next one appears after that one is met and the
    // tile is refreshed.
    const auto* unmet = FirstUnmet(*model_.CraftingItem);
    const engine::Color tint = unmet ? engine::Color{0.5f, 0.5f, 0.5f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    for (auto* image : itemImages)
        if (image) image->color = tint;
    std::shared_ptr<ElementInfoProfile> target;
    // The condition view explains only an unmet "ele_lv" condition whose building profile is
    // known. Any other unmet condition greys the tile and shows no hint. For a building tagged
    // "main_home" the required value is printed, so a Value of 5 gives "5"; other buildings get
    // the general upgrade label instead.
    if (unmet && unmet->Key && *unmet->Key == "ele_lv" && ElementDataExtensions::TryGetProfile(unmet->CheckId, target) && target &&
        target->attr) {
        const bool mainHome = target->attr->tags.Contains("main_home");
        SetActive(cndMainVew, mainHome);
        SetActive(cndOtherView, !mainHome);
        if (mainHome && cndMainValue) {
            char buf[24];
            cndMainValue->text.assign(buf, std::to_chars(buf, buf + sizeof buf, unmet->Value).ptr);
        }
        if (!mainHome && cndOtherValue) cndOtherValue->text = engine::Localization::Get("label_upgrade_building");
        SetActive(conditionView, true);
    } else {
        SetActive(conditionView, false);
    }
}

void CraftableItem::OnItemClick() {
    if (model_.OnClick) model_.OnClick();
}

engine::GameObject* CraftableItem::DragObject() const { return displayItem ? displayItem->GetGameObject() : nullptr; }

// Gates selection as well as dragging, because CraftablePanel::Select asks it too: a tile with an
// unmet condition cannot be selected by a tap either.
bool CraftableItem::CanDrag() const { return model_.CraftingItem && AllMet(*model_.CraftingItem); }

void CraftableItem::DragBegan() {
    if (model_.OnPressed) model_.OnPressed();
}

void CraftableItem::DragEnded(bool dropped) {
    if (model_.OnReleased) model_.OnReleased(dropped);
}

// --- list

CraftablePanel* CraftablePanel::Build(engine::Transform* parent, int tiles) {
    engine::GameObject* go = Node(parent, "CraftablePanel");
    auto* panel = go->AddComponent<CraftablePanel>();
    for (int i = 0; i < tiles; ++i) panel->craftableItems.push_back(CraftableItem::Build(go->GetTransform()));
    panel->guideTarget = Node(go->GetTransform(), "GuideTarget")->GetTransform();
    return panel;
}

// Binds the tiles to a new profile and forgets the selection. The id is reset before the tiles are
// initialised because each tile's Refresh already asks IsSelected. Tiles are matched to entries by
// index: with 6 tiles and 4 entries, tiles 0 to 3 are shown and 4 and 5 hidden, while entries
// beyond the last tile are not shown.
void CraftablePanel::Init(CraftablePanelData model) {
    model_ = std::move(model);
    selectedId_ = -1;
    static const std::vector<std::shared_ptr<CraftingItemInfo>> kNone;
    // An element without craft data falls back to the empty list, so the loop below hides all its
    // tiles.
    const auto& list = model_.Profile && model_.Profile->attr && model_.Profile->attr->craft ? model_.Profile->attr->craft->craftingItemList : kNone;
    // The tiles store these callbacks, so they capture a Ref and check it on each call rather than
    // holding a bare pointer to the panel.
    engine::Ref<CraftablePanel> self(this);
    for (size_t i = 0; i < craftableItems.size(); ++i) {
        CraftableItem* tile = craftableItems[i];
        // A null entry hides its tile and leaves the later ones at their own index.
        const bool active = i < list.size() && list[i];
        tile->GetGameObject()->SetActive(active);
        if (!active) continue;
        CraftableItemData vm;
        vm.CraftingItem = list[i];
        vm.Recipe = ElementDataExtensions::FindRecipe(list[i]->recipeId);
        engine::Ref<CraftableItem> t(tile);
        vm.OnClick = [self, t] {
            if (auto* p = self.Get()) p->Select(t.Get());
        };
        // Starting a drag selects the tile first, so the owner shows the recipe's details while it
        // is being dragged.
        vm.OnPressed = [self, t] {
            auto* p = self.Get();
            if (!p) return;
            p->Select(t.Get());
            if (p->model_.OnDragging) p->model_.OnDragging(true);
        };
        auto item = list[i];
        // Dragging is reported as over whether or not the tile hit the target, and before OnCraft,
        // so the owner's drag highlight is off by the time the craft is handled.
        vm.OnReleased = [self, item](bool dropped) {
            auto* p = self.Get();
            if (!p) return;
            if (p->model_.OnDragging) p->model_.OnDragging(false);
            if (dropped && p->model_.OnCraft) p->model_.OnCraft(*item);
        };
        vm.IsSelected = [self](int32_t id) {
            auto* p = self.Get();
            return p && p->selectedId_ == id;
        };
        tile->Init(std::move(vm));
    }
    // The panel's drag tutorial, when it is due: the hand drags the first tile to the target.
    dragGuide = {};
    // TryRunStep stands last so that the guide manager is asked only when the hand has a visible
    // first tile and a target to point at. A DragGuideId of 0 means the panel has no tutorial.
    if (model_.DragGuideId != 0 && !list.empty() && !craftableItems.empty() && craftableItems[0]->GetGameObject()->ActiveSelf() &&
        guideTarget && GuideManager::TryRunStep(static_cast<GuideType>(model_.DragGuideId), 1))
        dragGuide = engine::Ref<DialogBase>(ShowDragGuide(craftableItems[0]->GetTransform()->Position(), guideTarget->Position()));
}

void CraftablePanel::OnItemClick(CraftableItem* tile) { Select(tile); }

// Shared by taps and drag starts. Locked tiles, tiles without a recipe and the tile already
// selected are ignored, so OnRecipeSelected fires only when the selection changes.
void CraftablePanel::Select(CraftableItem* tile) {
    if (!tile || !tile->HasModel() || !tile->CanDrag()) return;
    const CraftableItemData& m = tile->Model();
    if (!m.Recipe || m.Recipe->id == selectedId_) return;
    // Set before the tiles refresh, because they read it back through IsSelected.
    selectedId_ = m.Recipe->id;
    if (model_.OnRecipeSelected) model_.OnRecipeSelected(*m.Recipe);
    // Each bound tile is refreshed, not just the new one, since the previously selected tile has
    // to drop its mark.
    for (auto* t : craftableItems)
        if (t->HasModel()) t->Refresh();
}

// The active check matters: a tile hidden by Init still holds the model of an earlier profile and
// could match by id.
CraftableItem* CraftablePanel::TileOf(int32_t recipeId) const {
    for (auto* t : craftableItems)
        if (t->GetGameObject()->ActiveSelf() && t->HasModel() && t->Model().CraftingItem->recipeId == recipeId) return t;
    return nullptr;
}

// --- details

RecipeCostItem* RecipeCostItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "CostItem");
    auto* c = go->AddComponent<RecipeCostItem>();
    ui::MakeButton(*go, c, &RecipeCostItem::OnItemClick);
    c->displayItem = RewardDisplayItem::Build(go->GetTransform());
    c->line = Node(go->GetTransform(), "Line");
    return c;
}

// Keeps a copy of the item for the later click. The line separates this cost from the next, so the
// last one hides it.
void RecipeCostItem::Init(const public_::Item& item, bool isLast) {
    item_ = item;
    if (displayItem) displayItem->Show(item);
    SetActive(line, !isLast);
}

void RecipeCostItem::OnItemClick() { GuideTo::Resource(protocol::ItemKeyOf(item_)); }

RecipeInfoPanel* RecipeInfoPanel::Build(engine::Transform* parent) {
    // Starts hidden; Refresh shows it once a recipe has been given.
    engine::GameObject* go = Node(parent, "RecipeInfoPanel", false);
    auto* p = go->AddComponent<RecipeInfoPanel>();
    p->itemName = Node(go->GetTransform(), "Name")->AddComponent<engine::ui::Text>();
    p->craftTime = Node(go->GetTransform(), "Time")->AddComponent<engine::ui::Text>();
    p->costItemRoot = Node(go->GetTransform(), "Costs")->GetTransform();
    // The pool takes costItemRoot as its parent, so the root has to be created first.
    p->costs_ = ViewPool<RecipeCostItem>(p->costItemRoot, &RecipeCostItem::Build);
    return p;
}

void RecipeInfoPanel::Show(const RecipeInfo& recipe) {
    // Copied, so the panel does not depend on how long the caller's recipe lives.
    recipe_ = std::make_shared<RecipeInfo>(recipe);
    Refresh();
}

// Can be called at any time: without a recipe it hides the panel and stops.
void RecipeInfoPanel::Refresh() {
    GetGameObject()->SetActive(static_cast<bool>(recipe_));
    if (!recipe_) return;
    if (itemName) itemName->text = ItemName(protocol::ItemKeyOf(recipe_->outputItem));
    if (craftTime) craftTime->text = TimeKit::TimeLeftFormat(recipe_->cd);
    const size_t n = recipe_->costItems.size();
    // The pool is sized before it is indexed. With three costs, items 0 and 1 keep their line and
    // item 2 goes without.
    costs_.Activate(n);
    for (size_t k = 0; k < n; ++k) costs_[k]->Init(recipe_->costItems[k], k + 1 == n);
}
