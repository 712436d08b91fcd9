#include "game/guide/GuideScreens.h"

#include "game/guide/ui/CommonGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

bool CommonGuideShowing() { return DialogUtil::IsDialogShowing<CommonGuideDialog>(); }
