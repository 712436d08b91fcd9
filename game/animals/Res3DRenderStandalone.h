#pragma once
// A stage with a camera of its own: the interface camera goes on top of it and the stage shows
// (the game camera off) as soon as it is created.
#include "engine/core/Ref.h"
#include "game/animals/ResRender.h"

namespace engine {
class Camera;
}

class Res3DRenderStandalone : public Res3DRender {
public:
    engine::Ref<engine::Camera> mainCamera;
    void Awake() override;
};
