/*
 * Moves a cow along the track spline with a four-state machine and reacts to racers. Each fixed
 * step runs the current state, which sets the body's velocity, then steps the impulses, then lifts
 * the cow back to height 0. Momentum written during the impulse step therefore reaches the body in
 * the next step's state tick. Nothing moves until Init has supplied the track and started the
 * walk.
 */
#include "game/race/AnimalRoadBlock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/Spline.h"
#include "game/race/RaceAssets.h"
#include "game/app/GameOptions.h"
#include "game/race/CharacterView.h"
#include "game/survival/CharacterFightData.h"

namespace {
// Idle, walk and run differ only in speed, clip and time limit; the steering itself is in the base
// state.
class SimpleAnimalState : public RoadblockState {
public:
    SimpleAnimalState(AnimalRoadBlock& a, float speed, const char* clip, float animSpeed, float runTime = 0)
        : RoadblockState(a), speed_(speed), clip_(clip), animSpeed_(animSpeed), runTime_(runTime) {}
    void Enter() override {
        RoadblockState::Enter();
        animal_.speed = speed_;
        animal_.PlayAnimation(clip_, animSpeed_);
        elapsed_ = 0;
    }
    void FixedTick(float dt) override {
        RoadblockState::FixedTick(dt);
        // Zero means no time limit. Only Run passes one, 3 s, and drops back to Walk when it is
        // used up.
        if (runTime_ <= 0) return;
        elapsed_ += dt;
        if (runTime_ <= elapsed_) animal_.ChangeState(AnimalStateId::Walk);
    }

private:
    float speed_;
    const char* clip_;
    float animSpeed_, runTime_, elapsed_ = 0;
};
}  // namespace

// Projects the cow onto the spline, aims at a point a little further on, shifted by the radar's
// offset, and turns to face it. The velocity is set last, since it follows the new forward.
void RoadblockState::FixedTick(float dt) {
    engine::Transform* t = animal_.GetTransform();
    if (animal_.radar) {
        animal_.radar->Scan();
        switch (animal_.radar->GetResult()) {
            case Radar::Result::Left:
                // Left and Right name the side to steer to. The offset grows by 0.1 in each fixed
                // step, so ten steps on an unchanged heading shift the aim by one unit.
                steerOffset -= t->Right() * 0.1f;
                clearTimer = 0;
                break;
            case Radar::Result::Right:
                steerOffset += t->Right() * 0.1f;
                clearTimer = 0;
                break;
            case Radar::Result::None:
                clearTimer += dt;
                // The detour is kept until a full second has passed without a sighting, so a short
                // gap between obstacles does not swing the cow back into them.
                if (clearTimer >= 1) {
                    clearTimer = 0;
                    steerOffset = engine::Vector3::zero;
                }
                break;
        }
    }
    const auto* spline = animal_.Spline();
    const float length = animal_.trackLength;
    if (spline && length > 0) {
        const float p = spline->Project(t->Position());
        // Progress is a share of the track from 0 to 1, which makes 12 / length a margin of 12
        // units at each end. On a track of 240 the cow turns forward below 0.05 and back above
        // 0.95; in between it keeps its direction. The default look-ahead of 3 is then 0.0125.
        if (p < 12 / length) animal_.dir = 1;
        if (p > 1 - 12 / length) animal_.dir = -1;
        const float at = std::clamp(p + animal_.targetLenght / length * static_cast<float>(animal_.dir), 0.0f, 1.0f);
        engine::Vector3 aim = spline->EvaluatePosition(at) + steerOffset;
        aim.y = t->Position().y + steerOffset.y;
        engine::Vector3 d = aim - t->Position();
        d.y = 0;
        // An aim right at the cow gives no direction to look in, so the old rotation stays.
        if (d.sqrMagnitude() > 1e-8f) t->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::Normalize(d)));
    }
    // The constant -2 brings an airborne cow down; SetVelocity drops the downward part once it is
    // on the ground.
    animal_.SetVelocity(t->Forward() * animal_.speed + animal_.momentum + engine::Vector3{0, -2, 0});
}

void KnockedOverState::Enter() {
    RoadblockState::Enter();
    // Exit lifts this exclusion and hides the effect, so the state must be left through the state
    // machine, or racers would keep passing through the cow.
    animal_.ExcludeLayers({"Player", "Turbo_AI"});
    if (GameOptions::Instance().sfxOn) ++animal_.soundsPlayed;
    animal_.PlayAnimation("Idle", 1);
    animal_.ShowSlowDown();
    knockTimer = 0;
    fallTimer = 0;
    const float mess = animal_.Mess;
    const float len = animal_.normal.magnitude();
    // A zero normal gives no sideways push instead of a division by zero; the upward impulse below
    // still applies.
    const engine::Vector3 n = len > 0.00001f ? animal_.normal / len : engine::Vector3::zero;
    // Both pushes shrink as `Mess` grows: at 1 they are 10 along the normal and 45 up, at 2 they
    // are 5 and 22.5.
    animal_.AddImpulse(Impulse(n * (10 / mess), 1.0f, &animal_));
    animal_.AddImpulse(Impulse(engine::Vector3::up * (45 / mess), 0.2f, &animal_));
}

void KnockedOverState::FixedTick(float dt) {
    fallTimer += dt;
    // The base tick is not called, so the cow neither steers nor walks while down. The downward
    // speed starts near 2.5 and reaches about 4 after 1.5 s, on top of the momentum from the
    // impulses.
    animal_.SetVelocity(animal_.momentum + engine::Vector3{0, -1, 0} * (fallTimer + 2.5f));
    knockTimer += dt;
    if (knockTimer > knockDuration) animal_.ChangeState(AnimalStateId::Walk);
}

void KnockedOverState::Exit() {
    animal_.ClearExcludedLayers();
    animal_.HideSlowDown();
}

// The order of the Add calls must match AnimalStateId, because ChangeState passes the enum's
// number to the state machine.
AnimalRoadBlock::AnimalRoadBlock() : impulses_(this) {
    states_.Add(std::make_unique<SimpleAnimalState>(*this, 0.0f, "Idle", 1.0f));
    states_.Add(std::make_unique<SimpleAnimalState>(*this, 5.0f, "Move", 1.5f));
    states_.Add(std::make_unique<SimpleAnimalState>(*this, 12.0f, "Run", 3.5f, 3.0f));
    auto knocked = std::make_unique<KnockedOverState>(*this);
    // The state machine owns the state; this pointer stays valid because moving the unique_ptr
    // does not move the object.
    knocked_ = knocked.get();
    states_.Add(std::move(knocked));
}

AnimalRoadBlock::~AnimalRoadBlock() = default;

void AnimalRoadBlock::ExcludeLayers(std::initializer_list<std::string_view> names) {
    // Fetched on demand for a call that comes before Awake.
    if (!collider_) collider_ = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    if (collider_) collider_->excludeLayers = engine::LayerMask::GetMask(names);
}

void AnimalRoadBlock::ClearExcludedLayers() {
    if (collider_) collider_->excludeLayers = 0;
}

bool AnimalRoadBlock::IgnoresRacers() const {
    const int32_t racers = (1 << RaceAssets::kPlayerLayer) | (1 << RaceAssets::kAiLayer);
    // One of the two layers being excluded is enough.
    return collider_ && (collider_->excludeLayers & racers) != 0;
}

void AnimalRoadBlock::ShowSlowDown() {
    for (const auto& p : slowDown_) {
        if (!p) continue;
        // HideSlowDown deactivates the objects, so they are switched on first; stop, clear and
        // play then restart an effect that is still running from an earlier knock.
        if (!p->GetGameObject()->ActiveSelf()) p->GetGameObject()->SetActive(true);
        p->Stop(false);
        p->Clear(false);
        p->Play(false);
    }
}

void AnimalRoadBlock::HideSlowDown() {
    for (const auto& p : slowDown_)
        if (p && p->GetGameObject()->ActiveSelf()) p->GetGameObject()->SetActive(false);
}

void AnimalRoadBlock::Awake() {
    body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    collider_ = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    slowDown_.clear();
    if (engine::Transform* fx = GetTransform()->Find("EffectRoot/Operate_Slow_Down"))
        for (auto* p : fx->GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) slowDown_.emplace_back(p);
    HideSlowDown();
    if (!radar) radar = engine::Ref<Radar>(GetComponent<Radar>());
}

void AnimalRoadBlock::Init(std::shared_ptr<const engine::CatmullRomSpline> spline) {
    spline_ = std::move(spline);
    // Without a spline the length is 0: the cow then walks straight ahead, and the startle trigger
    // does nothing.
    trackLength = spline_ ? spline_->Length() : 0;
    ChangeState(AnimalStateId::Walk);
    dir = 1;
    initialised_ = true;
}

void AnimalRoadBlock::SetVelocity(const engine::Vector3& v) {
    if (!body_) return;
    engine::Vector3 w = v;
    // The track is flat ground: what would sink below it stays on it.
    if (GetTransform()->Position().y <= 0 && w.y < 0) w.y = 0;
    body_->velocity = w;
}

void AnimalRoadBlock::PlayAnimation(const char* clip, float animSpeed) {
    animation = clip;
    animationSpeed = animSpeed;
}

void AnimalRoadBlock::FixedUpdate() {
    if (!initialised_) return;
    states_.FixedTick(engine::Time::FixedDeltaTime());
    impulses_.Step();
    engine::Transform* t = GetTransform();
    // Catches a cow that has already sunk below the ground; SetVelocity only prevents further
    // sinking.
    if (t->Position().y < 0) t->SetPosition({t->Position().x, 0, t->Position().z});
}

void AnimalRoadBlock::OnTriggerEnter(engine::Collider* other) {
    // A cow that is knocked over cannot be startled, or the change of state would cut its stun
    // short.
    if (!other || State() == AnimalStateId::Blackout || other->isTrigger) return;
    engine::GameObject* go = other->GetGameObject();
    if (!go->CompareTag("Player") && !go->CompareTag("Turbo_AI")) return;
    auto* view = go->GetComponent<CharacterView>();
    if (!spline_ || trackLength <= 0) return;
    const float a = spline_->Project(GetTransform()->Position());
    const engine::Vector3 target =
        spline_->EvaluatePosition(std::clamp(a + targetLenght / trackLength * static_cast<float>(dir), 0.0f, 1.0f));
    const engine::Vector3 toTarget = target - GetTransform()->Position();
    const engine::Vector3 racerForward = go->GetTransform()->Forward();
    // Less than 90 degrees between the way to the cow's next aim and the racer's forward means
    // both travel the same way. A zero vector has no angle and counts as the same way.
    const bool same = toTarget.magnitude() == 0 || racerForward.magnitude() == 0 || engine::Vector3::Angle(toTarget, racerForward) < 90;
    auto run = [this] {
        if (State() == AnimalStateId::Run) states_.Change(static_cast<int32_t>(AnimalStateId::Walk));  // restarts its 3 s
        ChangeState(AnimalStateId::Run);
    };
    if (same) {
        // The racer's own progress is preferred, and the projection serves when there is no data.
        // With the cow at 0.40, a racer at 0.35 sets off a run, while one at 0.40 or 0.45 leaves
        // it walking.
        const float racerAt = view && view->Data() ? view->Data()->progress : spline_->Project(go->GetTransform()->Position());
        if (a <= racerAt)
            ChangeState(AnimalStateId::Walk);
        else
            run();
    } else {
        // The cow flees the way the racer is heading. The turn shows at the next steering step,
        // where the margin at a track end can still override it.
        dir = -dir;
        run();
    }
}

void AnimalRoadBlock::KnockOut(const engine::Vector3& n) {
    // Must be stored before the change of state, because KnockedOverState::Enter reads it to aim
    // the push.
    normal = n;
    ChangeState(AnimalStateId::Blackout);
}
