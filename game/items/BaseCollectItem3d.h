#pragma once
// A pooled 3D model of a reward item. With `FaceCamera` set, each time it is enabled it turns to
// the game camera's forward direction flattened to the ground.
#include "engine/core/GameObject.h"

class BaseCollectItem3d : public engine::Behaviour {
public:
    bool FaceCamera = false;

    void OnEnable() override;
};
