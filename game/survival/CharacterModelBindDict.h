#pragma once
// Bind points of a character model: bind-point number to transform.
#include <cstdint>

#include "game/kit/EngineSerializedDictionary.h"

namespace engine {
class Transform;
}

enum class CharacterBindPoint : int32_t { BackPoint = 0, HandLeft = 1, HandRight = 2, HeadPoint = 3, Detector = 4, FeetBackPoint = 5 };

class CharacterModelBindDict : public EngineSerializedDictionary<int32_t, engine::Transform*> {};
