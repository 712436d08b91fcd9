#include "game/survival/CoreGameCanvas.h"

#include "game/features/farm/FarmEnterDialog.h"
#include "game/features/guide/CommonGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

bool CoreGameCanvas::IsCoveredByDialog() const {
    return DialogUtil::HasVisibleDialog() && !DialogUtil::IsDialogShowing<FarmEnterDialog>() &&
           !DialogUtil::IsDialogShowing<CommonGuideDialog>();
}
