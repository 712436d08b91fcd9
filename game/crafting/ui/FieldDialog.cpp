/*
 * Shows the crops of a field group in a CraftablePanel and hands the chosen recipe to the
 * context's OnRecipeChosen. RegisterTemplate builds the widget tree, Show fills the panel with the
 * context's profile and two callbacks, and those lead to ShowDetails or Choose. Show hides the
 * home interface and Close brings it back, so a shown dialog has to end through Close.
 */
#include "game/crafting/ui/FieldDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConditionService.h"
#include "game/crafting/ui/CraftablePanel.h"
#include "game/survival/ICoreGameCanvas.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
void SetInterfaceHidden(bool hidden) {
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SetHidden(hidden);
}
}  // namespace

void FieldDialog::RegisterTemplate() {
    // Makes repeated calls harmless: the first registration stays.
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<FieldDialog>();
        d->craftablePanel = CraftablePanel::Build(root.GetTransform(), kTiles);
        d->recipeInfoRoot = Node(root.GetTransform(), "RecipeInfo", false);
        d->nameText = Node(d->recipeInfoRoot->GetTransform(), "Name")->AddComponent<engine::ui::Text>();
        d->timeText = Node(d->recipeInfoRoot->GetTransform(), "Time")->AddComponent<engine::ui::Text>();
    });
}

void FieldDialog::Show() {
    DialogBase::Show();
    // Hides details left from an earlier showing until a recipe is selected.
    if (recipeInfoRoot) recipeInfoRoot->SetActive(false);
    SetInterfaceHidden(true);
    if (!dialogContext) return;
    if (!craftablePanel) return;
    CraftablePanelData vm;
    vm.Profile = dialogContext->Profile;
    // The panel's callbacks hold this reference and not a bare pointer, so a call that comes after
    // the dialog is gone does nothing.
    engine::Ref<FieldDialog> self(this);
    vm.OnRecipeSelected = [self](const RecipeInfo& recipe) {
        if (auto* d = self.Get()) d->ShowDetails(recipe);
    };
    vm.OnCraft = [self](const CraftingItemInfo& item) {
        if (auto* d = self.Get()) d->Choose(item);
    };
    vm.DragGuideId = kGuideStep;
    craftablePanel->Init(std::move(vm));
}

void FieldDialog::ShowDetails(const RecipeInfo& recipe) {
    if (recipeInfoRoot) recipeInfoRoot->SetActive(true);
    if (nameText) nameText->text = ItemAssets::Name(protocol::ItemKeyOf(recipe.outputItem));
    // A negative count is taken as 0, and so is a missing context. The product below is made in 64
    // bits: a cd of 60 over 4 cells gives 240 s.
    const int64_t cells = dialogContext ? std::max<int64_t>(dialogContext->CellCount, 0) : 0;
    if (timeText) timeText->text = TimeKit::TimeLeftFormat(static_cast<int64_t>(recipe.cd) * cells);
}

void FieldDialog::Choose(const CraftingItemInfo& item) {
    // An unmet condition or an unknown recipe leaves the dialog open, so the player can choose
    // again.
    if (!ConditionService::AreAllMet(item.condList) || !ElementDataExtensions::FindRecipe(item.recipeId)) return;
    // The handler is called through a local copy of the context and before Close, so it does not
    // rely on the dialog's member while it runs.
    auto context = dialogContext;
    if (context && context->OnRecipeChosen) context->OnRecipeChosen(item.recipeId);
    Close();
}

void FieldDialog::Close() {
    Dialog<FieldDialogContext>::Close();
    SetInterfaceHidden(false);
}
