#pragma once
// An interface image that shows what a 3D camera at `cameraOrigin` sees, drawn into its render
// texture (recorded state: nothing is drawn headless).
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/RecordedEffects.h"
#include "engine/ui/RawImage.h"

namespace engine::ui {

class WorldImage : public RawImage {
public:
    Ref<Transform> cameraOrigin;
    std::shared_ptr<RenderTexture> renderTexture;
};

}  // namespace engine::ui
