#pragma once
// Fits a decoration's body and trigger colliders, its interaction marker and its flat ground
// picture to the decoration's footprint.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
namespace ui {
class RectTransform;
}
}  // namespace engine
class BuildingDecorationRuinChange;

class ColliderSizeAdaptive : public engine::Behaviour {
public:
    // Sides up to this size scale the picture by the smaller side; larger ones by `maxScale`.
    static constexpr float kSmallSide = 3.0f;

    engine::BoxCollider* col = nullptr;
    engine::BoxCollider* colChange = nullptr;
    engine::ui::RectTransform* InteractPoint = nullptr;
    engine::ui::RectTransform* decorationImage = nullptr;
    BuildingDecorationRuinChange* buildingDecorationRuinChange = nullptr;
    float scaleOffset = 2.0f;
    float maxScale = 3.0f;
    engine::Vector2 interactPointScale{120.0f, 120.0f};
    engine::Vector2 imageScale{84.0f, 84.0f};

    void Init(const engine::Vector3& size, int32_t id);
    // The picture's scale for a footprint.
    float PictureScale(const engine::Vector3& size) const;
};
