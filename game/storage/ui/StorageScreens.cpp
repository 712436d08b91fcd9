#include "game/storage/StorageScreens.h"

#include "game/storage/ui/PlayerStorageDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenPlayerStorage() {
    PlayerStorageDialog::RegisterTemplate();
    DialogUtil::ShowDialog<PlayerStorageDialog>(DialogShowOption::kStack);
}
