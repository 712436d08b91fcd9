/*
 * Bounds-checked access to single points of the line; writing never grows the list, so it must be
 * sized first.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::SetPosition(int32_t index, const Vector3& position) {
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition index out of bounds: " + std::to_string(index) + " of " +
                   std::to_string(positionCount()));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

}  // namespace engine
