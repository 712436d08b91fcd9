/*
 * Opens the animal list as a stacked dialog, with the caller's close callback moved into the
 * context that the dialog receives.
 */
#include "game/animals/AnimalScreens.h"

#include <memory>
#include <utility>

#include "game/animals/AnimalViewData.h"
#include "game/animals/ui/AnimalListDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenAnimalList(std::function<void()> onClosed) {
    auto ctx = std::make_shared<AnimalListContext>();
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<AnimalListDialog>(ctx, DialogShowOption::kStack);
}
