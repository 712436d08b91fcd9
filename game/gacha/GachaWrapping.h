#pragma once
// The gift capsule around a drawn animal. Its animation raises "Prepare" (the prepare effect),
// "Open" (the opening sound and effect) and "OpenComplete" (the opened action), in that order,
// after the "Open" trigger; a capsule whose animation never completes never runs the action.
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine
class AnimEventHelper;

class GachaWrapping : public engine::Behaviour {
public:
    static constexpr const char* kOpenSound = "SFX_Gacha_Open";

    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimEventHelper> animEventHelper;
    engine::Ref<engine::ParticleSystem> openEffect;
    engine::Ref<engine::ParticleSystem> prepareEffect;  // may be absent
    engine::Ref<engine::Rigidbody> wrapperRigidbody;
    std::function<void()> onOpened;
    std::string openTrigger = "Open";

    // Registers the animation events (the animator's clip events go to the helper).
    void Awake() override;
    // Plays the capsule's animation (its clip events) while the animator is enabled.
    void Update() override;

    // Stands at `position` under `parent` (keeping the world position), its animator on.
    void Place(const engine::Vector3& position, engine::Transform* parent);
    // The body is kinematic exactly when physics is off.
    void SetPhysics(bool on);
    void Open(std::function<void()> opened);
};
