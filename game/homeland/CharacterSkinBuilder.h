#pragma once
// The player's skin from a description (the homeland scene description's "player" entry): the
// skeleton ("bones", a chain under "Armature"), one renderer per "renderers" name, and per look (a
// gender's stored renderers, matched by index) its meshes, material colours and the bone names each
// mesh binds, on a skeleton of its own. The race's riders take the same skin.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}
class CharacterPlayerSkin;

class CharacterSkinBuilder {
public:
    // A "Skin" object under `parent` carrying the skin; `context` names the caller in warnings.
    static CharacterPlayerSkin* Build(engine::GameObject& parent, const nlohmann::json& desc, const char* context);
    // The "player" entry of the packaged homeland description; null (warned) when it is missing.
    static nlohmann::json PackagedPlayer();
};
