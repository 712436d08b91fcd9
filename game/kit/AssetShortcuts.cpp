/*
 * Looks up assets by name and keeps two process-wide caches, the fallback sprite and the dormant
 * originals of templates. Sprite requests go through LoadNow and end at the fallback, so they
 * yield a sprite even for unknown names, while templates, clips and originals can come back empty.
 * An original is built from its template on first request and reused until it is destroyed or
 * ClearOriginals runs.
 */
#include "game/kit/AssetShortcuts.h"

#include "engine/assets/PictureLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <unordered_map>

namespace {
std::shared_ptr<engine::ui::Sprite>& Default() {
    static std::shared_ptr<engine::ui::Sprite> sprite;
    return sprite;
}

// The references go empty when the engine destroys an object, so an entry being present does not
// prove that its original still exists.
struct Originals {
    engine::Ref<engine::GameObject> root;
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> byName;
};

Originals& TheOriginals() {
    static Originals originals;
    return originals;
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
    if (!engine::Template::IsRegistered(name)) return std::nullopt;
    return engine::Template::Get(name);
}

std::shared_ptr<engine::ui::Sprite> AssetShortcuts::DefaultSprite() {
    auto& sprite = Default();
    if (!sprite) {
        sprite = LoadNow(kDefaultSprite);
        // A blank sprite carrying the default name is cached when the picture cannot be had, so
        // callers get a non-null result and the load is not tried again until ResetDefaultSprite.
        if (!sprite) {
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

engine::GameObject* AssetShortcuts::LoadOriginal(std::string_view name) {
    Originals& o = TheOriginals();
    const std::string key(name);
    if (auto it = o.byName.find(key); it != o.byName.end()) {
        if (it->second) return it->second.Get();
        // The stale entry has to go, because emplace below would leave an existing key unchanged.
        o.byName.erase(it);
    }
    const std::optional<engine::Template> recipe = LoadTemplate(name);
    if (!recipe) return nullptr;
    if (!o.root) {
        engine::GameObject* root = engine::GameObject::Create("[AssetOriginals]");
        // Switched off before any original is made under it, so that the copies are inactive in
        // the hierarchy from the start and are not awakened.
        root->SetActive(false);
        engine::DontDestroyOnLoad(root);
        o.root = engine::Ref<engine::GameObject>(root);
    }
    engine::GameObject* original = engine::Instantiate(*recipe, o.root->GetTransform());
    if (!original) return nullptr;
    o.byName.emplace(key, engine::Ref<engine::GameObject>(original));
    return original;
}

void AssetShortcuts::ClearOriginals() {
    // Pointers obtained from LoadOriginal or LoadComponent must not be used after this call.
    Originals& o = TheOriginals();
    o.byName.clear();
    if (auto* root = o.root.Get()) engine::DestroyImmediate(root);
    o.root = {};
}
