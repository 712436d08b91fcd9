#pragma once
// Assets by name: object templates, sprites (the "icon_quest" sprite for a name the loader does
// not know, loaded once) and sound clips, and the asset names built from integers.
//
// Templates are recipes, so a loaded component lives on an original: the template of that name
// made once into a dormant copy under a parked inactive root that outlives scene loads. Its
// components are never awakened; it serves as data and as the original of copies (of clonable
// objects). Make live objects from the template itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {
class Template;
namespace ui {
struct Sprite;
}
namespace audio {
struct AudioClip;
}
}  // namespace engine

class AssetShortcuts {
public:
    static constexpr const char* kDefaultSprite = "icon_quest";
    static std::string ToolTemplate(int32_t toolId) { return engine::Format("Tool_{0}", toolId); }
    static constexpr const char* kHeadTipBubble = "HeadTipBubble";

    // The registered template of that name, or none.
    static std::optional<engine::Template> LoadTemplate(std::string_view name);
    // The loader's sprite of that name; the default sprite when the loader does not know it or
    // cannot give it at once.
    static std::shared_ptr<engine::ui::Sprite> LoadSprite(std::string_view name);
    static std::shared_ptr<engine::ui::Sprite> DefaultSprite();
    // The clip of that key, or none.
    static std::shared_ptr<const engine::audio::AudioClip> LoadAudioClip(std::string_view name);
    // Forgets the default sprite (tests).
    static void ResetDefaultSprite();

    // The dormant original of the template of that name, made on first use (again when the engine
    // destroyed it); none for a name no template is registered under.
    static engine::GameObject* LoadOriginal(std::string_view name);
    // The component T on the original's root; none without the template or the component.
    template <class T>
    static T* LoadComponent(std::string_view name) {
        engine::GameObject* original = LoadOriginal(name);
        return original ? original->GetComponent<T>() : nullptr;
    }
    // The asset at `address` as T (the original itself when T is a game object, else its component
    // T); completes at once, templates being in memory. None for an unknown address. A token
    // cancelled before the load ends the task with OperationCanceledException.
    template <class T>
    static engine::Task<T*> LoadAsyncAsset(std::string address, engine::CancellationToken ctk) {
        ctk.ThrowIfCancellationRequested();
        engine::GameObject* original = LoadOriginal(address);
        if constexpr (std::is_same_v<T, engine::GameObject>)
            co_return original;
        else
            co_return original ? original->GetComponent<T>() : nullptr;
    }
    // Forgets the originals, destroying them and their root (tests, a reload of the assets).
    static void ClearOriginals();
};
