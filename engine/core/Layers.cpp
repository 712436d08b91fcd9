/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks;
 * lookups and changes alike go through Names().
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
    return names;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3 of the
    // built-in table.
    if (name.empty()) return -1;
    auto& names = Names();
    // When two layers share a name, the lower index wins.
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[size_t(layer)];
}

void LayerMask::SetLayerName(int32_t layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0..31");
    Names()[size_t(layer)] = std::move(name);
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int32_t layer = NameToLayer(n);
        // The unsigned shift lets layer 31 set the top bit, and the mask then reads as a negative
        // int32_t. "Default" and "Water" give 1 | 16 = 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return int32_t(mask);
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

}  // namespace engine
