/*
 * Resolves asset names through the engine's loaders and keeps one shared default sprite as the
 * fallback for pictures. LoadSprite tries the loader first and then DefaultSprite, so its callers
 * get a sprite in either case, while LoadTemplate reports an unknown name as an empty optional.
 */
#include "game/classes2/AssetShortcuts.h"

#include "engine/assets/PictureLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"

namespace {
std::shared_ptr<engine::ui::Sprite>& Default() {
    static std::shared_ptr<engine::ui::Sprite> sprite;
    return sprite;
}

// The sprite when the loader hands it over at once (packaged pictures do), else none.
std::shared_ptr<engine::ui::Sprite> LoadNow(std::string_view name) {
    std::shared_ptr<engine::ui::Sprite> sprite;
    if (!engine::PictureLoader::Exists(name)) return sprite;
    engine::PictureLoader::LoadAsync(std::string(name), [&sprite](std::shared_ptr<engine::PictureAsset> asset) {
        if (asset) sprite = asset->sprite;
    });
    return sprite;
}
}  // namespace

std::optional<engine::Template> AssetShortcuts::LoadTemplate(std::string_view name) {
    // Get is reached only for registered names.
    if (!engine::Template::IsRegistered(name)) return std::nullopt;
    return engine::Template::Get(name);
}

std::shared_ptr<engine::ui::Sprite> AssetShortcuts::DefaultSprite() {
    auto& sprite = Default();
    if (!sprite) {
        sprite = LoadNow(kDefaultSprite);
        if (!sprite) {
            // When even the default picture cannot be had, a sprite with just the name set takes
            // its place. It is cached like a loaded one, so the loader is not asked again until
            // ResetDefaultSprite.
            sprite = std::make_shared<engine::ui::Sprite>();
            sprite->name = kDefaultSprite;
        }
    }
    return sprite;
}

std::shared_ptr<engine::ui::Sprite> AssetShortcuts::LoadSprite(std::string_view name) {
    if (auto sprite = LoadNow(name)) return sprite;
    return DefaultSprite();
}

std::shared_ptr<const engine::audio::AudioClip> AssetShortcuts::LoadAudioClip(std::string_view name) {
    return engine::audio::AudioClips::Load(name);
}

void AssetShortcuts::ResetDefaultSprite() { Default().reset(); }
