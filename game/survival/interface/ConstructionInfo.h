#pragma once
// Parts of the panel over a building being built or upgraded: one resource still to deliver
// (the amount missing, a tick once complete) and the upgrade timer's bar with the time left.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/survival/interface/TopInfoSlider.h"
#include "game/survivalworld/PointBubbleBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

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

private:
    bool done_ = false;
};

class ConstructionProgressInfo : public TopInfoSlider {
public:
    int32_t elementId = 0;
    bool IsShown = false;
    void Init(int32_t uid) { elementId = uid; }
    // The time left, max(0, maximum - value) seconds, as "2m 5s", "1d", ...
    void RefreshText(int64_t value, int64_t maximum) override;
};
