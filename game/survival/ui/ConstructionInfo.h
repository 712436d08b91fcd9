#pragma once
// Parts of the panel over a building being built or upgraded: the list of resources still to
// deliver (each with the amount missing, a tick once complete) and the upgrade timer's bar with
// the time left.
#include <cstdint>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "game/kit/ui/TopInfoSlider.h"
#include "game/survival/ui/PointBubbleBase.h"

namespace engine::ui {
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui
class UpgradeData;

class ConstructionCostInfoItem : public PointBubbleBase {
public:
    engine::Ref<engine::ui::Image> resIcon;
    engine::Ref<engine::ui::Text> resCntText;
    engine::Ref<engine::GameObject> PurchaseOverIcon;
    engine::Ref<engine::GameObject> findIcon;
    int32_t resIconMode = 0;
    int64_t shown = 0;
    int64_t required = 0;
    int32_t itemKey = 0;

    void Setup(int32_t key, int64_t shownAmount, int64_t requiredAmount);
    // Nothing when unchanged.
    void UpdateShown(int64_t shownAmount);
    // Complete below 1 missing: the count and the find mark hide and the tick pops in over 0.2 s.
    void RefreshDone(int64_t remaining);
    bool Done() const { return done_; }
    // The bubble's tap while something is missing: leads the player to a source of the resource.
    void OnFind();
    // A scale punch of the icon; a call while one plays leaves it playing. Stopped at rest.
    void PunchIcon();
    void StopIconPunch();
    void OnDestroy() override;

private:
    bool done_ = false;
    engine::tween::TweenPtr iconPunch_;
};

// One item per required resource, made from `infoItem` under `infoRoot` on first need; items of
// keys no longer required stay.
class ConstructionCostInfo : public engine::Behaviour {
public:
    engine::Template infoItem;
    engine::ui::RectTransform* infoRoot = nullptr;
    using ItemMap = engine::Dictionary<int32_t, engine::Ref<ConstructionCostInfoItem>>;
    const ItemMap& Items() const { return items_; }

    void Init(const UpgradeData& data);
    // Nothing for a key without an item.
    void UpdateShown(int32_t itemKey, int64_t shown);

private:
    ItemMap items_;
};

class ConstructionProgressInfo : public TopInfoSlider {
public:
    int32_t elementId = 0;
    bool IsShown = false;
    void Init(int32_t uid) { elementId = uid; }
    // The time left, max(0, maximum - value) seconds, as "2m 5s", "1d", ...
    void RefreshText(int64_t value, int64_t maximum) override;
};
