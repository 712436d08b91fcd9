#pragma once
// The scene "CoreScene_Homeland" from its description (assets/CoreScene_Homeland.json): the
// templates of the island, the tiles and element views by model id, the groups by group type, the
// construction site and the focus cameras, and the scene's root object tagged "SceneLifecycle"
// carrying the homeland game mode, its managers, the map entity and the map creator.
#include <cstdint>
#include <string>

#include "engine/tasks/Task.h"

class HomelandGame;
class CharacterPlayer;
struct MapAssetData;

namespace HomelandScene {
inline constexpr const char* kSceneName = "CoreScene_Homeland";
// Registers the templates the description names and fills `assets` with them; false (logged) when
// the text does not read. Entries of an unknown kind are skipped with a warning.
bool RegisterTemplates(const std::string& jsonText, MapAssetData& assets);
// The same from the packaged description.
bool RegisterPackagedTemplates(MapAssetData& assets);
// The scene's root with the mode and its managers; `player` becomes the role manager's player.
// Null when the description cannot be read.
HomelandGame* Create(CharacterPlayer* player);
// The same spread over frames when `spread`: the templates, the mode and its managers, the home
// screen's template, the home screen, then the cameras, the reward flights and the land's perches
// and reactions, each stage in a frame of its own.
engine::Task<HomelandGame*> Build(CharacterPlayer* player, bool spread);
// The player character "Player" (element `id`) holding its tools in the left hand.
CharacterPlayer* CreatePlayer(int32_t id);
}  // namespace HomelandScene
