#pragma once
// The capture draw's 3D claw machine: it rises into view, works while the draw request is out
// (lever, then a charging phase of zoom, dimming, bouncing, shaking and swaying while the walls
// kick the prize balls about) and, once the result is in and the machine has worked at least
// workAnimMinTime since the lever, lights up, squashes and drops one capsule per prize by the
// prize's rarity. It never decides prizes: it shows the items it is handed, or stops without.
// Main thread only; the frame loop's fixed steps move the capsules.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "proto/public/public.pb.h"

namespace engine {
class Animator;
class Camera;
class Light;
class ParticleSystem;
class Renderer;
class IRandomSource;
namespace tween {
class Tween;
}
}  // namespace engine
class AnimEventHelper;
class CameraEntity;
class WallBounce;

// Every box-shaped body under wallRoot gets a bouncer when created; all share one force range.
class CaptureGachaWallControl : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> wallRoot;
    std::vector<engine::Ref<WallBounce>> bouncers;

    void Awake() override;
    void EnableBounce(float minForce, float maxForce);
    void DisableBounce();
};

class CaptureGachaMachine : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using Curve = std::function<float(float)>;

    engine::Ref<engine::Animator> machineAnimator;
    engine::Ref<AnimEventHelper> animEventHelper;
    engine::Ref<engine::Light> sceneLight;
    float sceneLightIntensity = 1.1f;
    engine::Ref<engine::Transform> machine, machineEnterPoint, machineFinalPoint;
    Curve enterMoveCurve, enterScaleCurve;  // eases over [0, 1]; none: the default ease
    engine::Ref<engine::GameObject> machineEmoji[2];  // idle face, excited face
    engine::Ref<CaptureGachaWallControl> wallControl;
    float forceAmountMinOnDrop = 1, forceAmountMaxOnDrop = 1;
    float forceAmountMinOnCharging = 1, forceAmountMaxOnCharging = 1;
    engine::Ref<engine::Renderer> bgMeshRenderer;
    engine::Color bgMaterialLightColor{1, 1, 1, 1}, bgMaterialDarkColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Camera> machineCamera;
    float defaultFieldOfView = 52, zoomFieldOfView = 40;
    engine::Ref<engine::ParticleSystem> enterParticle, completeParticle;
    float shakeDuration = 10, shakeStrength = 0.1f;
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    float rotateAngle = 5, rotateDuration = 0.5f;
    float workAnimMinTime = 2.6f, sfxDelayTime = 0.5f;
    engine::Ref<engine::Transform> gachaContent;  // capsules spawn here, thrown along its forward
    std::vector<engine::Template> gachaTemplates;  // by rarity; a missing one drops nothing

    // The gaps between drops and the capsules' spins; a clock-seeded source unless set.
    std::shared_ptr<engine::IRandomSource> random;

    static constexpr const char* kSfxCoin = "SFX_Gacha_Coin";
    static constexpr const char* kSfxLever = "SFX_Gacha_Lever";
    static constexpr const char* kSfxCharging = "SFX_Gacha_Charging";
    static constexpr const char* kSfxDrop = "SFX_Gacha_Drop";

    CaptureGachaMachine();
    ~CaptureGachaMachine() override;
    void Awake() override;
    void OnDestroy() override;

    void PlayEnter(Action onEntered);
    void StartWork();
    void ShowResult(std::vector<public_::Item> items, Action onShown);
    void StopWithoutResult(Action onStopped);

    // The animation's "Charging" event.
    void StartCharging();
    // Capsules dropped by the running reveal (gone once it completes).
    const std::vector<engine::Ref<engine::GameObject>>& DroppedCapsules() const { return droppedCapsules_; }
    // The rarity of each of them.
    const std::vector<int32_t>& DroppedRarities() const { return droppedRarities_; }
    bool Working() const { return working_; }

private:
    using TweenPtr = std::shared_ptr<engine::tween::Tween>;
    void Reveal(bool withDrops);
    void DropCapsule(int32_t rarity);
    void SetFace(bool excited);
    void KillLoops();
    void ClearCapsules();
    engine::IRandomSource& Rng();

    TweenPtr bounceTween_, shakeTween_, swayTween_, lightTween_, resultWait_, enterTween_, revealTween_;
    double workStartTime_ = 0;
    bool working_ = false;
    std::vector<public_::Item> pendingRewards_;
    Action onResultShown_, onStopped_;
    std::vector<engine::Ref<engine::GameObject>> droppedCapsules_;
    std::vector<int32_t> droppedRarities_;
};

// The machine's small scene: its camera stacks the interface camera when created; shown, it turns
// the game camera off.
class CaptureGacha3DContent : public engine::Behaviour {
public:
    engine::Ref<CameraEntity> mainCamera;
    engine::Ref<CaptureGachaMachine> gachaMachine;

    void Awake() override;
    void Show();
    void Hide();
    void PlayEnter(CaptureGachaMachine::Action onEntered);
    void PlayResult(std::vector<public_::Item> items, CaptureGachaMachine::Action onShown);
};
