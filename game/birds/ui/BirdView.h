#pragma once
// The scene view of one bird: plays its animation triggers (the speed kept as recorded state),
// owns the trigger sphere (1.5 x the warning range) whose player enter, stay and exit it hands to
// the model's callbacks, shows the rare glow except while flying, and flies a path of points
// linearly over a duration, facing one direction. `InView` is set by the photo mode while the bird
// is framed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/survival/TriggerRelay.h"

namespace engine {
class Animator;
class SphereCollider;
class Collider;
class SkinnedMeshRenderer;
}  // namespace engine

struct BirdViewModel {
    std::function<void(Character*)> onPlayerEnter, onPlayerExit, onPlayerStay;
    float warningRange = 0;
    bool isRare = false;
};

class BirdView : public engine::Behaviour, public ITriggerListener {
public:
    engine::Animator* animator = nullptr;  // optional
    engine::SphereCollider* meshCenter = nullptr;  // the box's sphere
    engine::Transform* center = nullptr;           // the point visibility rays aim at
    engine::Collider* meshCollider = nullptr;      // what the rays hit
    // The first skinned mesh among the bird's objects: its bounds' centre is what the frame frames
    // (found on first use).
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    bool warnedNoSkinnedMesh = false;
    TriggerRelay* trigger = nullptr;
    engine::SphereCollider* sphere = nullptr;
    bool InView = false;
    // Recorded state.
    std::string lastTrigger;
    float animSpeed = 1;
    bool glow = false;

    void Init(BirdViewModel model);
    const BirdViewModel& Model() const { return model_; }
    void Play(const std::string& trigger, float speed);
    void SetAnimSpeed(float speed);
    // Follows `points` from the current position over `duration` seconds (the segments evenly in
    // time, eased by `ease` when set), looking along `facing` on every update; then `onArrived`.
    // No points: arrives in the next update.
    void FlyPath(std::vector<engine::Vector3> points, float duration, engine::Vector3 facing,
                 std::function<void()> onArrived, std::function<float(float)> ease = nullptr);
    bool Flying() const { return flying_; }
    void StopFlight();

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnActorStay(Character* actor) override;
    void Update() override;

private:
    void RefreshGlow();
    BirdViewModel model_;
    std::vector<engine::Vector3> path_;
    engine::Vector3 start_{}, facing_{};
    float duration_ = 0, elapsed_ = 0;
    bool flying_ = false;
    std::function<void()> arrived_;
    std::function<float(float)> ease_;
};
