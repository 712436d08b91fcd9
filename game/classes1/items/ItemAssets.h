#pragma once
// The names of an item's assets and texts, from its asset record (the resource configuration's
// assetsModel, by item key).
#include <cstdint>
#include <memory>
#include <string>

namespace Core::Model::WorldV2::Resource {
struct AssetsModel;
}

enum class IconStyle : int32_t { normal = 0, large = 1, outline = 2, group = 3, thin_outline = 4 };
enum class CountTextMode : int32_t { None = 0, Plus = 1, Mul = 2, Hide = 3, MulNoFormat = 4, MulMinFormat = 5, MinFormat = 6 };

class ItemAssets {
public:
    using AssetsModel = ::Core::Model::WorldV2::Resource::AssetsModel;
    static bool TryGetAssets(int32_t key, std::shared_ptr<AssetsModel>& model);
    static std::shared_ptr<AssetsModel> GetAssets(int32_t key);
    // The record's icon, "_" + the style's name unless normal; "icon_quest" without one.
    static std::string IconKey(int32_t key, IconStyle style = IconStyle::normal);
    // The localised name; empty without a record.
    static std::string Name(int32_t key);
    static int32_t Rarity(int32_t key);
    // The model template of an item (its assets' modelPrefab); empty without one.
    static std::string ModelKey(int32_t key);
    static std::string CountText(int64_t count, CountTextMode mode);
    // Plain digits below 10,000, else three significant digits with K or M ("12.3K", "1.23M").
    static std::string ShortNumber(int64_t count);
};
