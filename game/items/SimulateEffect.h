#pragma once
// An effect that winds down before it goes: with `delayRecycle` its recycle tweens every emission
// rate and trail time to zero and fades its materials' main colour alpha and float over
// `changeRateDuration`, then destroys the object; without it the recycle destroys it at once. A
// play restores everything captured when the component was made. A recycle during a wind-down
// is ignored (an auto-recycling effect recycles in every frame past its duration).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleModules.h"
#include "game/kit/BaseEffect.h"

namespace engine {
class ParticleSystem;
class Material;
namespace tween {
class Sequence;
}
}  // namespace engine

struct SimulateParticleData {
    engine::Ref<engine::ParticleSystem> Particle;
    engine::MinMaxCurve RateOverTime, RateOverDistance;
};

struct SimulateTrailData {
    engine::Ref<engine::TrailRenderer> TrailRenderer;
    float Time = 0;
};

class SimulateEffect : public BaseEffect {
public:
    struct MaterialEntry {
        std::shared_ptr<engine::Material> material;
        float value = 0;  // a colour's alpha or a float, as captured
    };

    bool delayRecycle = false;
    float changeRateDuration = 1;
    std::vector<engine::ParticleSystem*> particleSystems;
    std::vector<engine::ParticleSystem*> alphaParticleSystems;
    std::vector<engine::TrailRenderer*> trailRenders;

    const std::string mainColorProperty = "_Main_Tex_Color";
    const std::string floatProperty = "_Float15";
    const std::string tintColorProperty = "_TintColor";
    const float fadeStart = 1;
    std::vector<SimulateParticleData> particleData;
    std::vector<SimulateTrailData> trailData;
    std::vector<MaterialEntry> mainColorEntries, floatEntries, tintColorEntries;

    // Records the emission curves, trail times and material values: on Awake when the lists are
    // set by then, else before the first play or recycle.
    void Capture();
    void Play() override;
    void Recycle() override;
    // Destroys the effect's object.
    void Release() override;
    bool WindingDown() const { return windingDown_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Restore();
    void WindDown();
    std::shared_ptr<engine::tween::Sequence> fadeSequence_;
    bool windingDown_ = false;
    bool captured_ = false;
};
