/*
 * Registers the building dialog's template, then shows the dialog, without a context.
 */
#include "game/rooms/RoomScreens.h"

#include "game/rooms/ui/RoomBuildingDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenRoomBuilding() {
    RoomBuildingDialog::RegisterTemplate();
    DialogUtil::ShowDialog<RoomBuildingDialog>(nullptr, DialogShowOption::kStack);
}
