#pragma once
// Interface effects as recorded state: a text's four-corner colour gradient and a particle effect
// shown inside the interface (scaled to the canvas).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

namespace engine::ui {

class TextGradient : public Clonable<TextGradient> {
public:
    Color topLeft{1, 1, 1, 1}, topRight{1, 1, 1, 1}, bottomLeft{1, 1, 1, 1}, bottomRight{1, 1, 1, 1};
    bool enabledGradient = true;
    void SetVertical(Color top, Color bottom) {
        topLeft = topRight = top;
        bottomLeft = bottomRight = bottom;
    }
    // The colour at (u, v) in [0, 1], u from the left, v from the bottom.
    Color At(float u, float v) const {
        auto mix = [](Color a, Color b, float t) {
            return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        };
        return mix(mix(bottomLeft, bottomRight, u), mix(topLeft, topRight, u), v);
    }
};

class UIParticle : public Clonable<UIParticle> {
public:
    float scale = 1.0f;
    Ref<ParticleSystem> particles;
    void Play() {
        if (auto* p = particles.Get()) p->Play();
    }
    void Stop() {
        if (auto* p = particles.Get()) p->Stop();
    }
    bool IsPlaying() const { return particles && particles->isPlaying; }
};

}  // namespace engine::ui
