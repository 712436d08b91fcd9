#pragma once
// Applies the loaded land's environment to the scene when a game starts: the sun's colour,
// intensity and bounce, the three ambient colours, the water's colours (when the scene has
// water) and the ambient sound groups. A colour text that does not parse is opaque white.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Light;
class Renderer;
}  // namespace engine
namespace Core::Model::WorldV2::LandEnvironment {
struct ColorInfo;
struct LandEnvironmentInfo;
}  // namespace Core::Model::WorldV2::LandEnvironment

class EnvironmentManager : public engine::Behaviour {
public:
    engine::Light* sunlight = nullptr;
    engine::Renderer* waterRenderer = nullptr;

    void Awake() override;
    // The environment of HomelandContext's land.
    virtual void Init();
    virtual void Shutdown() {}
    void Apply(const ::Core::Model::WorldV2::LandEnvironment::LandEnvironmentInfo& environment);

    static engine::Color PlainColor(const ::Core::Model::WorldV2::LandEnvironment::ColorInfo* info);
    // The channels times 2 to the power of the intensity.
    static engine::Color BrightColor(const ::Core::Model::WorldV2::LandEnvironment::ColorInfo* info);

    int32_t baseColorId = 0, shallowColorId = 0, horizonColorId = 0, foamColorId = 0;
};
