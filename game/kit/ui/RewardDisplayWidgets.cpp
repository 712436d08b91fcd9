/*
 * Adjusts an item view once SetItem has filled it, changing the icon's scale or picture, or which
 * texts show. Scales come from a JSON table, either the widget's own or a shared default. Widgets
 * that change the picture assign a new sprite instead of renaming the current one, which the view
 * may hold for reuse.
 */
#include "game/kit/ui/RewardDisplayWidgets.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/ConfigTables.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace {
constexpr int32_t kPropType = 6;
}

std::shared_ptr<ItemIconScaleConfigData> ItemIconScaleConfigData::Parse(const std::string& json) {
    // The third argument turns off parse exceptions, so bad text comes back as discarded and is
    // caught by the checks below.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("mainTypeDataMap") || !doc["mainTypeDataMap"].is_object()) {
        engine::Log::Error(std::string("icon scales: ") + kAsset + " is not a scale table");
        return nullptr;
    }
    auto out = std::make_shared<ItemIconScaleConfigData>();
    for (const auto& [type, entry] : doc["mainTypeDataMap"].items()) {
        int32_t key = 0;
        // stoi throws when the text has no leading number or is out of range; that entry is
        // skipped and the others are kept.
        try {
            key = std::stoi(type);
        } catch (...) {
            engine::Log::Warning("icon scales: type " + type + " is not a number, left out");
            continue;
        }
        if (!entry.is_object()) continue;
        IconScaleData data;
        // An absent field takes its default: an entry with only scaleFactor 0.8 gives scale 0.8
        // and shift 0.
        data.scaleFactor = entry.value("scaleFactor", 1.0f);
        data.iconPosYDiff = entry.value("iconPosYDiff", 0.0f);
        out->mainTypeDataMap[key] = data;
    }
    return out;
}

const ItemIconScaleConfigData& ItemIconScaleConfigData::Default() {
    // A failed load or parse is kept as an empty table too, so it is not tried again.
    static const std::shared_ptr<ItemIconScaleConfigData> loaded = [] {
        auto asset = engine::AssetLoader::LoadTextAsset(kAsset);
        auto parsed = asset ? Parse(asset->text) : nullptr;
        return parsed ? parsed : std::make_shared<ItemIconScaleConfigData>();
    }();
    return *loaded;
}

void ItemIconScaleWidget::Apply(RewardDisplayItem& view, const public_::Item& item) {
    if (!view.icon) return;
    const ItemIconScaleConfigData& config = scaleConfig ? *scaleConfig : ItemIconScaleConfigData::Default();
    // A type not in the table keeps scale 1 and shift 0, which are still applied, so a reused view
    // drops the previous item's scale.
    IconScaleData data;
    if (auto it = config.mainTypeDataMap.find(item.type()); it != config.mainTypeDataMap.end()) data = it->second;
    auto* rect = engine::ui::RectTransform::Of(view.icon->GetGameObject());
    if (!rect) return;
    rect->GetTransform()->SetLocalScale(engine::Vector3(data.scaleFactor, data.scaleFactor, data.scaleFactor));
    rect->anchoredPosition = {0, data.iconPosYDiff};
}

void PropIconChangeWidget::Apply(RewardDisplayItem& view, const public_::Item& item) {
    if (item.type() != kPropType || !view.icon) return;
    view.icon->sprite = std::make_shared<engine::ui::Sprite>();
    view.icon->sprite->name = ItemAssets::IconKey(protocol::ItemKeyOf(item), IconStyle::normal) + "_outline_title";
}

void PropTimeDisplayWidget::Apply(RewardDisplayItem& view, const public_::Item& item) {
    engine::ui::Text* time = timeDisplay.Get();
    if (item.type() != kPropType) {
        // Undoes the prop branch below, since one view may show a prop and then an item of another
        // type.
        if (view.countText) view.countText->GetGameObject()->SetActive(true);
        if (time) time->GetGameObject()->SetActive(false);
        return;
    }
    // Stays 0 without a props table or a matching entry, which hides the time label.
    int32_t seconds = 0;
    if (ConfigTables::Props)
        if (const auto* prop = ConfigTables::Props->propsInfoMap.Find(protocol::ItemKeyOf(item)); prop && *prop)
            seconds = (*prop)->propsEffectTime;
    if (time) {
        time->GetGameObject()->SetActive(seconds > 0);
        if (seconds > 0) time->text = TimeKit::TimeLeftFormat(seconds);
    }
    if (view.countText) view.countText->GetGameObject()->SetActive(showCount);
}

void DynamicPileWidget::Apply(RewardDisplayItem& view, const public_::Item&) {
    if (suffix.empty() || !view.icon || !view.icon->sprite) return;
    // Extends the name now shown: "item_7" with suffix "_big" gives "item_7_big". SetItem puts the
    // base icon back before the widgets run, so a rebind does not add the suffix twice.
    const std::string name = view.icon->sprite->name + suffix;
    if (!engine::AssetLoader::Exists(name)) return;
    view.icon->sprite = std::make_shared<engine::ui::Sprite>();
    view.icon->sprite->name = name;
}
