#include "game/homeland/HomelandSceneViews.h"

#include "engine/core/GameObject.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/homeland/ui/RoleManager.h"

RoleManager* AddRoleManager(engine::GameObject& root, CharacterPlayer* player) {
    auto* roles = root.AddComponent<RoleManager>();
    roles->player = player;
    return roles;
}

LandIconCustom* AddLandIcon(engine::GameObject& holder) { return holder.AddComponent<LandIconCustom>(); }

CoreGameCanvas* AddHomeScreen(engine::GameObject& root) {
    return HomeCanvasTemplates::Create(root.GetTransform());
}
