/*
 * Opens photo mode with a fresh default context, registering the template before showing it.
 */
#include "game/photo/PhotoScreens.h"

#include <memory>

#include "game/photo/ui/PhotoDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenPhotoMode() {
    PhotoDialog::RegisterTemplate();
    DialogUtil::ShowDialog<PhotoDialog>(std::make_shared<PhotoContext>(), DialogShowOption::kStack);
}
