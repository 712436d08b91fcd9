#pragma once
// A scene light as recorded state: its colour, intensity and whether it is on. Nothing is lit;
// tests and dumps read what the game set.
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public Clonable<Light, Component> {
public:
    enum class Type { Spot, Directional, Point };

    Type type = Type::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;  // indirect light
    bool enabled = true;
};

}  // namespace engine
