#pragma once
// The homeland's views another domain's scene puts on its objects (made by game/homeland/ui).
namespace engine {
class GameObject;
}
class CharacterPlayer;
class CoreGameCanvas;
class LandIconCustom;
class RoleManager;

// The scene's role manager on `root`, for `player`.
RoleManager* AddRoleManager(engine::GameObject& root, CharacterPlayer* player);
// A group's land icon on `holder`: the camera-facing holder of a faded-out product bubble ("Bubble",
// its icon "Icon").
LandIconCustom* AddLandIcon(engine::GameObject& holder);
// The packaged home screen under `root`; null without its template (logged).
CoreGameCanvas* AddHomeScreen(engine::GameObject& root);
