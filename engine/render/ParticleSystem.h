#pragma once
// A particle effect as recorded state: playing or not and a live-particle count. Play, Stop and
// Clear act on the effect and, by default, on the effects of its children.
#include <cstdint>
#include "engine/core/GameObject.h"
#include "engine/render/ParticleModules.h"

namespace engine {

class ParticleSystem : public Clonable<ParticleSystem> {
public:
    bool isPlaying = false;
    int32_t particleCount = 0;
    int32_t playCount = 0;  // times Play started it from its beginning
    EmissionModule emission;
    float duration = 5.0f;  // seconds of one cycle of emission
    bool loop = true;
    float simulationSpeed = 1.0f;  // how fast the effect's time runs

    void Play(bool withChildren = true) {
        ForEach(withChildren, [](ParticleSystem& p) {
            if (!p.isPlaying) ++p.playCount;
            p.isPlaying = true;
        });
    }
    void Stop(bool withChildren = true) {
        ForEach(withChildren, [](ParticleSystem& p) { p.isPlaying = false; });
    }
    void Clear(bool withChildren = true) {
        ForEach(withChildren, [](ParticleSystem& p) { p.particleCount = 0; });
    }

private:
    template <class F>
    void ForEach(bool withChildren, F f) {
        if (!withChildren) {
            f(*this);
            return;
        }
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(*p);
    }
};

}  // namespace engine
