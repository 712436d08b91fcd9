#pragma once
// The crop choice of a field group: its crops as the recipe list; tapping one shows its name and
// the time the whole group takes to grow it, dropping one (its conditions met) chooses it and
// closes the dialog. The home interface hides while the dialog is open.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/homeland/ModelAliases.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class CraftablePanel;

struct FieldDialogContext : DialogContext {
    std::shared_ptr<homeland_model::ElementInfoProfile> Profile;  // the field group's
    std::function<void(int32_t recipeId)> OnRecipeChosen;
    int32_t CellCount = 1;
};

class FieldDialog : public Dialog<FieldDialogContext> {
public:
    static constexpr const char* kTemplate = "Dialog/FieldDialog";
    static constexpr int kTiles = 12;
    static constexpr int32_t kGuideStep = 28;  // dragging a crop onto the field
    CraftablePanel* craftablePanel = nullptr;
    engine::GameObject* recipeInfoRoot = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* timeText = nullptr;

    static void RegisterTemplate();
    void Show() override;
    void Close() override;

private:
    void ShowDetails(const homeland_model::RecipeInfo& recipe);
    void Choose(const ::Core::Model::WorldV2::ElementConfig::CraftingItemInfo& item);
};
