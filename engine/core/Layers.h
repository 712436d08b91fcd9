#pragma once
// The layer-name table: 32 layers, some named. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game names the rest with SetLayerName.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // -1 for an unknown name.
    static int32_t NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int32_t layer);
    // Throws ArgumentOutOfRangeException outside 0..31. An empty name clears the entry.
    static void SetLayerName(int32_t layer, std::string name);
    // Bit mask of the named layers; unknown names are skipped.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to the built-in table.
    static void ResetNames();
};

}  // namespace engine
