#pragma once
// The collect icons of the item templates: the default icon (the item's normal icon, landing at
// 0.7 scale) and the star, which also trails the "UITrail" effect and leaves it where it lands.
#include <memory>

#include "engine/core/Ref.h"
#include "game/items/BaseCollectItem.h"

class BaseEffect;

class DefaultCollectItem : public BaseCollectItem {
public:
    static constexpr float kEndScale = 0.7f;
    float EndScale() const override { return kEndScale; }
    void Setup(std::shared_ptr<CollectRequest> request) override;
};

class CollectItemStar : public DefaultCollectItem {
public:
    static constexpr const char* kTrailEffect = "UITrail";
    engine::Ref<BaseEffect> trail;
    void Setup(std::shared_ptr<CollectRequest> request) override;
    // The trail is left in the world (it fades by itself), then the icon goes back to its pool.
    void Finish() override;
};
