/*
 * Registers a template whose root gets the dialog component, at most once, and pairs closing with
 * a canvas call that is skipped when no CoreGameCanvas is found.
 */
#include "game/survivalworld/rooms/RoomBuildingDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/survival/CoreGameCanvas.h"

void RoomBuildingDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<RoomBuildingDialog>(); });
}

void RoomBuildingDialog::Close() {
    DialogBase::Close();
    if (auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>()) canvas->SlideUi(false);
}
