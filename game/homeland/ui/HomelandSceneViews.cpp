/*
 * Builds view pieces on objects the caller supplies: the role manager, a land icon with its
 * bubble, and the home screen under the root. Each function returns what it made, so the caller
 * can go on wiring it.
 */
#include "game/homeland/HomelandSceneViews.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/homeland/ui/RoleManager.h"

RoleManager* AddRoleManager(engine::GameObject& root, CharacterPlayer* player) {
    auto* roles = root.AddComponent<RoleManager>();
    roles->player = player;
    return roles;
}

// LandIconCustom passes its icon and visibility calls on to bubbleTipDisplay, so the display, its
// canvas group and its image are all joined here before the icon is returned.
LandIconCustom* AddLandIcon(engine::GameObject& holder) {
    auto* custom = holder.AddComponent<LandIconCustom>();
    // The bubble starts faded out and takes no touches until it is first shown.
    engine::GameObject* bubble = engine::GameObject::Create("Bubble", holder.GetTransform());
    auto* display = bubble->AddComponent<BubbleTipDisplay>();
    display->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
    display->canvasGroup->alpha = 0;
    display->canvasGroup->blocksRaycasts = false;
    display->icon = engine::GameObject::Create("Icon", bubble->GetTransform())->AddComponent<engine::ui::Image>();
    custom->bubbleTipDisplay = display;
    return custom;
}

CoreGameCanvas* AddHomeScreen(engine::GameObject& root) {
    return HomeCanvasTemplates::Create(root.GetTransform());
}
