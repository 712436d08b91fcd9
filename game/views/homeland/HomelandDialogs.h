#pragma once
// The homeland's dialogs as the scene opens them (least form: each keeps its context; their
// templates "Dialog/<Name>" are registered by RegisterTemplates when the scene has none).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/public/public.pb.h"
#include "game/features/homeland/BuildingUpgradeDialog.h"
#include "game/views/shop/BuyConfirmDialog.h"
#include "ui/dialogs/Dialog.h"




struct FieldDialogContext : DialogContext {
    int32_t ElementId = 0;
    std::function<void(int32_t recipeId)> OnRecipeChosen;
    int32_t CellCount = 0;
};
class FieldDialog : public Dialog<FieldDialogContext> {};

namespace HomelandDialogs {
// Registers the four templates above where none is registered yet.
void RegisterTemplates();
}  // namespace HomelandDialogs
