#pragma once
// Effects by template name from the effect pool: EffectPlayer places, scales and starts them;
// WaterEffects names the fishing rod's water effects. An unknown name gives no effect. Main
// thread only.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/Singleton.h"

class BaseEffect;
namespace engine {
class Transform;
}

// The parents of idle effects, each made on first use when the scene placed none: the global
// stocker's effects outlive scene loads, the normal stocker's belong to the scene and go with it.
class GlobalEffectStocker : public EngineSingleton<GlobalEffectStocker> {
public:
    static engine::Transform* Root();
};
class NormalEffectStocker : public EngineSingleton<NormalEffectStocker> {
public:
    static engine::Transform* Root();
};

class EffectPlayer {
public:
    static EffectPlayer& Instance();
    BaseEffect* PlayAt(const std::string& name, const engine::Vector3& position, float scale,
                       const engine::Quaternion& rotation);
    // Under `parent` at a local position with the parent's rotation; in world space without one.
    BaseEffect* PlayAttached(const std::string& name, const engine::Vector3& position, engine::Transform* parent,
                             float scale);
};

class WaterEffects {
public:
    static BaseEffect* WaterRipples_StationairyDeep(const engine::Vector3& at);
    static BaseEffect* WaterSplash_Out(const engine::Vector3& at);
    static BaseEffect* WaterRipples_Stationairy(const engine::Vector3& at);
    static BaseEffect* WaterSplash_Ring(const engine::Vector3& at);
    static BaseEffect* BigSplash(const engine::Vector3& at);
};
