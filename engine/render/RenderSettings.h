#pragma once
// The scene's ambient lighting as recorded state: its mode and, in three-colour mode, the sky,
// equator and ground colours. Nothing is lit; tests and dumps read what the game set.
#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    enum class AmbientMode { Skybox, Trilight, Flat };
    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline Color ambientSkyColor{1, 1, 1, 1};
    static inline Color ambientEquatorColor{1, 1, 1, 1};
    static inline Color ambientGroundColor{1, 1, 1, 1};
    static void Reset() {
        ambientMode = AmbientMode::Skybox;
        ambientSkyColor = ambientEquatorColor = ambientGroundColor = Color{1, 1, 1, 1};
    }
};

}  // namespace engine
