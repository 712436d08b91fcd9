#pragma once
// Keeps its object facing the way the world camera looks, after all movement of the frame.
#include "engine/core/GameObject.h"

class FollowWorldCamera : public engine::Behaviour {
public:
    void LateUpdate() override;
};
