#include "game/guide/GuideScreens.h"

#include <memory>

#include "engine/core/Template.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/DragGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

bool CommonGuideShowing() { return DialogUtil::IsDialogShowing<CommonGuideDialog>(); }

DialogBase* ShowDragGuide(const engine::Vector3& from, const engine::Vector3& to) {
    if (!engine::Template::IsRegistered("Dialog/DragGuideDialog")) DragGuideDialog::RegisterTemplate();
    auto context = std::make_shared<DragGuideContext>();
    context->From = from;
    context->To = to;
    return DialogUtil::ShowDialog<DragGuideDialog>(context, DialogShowOption::ignoreQueue);
}
