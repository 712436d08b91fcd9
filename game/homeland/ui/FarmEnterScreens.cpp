/*
 * Asks DialogUtil whether a farm prompt is on screen now.
 */
#include "game/homeland/FarmEnterScreens.h"

#include "game/homeland/ui/FarmEnterDialog.h"
#include "ui/dialogs/DialogUtil.h"

bool FarmEnterShowing() { return DialogUtil::IsDialogShowing<FarmEnterDialog>(); }
