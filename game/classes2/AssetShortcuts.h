#pragma once
// Assets by name: object templates, sprites (the "icon_quest" sprite for a name the loader does
// not know, loaded once) and sound clips, and the asset names built from integers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Format.h"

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
};
