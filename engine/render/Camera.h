#pragma once
// A camera component (least form: identity and an enabled switch).
#include "engine/core/GameObject.h"

namespace engine {

class Camera : public Behaviour {};

}  // namespace engine
