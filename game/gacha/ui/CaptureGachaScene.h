#pragma once
// The capture machine's scene as a template ("CaptureGacha3DContent"): the machine with its
// faces, light, background, camera, particles and animator (a lever clip raising "Coin",
// "Lever" and "Charging"), box walls around a heap of prize balls, and one capsule template per
// rarity ("CaptureGachaCapsule_<rarity>", tinted by rarity). Registered once, on first use.
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}
class AnimEventHelper;

namespace CaptureGachaScene {
inline constexpr const char* kTemplate = "CaptureGacha3DContent";
inline constexpr const char* kCapsulePrefix = "CaptureGachaCapsule_";
inline constexpr float kLeverClipSeconds = 1.2f;
void RegisterTemplates();
}  // namespace CaptureGachaScene

// Plays the animator's clip each frame (game time) and forwards its events to the helper; a
// trigger whose clip has played once is consumed, so the clip plays once per trigger.
class AnimatorEventRelay : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimEventHelper> helper;
    void Awake() override;
    void Update() override;

private:
    void OnEvent(const std::string& name);
};
