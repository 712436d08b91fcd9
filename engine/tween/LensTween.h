#pragma once
// Tweens of a virtual camera's lens: its field of view and its orthographic size.
#include "engine/tween/Tween.h"

namespace engine {
class VirtualCamera;
}

namespace engine::tween {

// Linked to the camera: nothing runs once it is destroyed.
TweenPtr DOFieldOfView(VirtualCamera* camera, float end, float duration);
TweenPtr DOOrthoSize(VirtualCamera* camera, float end, float duration);

}  // namespace engine::tween
