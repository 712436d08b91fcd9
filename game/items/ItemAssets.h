#pragma once
// The names of an item's assets and texts, from its asset record (the resource configuration's
// assetsModel, by item key).
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>

namespace Core::Model::WorldV2::Resource {
struct AssetsModel;
}
namespace public_ {
class Item;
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
    static std::string IconKey(const public_::Item& item, IconStyle style = IconStyle::normal);
    static std::string IconKey(int32_t id, int32_t type, IconStyle style);
    // The localised name; empty without a record (or without an item).
    static std::string Name(int32_t key);
    static std::string Name(const public_::Item* item);
    static std::string Description(int32_t key);
    static int32_t Rarity(int32_t key);
    // The localised "label_ui_rarity_<rarity>".
    static std::string RarityLabel(int32_t rarity);
    static bool HasTag(int32_t key, std::string_view tag);
    // The model template of an item (its assets' modelPrefab); "model_quest" without one.
    static std::string ModelKey(int32_t key);
    static std::string ModelKey(int32_t id, int32_t type) { return ModelKey(type + id * 100); }
    static std::string CountText(int64_t count, CountTextMode mode);
    // Plain digits below 10,000, else three significant digits with K or M ("12.3K", "1.23M").
    static std::string ShortNumber(int64_t count);
};

// The icon, name and bonus keys of homeland elements from their key name.
class ElementDisplayKeys {
public:
    // Whether an asset of that name exists (the asset catalogue; replaceable).
    static std::function<bool(std::string_view name)> AssetExists;
    // "icon_<name>" when that asset exists, else empty.
    static std::string IconName(const std::string& name);
    // "icon_<name>_lv<level>" when that asset exists, else IconName.
    static std::string LevelIconName(const std::string& name, int32_t level);
    static std::string DisplayName(const std::string& name);
    // The localised "up_bonus_<name>"; false when it is empty.
    static bool TryUpgradeBonusText(const std::string& name, std::string& text);
};
