/*
 * Turns an item key, type + id * 100, into the names its views need: icon, model, localised texts,
 * rarity and count labels. Item lookups go through GetAssets to one configuration table, and each
 * accessor has its own fallback for a key without a record, so callers need no check of their own.
 * ElementDisplayKeys works from a key name instead of a record and asks the replaceable
 * AssetExists hook before it offers an icon. Nothing is cached here, so a replaced table or hook
 * takes effect on the next call.
 */
#include "game/items/ItemAssets.h"

#include <cstdio>

#include "engine/assets/AssetLoader.h"
#include "engine/l10n/Localization.h"
#include "game/app/ConfigTables.h"
#include "model/Resource.h"
#include "proto/public/public.pb.h"

// Leaves model untouched when the table is not loaded, the key is unknown or its entry is null;
// GetAssets relies on this to return null.
bool ItemAssets::TryGetAssets(int32_t key, std::shared_ptr<AssetsModel>& model) {
    if (!ConfigTables::Res) return false;
    const auto* found = ConfigTables::Res->assetsModel.Find(key);
    if (!found || !*found) return false;
    model = *found;
    return true;
}

std::shared_ptr<ItemAssets::AssetsModel> ItemAssets::GetAssets(int32_t key) {
    std::shared_ptr<AssetsModel> model;
    TryGetAssets(key, model);
    return model;
}

std::string ItemAssets::IconKey(int32_t key, IconStyle style) {
    // Indexed by the IconStyle value, so the order must match the enum.
    static const char* const kNames[] = {"normal", "large", "outline", "group", "thin_outline"};
    auto model = GetAssets(key);
    if (!model || model->icon.empty()) return "icon_quest";
    if (style == IconStyle::normal) return model->icon;
    const auto i = size_t(style);
    // A style beyond the names falls back to its number: a record icon "a" gives "a_large" for
    // style 1 and "a_7" for style 7. A negative style becomes a huge index and takes the same
    // path.
    return model->icon + "_" + (i < std::size(kNames) ? kNames[i] : std::to_string(int32_t(style)));
}

std::string ItemAssets::IconKey(const public_::Item& item, IconStyle style) { return IconKey(item.type() + item.id() * 100, style); }

// The id comes first and the type second: id 12, type 3 gives key 1203.
std::string ItemAssets::IconKey(int32_t id, int32_t type, IconStyle style) { return IconKey(type + id * 100, style); }

std::string ItemAssets::Name(const public_::Item* item) { return item ? Name(item->type() + item->id() * 100) : std::string(); }

std::string ItemAssets::Description(int32_t key) {
    auto model = GetAssets(key);
    return model ? engine::Localization::Get(model->descKey) : std::string();
}

std::string ItemAssets::RarityLabel(int32_t rarity) { return engine::Localization::Get("label_ui_rarity_" + std::to_string(rarity)); }

bool ItemAssets::HasTag(int32_t key, std::string_view tag) {
    auto model = GetAssets(key);
    return model && model->tags.Contains(std::string(tag));
}

std::string ItemAssets::Name(int32_t key) {
    auto model = GetAssets(key);
    return model ? engine::Localization::Get(model->nameKey) : std::string();
}

int32_t ItemAssets::Rarity(int32_t key) {
    auto model = GetAssets(key);
    return model ? model->rarity : 0;
}

std::string ItemAssets::ShortNumber(int64_t count) {
    // The lowest 64-bit value has no positive counterpart, so it is shown as the highest one; the
    // difference is far below the three digits kept.
    if (count < 0) return "-" + ShortNumber(count == INT64_MIN ? INT64_MAX : -count);
    if (count < 10000) return std::to_string(count);
    static const char kSuffix[] = {'K', 'M', 'B', 'T'};
    double value = double(count) / 1000.0;
    size_t unit = 0;
    // Stops at the last suffix, so values past 999T keep growing in front of it instead of running
    // off the table.
    while (value >= 1000.0 && unit + 1 < std::size(kSuffix)) {
        value /= 1000.0;
        ++unit;
    }
    // Three significant digits, cut (not rounded), trailing zeros dropped.
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    // The tiny addend keeps a product that floating point leaves just under a whole number from
    // losing its last digit. 12345 gives 12.345, scale 10, cut 123 and so "12.3K".
    const int64_t cut = int64_t(value * scale + 1e-9);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(cut) / scale);
    std::string text(buf);
    // Only text with a decimal point is trimmed; otherwise the "100" of 100000 would shrink to
    // "1". 10000 goes from "10.0" to "10K".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text + kSuffix[unit];
}

std::string ItemAssets::CountText(int64_t count, CountTextMode mode) {
    switch (mode) {
        case CountTextMode::Plus: return "+" + ShortNumber(count);
        case CountTextMode::Mul:
        // Shortened like Plus: 12345 gives "x12.3K", while MulNoFormat gives "x12345".
        case CountTextMode::MulMinFormat: return "x" + ShortNumber(count);
        case CountTextMode::Hide: return {};
        case CountTextMode::MulNoFormat: return "x" + std::to_string(count);
        case CountTextMode::MinFormat: return ShortNumber(count);
        default: return std::to_string(count);
    }
}

std::string ItemAssets::ModelKey(int32_t key) {
    auto model = GetAssets(key);
    return model && !model->modelPrefab.empty() ? model->modelPrefab : std::string("model_quest");
}

std::function<bool(std::string_view)> ElementDisplayKeys::AssetExists = [](std::string_view name) {
    return engine::AssetLoader::Exists(name);
};

std::string ElementDisplayKeys::IconName(const std::string& name) {
    std::string icon = "icon_" + name;
    // The hook is tested first because calling an empty std::function throws; without a hook no
    // icon is offered.
    return AssetExists && AssetExists(icon) ? icon : std::string();
}

std::string ElementDisplayKeys::LevelIconName(const std::string& name, int32_t level) {
    std::string icon = "icon_" + name + "_lv" + std::to_string(level);
    return AssetExists && AssetExists(icon) ? icon : IconName(name);
}

std::string ElementDisplayKeys::DisplayName(const std::string& name) { return engine::Localization::Get("name_" + name); }

bool ElementDisplayKeys::TryUpgradeBonusText(const std::string& name, std::string& text) {
    // Text is overwritten even on failure: a missing entry leaves it empty, not at its former
    // value.
    text = engine::Localization::Find("up_bonus_" + name).value_or(std::string());
    return !text.empty();
}
