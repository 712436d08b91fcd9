/*
 * Spreads one footprint size over whichever colliders, marker and picture are set, and skips the
 * missing ones.
 */
#include "game/survival/ui/ColliderSizeAdaptive.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/ui/DecorationViews.h"

// The smaller of x and z decides: with maxScale 3, a 2 by 5 footprint gives 2 and a 4 by 6 one
// gives 3. The final min matters when maxScale is set below kSmallSide.
float ColliderSizeAdaptive::PictureScale(const engine::Vector3& size) const {
    const float side = std::min(size.x, size.z);
    const float s = side <= kSmallSide ? side : maxScale;
    return std::min(s, maxScale);
}

void ColliderSizeAdaptive::Init(const engine::Vector3& size, int32_t) {
    if (colChange) colChange->size = {size.x + scaleOffset, size.y, size.z + scaleOffset};
    if (col) col->size = size;
    if (InteractPoint) InteractPoint->sizeDelta = {size.x * interactPointScale.x, size.z * interactPointScale.y};
    if (decorationImage) {
        // A quarter turn about x lays the upright picture flat on the ground.
        decorationImage->GetTransform()->SetRotation(engine::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
        const float s = PictureScale(size);
        decorationImage->sizeDelta = {s * imageScale.x, s * imageScale.y};
    }
    if (buildingDecorationRuinChange) buildingDecorationRuinChange->Init();
}
