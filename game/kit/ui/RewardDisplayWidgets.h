#pragma once
// The widgets that adjust an item view after it shows an item: the icon's scale and shift by item
// type, a prop's outline icon, a prop's effect time, and a suffixed icon variant.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace engine::ui {
class Text;
}

struct IconScaleData {
    float scaleFactor = 1.0f;
    float iconPosYDiff = 0.0f;
};

// Icon scales by item type ("mainTypeDataMap": type -> {"scaleFactor", "iconPosYDiff"}), kept as
// data in "ItemIconScaleConfigData".
struct ItemIconScaleConfigData {
    static constexpr const char* kAsset = "ItemIconScaleConfigData";
    std::map<int32_t, IconScaleData> mainTypeDataMap;

    // Null (logged) when the text is not such a document.
    static std::shared_ptr<ItemIconScaleConfigData> Parse(const std::string& json);
    // The packaged asset, read once; empty when it is missing.
    static const ItemIconScaleConfigData& Default();
};

class ItemIconScaleWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    std::shared_ptr<const ItemIconScaleConfigData> scaleConfig;  // the packaged one when empty
    void Apply(RewardDisplayItem& view, const public_::Item& item) override;
};

class PropIconChangeWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    void Apply(RewardDisplayItem& view, const public_::Item& item) override;
};

class PropTimeDisplayWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    engine::Ref<engine::ui::Text> timeDisplay;
    bool showCount = false;
    void Apply(RewardDisplayItem& view, const public_::Item& item) override;
};

class DynamicPileWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    std::string suffix;
    void Apply(RewardDisplayItem& view, const public_::Item& item) override;
};
