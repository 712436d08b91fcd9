/*
 * Moves a non-player character through its requests. StartNextAction takes a request and
 * TryStartRequest either begins it on the spot or walks to the target's slot; FixedUpdate notices
 * the arrival and starts the interaction, or gives up on a blocked approach. SlowUpdate renews the
 * destination and Update sets speed and facing. A vehicle bump switches motion_ from Normal to
 * Fly, then Wait, then back, and those three updates leave movement alone meanwhile because tweens
 * own the transform.
 */
#include "game/survival/CharacterNPC.h"

#include <cmath>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tween.h"
#include "engine/tween/RotateBy.h"
#include "engine/tween/TweenShapes.h"
#include "game/survival/CharacterAttributes.h"
#include "game/kit/AudioController.h"
#include "game/kit/EffectPool.h"
#include "game/homeland/BackItemManager.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/Interactable.h"
#include "game/survival/WorkerTasks.h"
#include "game/guide/PlayerProximityDetected.h"
#include "protocol/model/ModelConstants.h"

namespace tw = engine::tween;

void CharacterNPC::Awake() {
    Character::Awake();
    // Starts as the current position, so the first SlowUpdate does not send the character
    // elsewhere.
    destination_ = GetTransform()->Position();
    facing_ = GetTransform()->Forward();
    pathfind_ = GetComponent<CharacterPathfind>();
    tree_ = GetComponent<engine::BehaviourTree>();
    proximity_ = GetComponentInChildren<PlayerProximityDetected>(true);
}

void CharacterNPC::Init(const NpcSpawnArgs& args, const std::map<int32_t, float>& attributes) {
    // Stored before Character::Init because OnInit reads it.
    config_ = args;
    Character::Init();
    SetBaseAttributes(attributes);
}

void CharacterNPC::SetBaseAttributes(const std::map<int32_t, float>& attributes) {
    Data().BaseAttributes = attributes;
    OnAttributesChanged();
}

void CharacterNPC::OnAttributesChanged() {
    Attributes().Recompute();
    // The cast drops the fraction: a storage of 3.9 counts as 3.
    if (backItems_) backItems_->Init(static_cast<int32_t>(Attributes().FinalValue(BasicAttr::Storage)));
}

void CharacterNPC::OnInit() {
    // The second test keeps an existing manager when OnInit runs again.
    if (config_.HasBackItems && !backItems_) {
        auto* go = engine::GameObject::Create("BackItemManager", GetTransform());
        go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
        backItems_ = go->AddComponent<BackItemManager>();
    }
    if (pathfind_) {
        pathfind_->SetSpeed(GetMoveSpeed());
        pathfind_->SetAvoidancePriority(config_.AvoidancePriority);
    }
    if (tree_) {
        // Task types are registered and the "CharacterNpc" variable is set before the tree is
        // enabled, so its tasks can find both when they start.
        worker_tasks::RegisterAll();
        if (!GetComponent<engine::BehaviourTreeRunner>()) GetGameObject()->AddComponent<engine::BehaviourTreeRunner>();
        // An empty path keeps the behaviour already set on the tree.
        if (!config_.BehaviourTreePath.empty()) tree_->externalBehaviour = config_.BehaviourTreePath;
        tree_->SetVariable("CharacterNpc", this);
        tree_->EnableBehavior();
    }
}

void CharacterNPC::OnRelease() {
    if (tree_) tree_->DisableBehavior();
}

void CharacterNPC::GoTo(const engine::Vector3& point) {
    // Has to come first: it may call StopMoving, which would clear navigating_ and reset
    // destination_.
    StopCurrentAction();
    navigating_ = true;
    destination_ = point;
    if (pathfind_) pathfind_->SetDestination(point);
}

// Unlike GoTo, also clears the actions before walking.
void CharacterNPC::MoveTo(const engine::Vector3& point) {
    ClearActions();
    GoTo(point);
}

// Walks to a slot of the target. The pending action is read before SetCurrentRequest and put back
// after it, so it is still there on arrival.
void CharacterNPC::ApproachTarget(Interactable* target, bool resumed) {
    if (!target) return;
    navigating_ = true;
    ActionBasic* pending = PendingAction();
    // A null action marks the request as an approach only; StopMoving recognises it by that and
    // drops it.
    SetCurrentRequest(InteractionTask{nullptr, target, target->GetTransform()->Position(), resumed});
    SetPendingAction(pending);
    // Remembered so that SlowUpdate keeps asking for the same slot if the target moves.
    standSlot = target->ChooseSlot(this, ground_layer);
    destination_ = target->GetSlotPosition(ground_layer, standSlot);
    if (pathfind_) pathfind_->SetDestination(destination_);
}

void CharacterNPC::StopMoving() {
    navigating_ = false;
    // Only an approach is dropped; a request that carries an action stays current. The pending
    // action survives either way.
    if (CurrentRequest() && !CurrentRequest()->Action) {
        ActionBasic* pending = PendingAction();
        SetCurrentRequest(std::nullopt);
        SetPendingAction(pending);
    }
    destination_ = GetTransform()->Position();
    if (pathfind_) pathfind_->Stop();
    if (CharacterAnim* a = Anim()) a->StopActionAnim();
}

// True also for a null target or when the configuration does not ask to avoid full targets.
bool CharacterNPC::TargetHasRoom(Interactable* target) const {
    return !(config_.AvoidFullTargets && target && target->IsFull());
}

// Also checked on the way by FixedUpdate, so a walk can be given up before arrival.
bool CharacterNPC::TargetNotBusy(Interactable* target) const {
    return !(config_.AvoidBusyTargets && target && target->IsFullSettled());
}

// Without a pathfinder this is never true, so FixedUpdate starts no interaction on arrival.
bool CharacterNPC::HasArrived() const { return pathfind_ && pathfind_->HasArrived(); }

void CharacterNPC::LowerAvoidancePriority() {
    if (pathfind_) pathfind_->SetAvoidancePriority(ModelConstants::MaxAvoidancePriority);
}

void CharacterNPC::RestoreAvoidancePriority() {
    if (pathfind_) pathfind_->SetAvoidancePriority(config_.AvoidancePriority);
}

// While a pause is running a second call is ignored, its callback included.
void CharacterNPC::PauseFor(float seconds, std::function<void()> callback) {
    if (paused_) return;
    StopMoving();
    paused_ = true;
    pauseDue_ = engine::Time::GameTime() + seconds;
    pauseCallback_ = std::move(callback);
}

// Ends the pause early and discards the callback without calling it.
void CharacterNPC::Resume() {
    paused_ = false;
    pauseDue_ = -1;
    pauseCallback_ = nullptr;
}

void CharacterNPC::BeginInteraction(Interactable* target, bool resumed) {
    StopMoving();
    Character::BeginInteraction(target, resumed);
}

void CharacterNPC::InterruptWithAction(ActionBasic* action, Interactable* target, bool resumed) {
    if (CurrentRequest()) {
        InteractionTask r = *CurrentRequest();
        // Records where the character was heading before the interruption; StartNextAction walks
        // to a request's Position when the request cannot start.
        r.Position = destination_;
        SetCurrentRequest(r);
    }
    Character::InterruptWithAction(action, target, resumed);
}

void CharacterNPC::AbortCurrentAction() {
    Character::AbortCurrentAction();
    StopMoving();
}

void CharacterNPC::StopCurrentAction() {
    if (PendingAction()) StopMoving();
    Character::StopCurrentAction();
}

void CharacterNPC::StartNextAction() {
    if (RequestQueue().empty()) return;
    const InteractionTask r = PopRequest();
    // A request that cannot start becomes a plain walk to its stored position.
    if (!TryStartRequest(r)) GoTo(r.Position);
}

// An action that can be performed without a target begins at once. With a target it becomes
// pending and the character walks there first. If there is no action, or it cannot be performed,
// the character still approaches a target that accepts it, without setting a pending action here.
// False means nothing was started.
bool CharacterNPC::TryStartRequest(const InteractionTask& request) {
    Interactable* target = request.Target;
    if (request.Action && request.Action->CanPerform(this, target)) {
        if (!target) {
            SetPendingAction(request.Action);
            BeginInteraction(nullptr, request.Resumed);
            return true;
        }
        if (!CanApproach(target)) return false;
        // Set before ApproachTarget, which carries the pending action over.
        SetPendingAction(request.Action);
    } else if (!target || !CanApproach(target)) {
        return false;
    }
    ApproachTarget(target, request.Resumed);
    return true;
}

// Chooses a slot anew and does not store it in standSlot. The target must not be null.
engine::Vector3 CharacterNPC::GetStandPosition(Interactable* target) {
    return target->GetSlotPosition(ground_layer, target->ChooseSlot(this, ground_layer));
}

void CharacterNPC::FacePoint(const engine::Vector3& point) {
    engine::Vector3 d = point - GetTransform()->Position();
    d.y = 0;
    const float len = d.magnitude();
    // A point 3 across and 4 ahead has length 5 and gives (0.6, 0, 0.8). A point almost underfoot
    // gives a zero vector, which avoids dividing by zero and makes Update skip the turn.
    facing_ = len <= 1e-5f ? engine::Vector3{} : d / len;
}

bool CharacterNPC::IsMoving() const { return pathfind_ && pathfind_->IsMoving(); }

engine::Vector3 CharacterNPC::Velocity() const {
    return pathfind_ && pathfind_->Agent() ? pathfind_->Agent()->velocity() : engine::Vector3{};
}

engine::Vector3 CharacterNPC::Forward() const { return pathfind_ ? pathfind_->Forward() : GetTransform()->Forward(); }

void CharacterNPC::SlowUpdate() {
    if (motion_ != NpcMotionMode::Normal) return;
    // The slot's position is read again because the target may have moved since the walk began.
    if (const InteractionTask* r = CurrentRequest(); r && r->Target) destination_ = r->Target->GetSlotPosition(ground_layer, standSlot);
    if (pathfind_) pathfind_->SetDestinationIfActive(destination_);
}

void CharacterNPC::Update() {
    // The small margin lets a pause end on time despite rounding in the added seconds.
    if (paused_ && pauseDue_ >= 0 && engine::Time::GameTime() + 1e-9 >= pauseDue_) {
        paused_ = false;
        pauseDue_ = -1;
        // The callback is moved out and the pause cleared before the call, so the callback may
        // itself start a new pause.
        auto cb = std::move(pauseCallback_);
        pauseCallback_ = nullptr;
        if (cb) cb();
    }
    // Placed after the pause check, so a pause can still run out while the character is flying or
    // stunned.
    if (motion_ != NpcMotionMode::Normal) return;
    Character::Update();
    engine::NavAgent* agent = pathfind_ ? pathfind_->Agent() : nullptr;
    if (IsNavigating() && agent && agent->hasPath()) {
        const engine::Vector3 to = agent->steeringTarget() - GetTransform()->Position();
        if (to.magnitude() > 0.1f) facing_ = to / to.magnitude();
    }
    // Read again on each update, so a changed speed attribute acts during the walk.
    if (pathfind_) pathfind_->SetSpeed(GetMoveSpeed());
    if (facing_rotate && facing_.sqrMagnitude() > 0) {
        const engine::Quaternion want = engine::Quaternion::LookRotation(facing_, engine::Vector3::up);
        const engine::Quaternion now = GetTransform()->Rotation();
        GetTransform()->SetRotation(engine::Quaternion::RotateTowards(now, want, 250.0f * engine::Time::FixedDeltaTime()));
    }
}

void CharacterNPC::FixedUpdate() {
    if (motion_ != NpcMotionMode::Normal) return;
    // Taken once, so what BeginInteraction changes cannot also trigger the branch after it.
    const bool n = IsNavigating(), m = HasMoveOnlyRequest(), a = HasArrived();
    // Gives up the approach when the target has filled up before the character got there.
    if (n && m && !a && CurrentRequest()->Target && !TargetNotBusy(CurrentRequest()->Target)) {
        AbortCurrentAction();
        return;
    }
    // Both arguments are passed by value, so they stay valid when StopMoving, inside
    // BeginInteraction, drops the request they came from.
    if (n && m && a) BeginInteraction(CurrentRequest()->Target, CurrentRequest()->Resumed);
    else if (n && !m && a) StopMoving();
    // Asks IsNavigating again because the lines above may have ended the walk. A path that does
    // not reach its goal is abandoned.
    if (IsNavigating() && pathfind_ && pathfind_->HasPath() && !pathfind_->IsPathComplete()) AbortCurrentAction();
}

bool CharacterNPC::OnVehicleBump(Character* rider) {
    // A rider does not bump itself.
    return rider && rider != this && OnVehicleBump(rider->GetTransform()->Position());
}

bool CharacterNPC::OnVehicleBump(const engine::Vector3& bumper) {
    // A character already in the air, or inside such an interaction, is not thrown, and false
    // tells the caller so.
    if (motion_ == NpcMotionMode::Fly || insideEnvInteraction) return false;
    // Only a bump from Normal asks for the current action again. One during the stun starts a new
    // flight without adding a second request.
    if (motion_ == NpcMotionMode::Normal) RequestAction(CurrentAction(), CurrentTarget(), true);
    motion_ = NpcMotionMode::Fly;
    if (CharacterAnim* anim = Anim()) anim->ForceState(MoveState::Sit);
    if (pathfind_) pathfind_->SetAgentState(true, true);
    const engine::Vector3 start = GetTransform()->Position();
    engine::Vector3 dir = start - bumper;
    dir.y = 0;
    const float len = dir.magnitude();
    // The distance counts from the bumper, not from the character: bumped from x = 0 while
    // standing at x = 2, with a flyDistance of 5, it lands at x = 5. If both are at the same place
    // there is no direction, and the bumper's position is used.
    engine::Vector3 landing = len > 1e-5f ? bumper + dir / len * flyDistance : bumper;
    landing.y = 0;
    engine::NavMeshHit hit;
    // A landing point with walkable mesh within 1 unit is kept. Otherwise random points are tried
    // at a radius growing by 1 up to searchRadius, and if none fits, the character comes down
    // where it started.
    if (!engine::NavMesh::SamplePosition(landing, &hit, 1.0f, engine::NavMesh::kAllAreas)) {
        bool found = false;
        for (float r = 1; r <= searchRadius && !found; r += 1) {
            const engine::Vector3 p = landing + engine::Random::InsideUnitSphere() * r;
            if (engine::NavMesh::SamplePosition(p, &hit, 1.0f, engine::NavMesh::kAllAreas)) landing = hit.position, found = true;
        }
        if (!found) landing = start;
    }
    engine::Transform* t = GetTransform();
    // Across: one full turn in a random direction while gliding to the landing point.
    if (flight_) flight_->Kill(false);
    flight_ = tw::NewSequence();
    const float turn = engine::Random::Range(0, 2) == 0 ? -360.0f : 360.0f;
    flight_->Append(tw::DOLocalRotateBy(t, {0, turn, 0}, flyDuration)->SetEase(tw::Ease::Linear).shared_from_this());
    // Moves x and z only and passes the current y through, because the arc sequence drives the
    // height of the same transform at the same time.
    flight_->Join(tw::ToVector3([t] { return t->Position(); },
                                [t](const engine::Vector3& p) { t->SetPosition({p.x, t->Position().y, p.z}); }, landing,
                                flyDuration)
                      ->SetEase(tw::Ease::OutQuad)
                      .shared_from_this());
    // The tweens hold raw pointers to the transform and this component, so they are tied to the
    // object's lifetime.
    flight_->SetLink(GetGameObject());
    // Up and down: the rise, the stun effect a third of the flight after the apex, the fall and the
    // landing, the stun, the recovery.
    auto height = [t](float to, float duration, tw::Ease ease) {
        return tw::ToFloat([t] { return t->Position().y; },
                           [t](const float& y) { t->SetPosition({t->Position().x, y, t->Position().z}); }, to, duration)
            ->SetEase(ease)
            .shared_from_this();
    };
    if (arc_) arc_->Kill(false);
    arc_ = tw::NewSequence();
    // With a flyDuration of 0.9, the apex is at 0.45 s, the effect at 0.75 s and the landing at
    // 0.9 s; Recover follows stunDuration later.
    arc_->Append(height(start.y + flyHeight, flyDuration / 2, tw::Ease::OutQuad));
    arc_->AppendCallback([this] {
        // A separate delayed call, so it does not hold back the fall that follows in the sequence.
        tw::DelayedCall(flyDuration / 3, [this] { EffectPool::Play("HCFX_Stun", {0, 1.8f, 0}, GetTransform(), 0.7f); })
            ->SetLink(GetGameObject());
    });
    arc_->Append(height(landing.y, flyDuration / 2, tw::Ease::InQuad));
    arc_->AppendCallback([this] { Land(); });
    arc_->AppendInterval(stunDuration);
    arc_->AppendCallback([this] { Recover(); });
    arc_->SetLink(GetGameObject());
    return true;
}

// Squashes the body and rocks it at the same time. Scaling takes 1 s and rocking 0.7 s, and both
// end at rest: scale 1 and the angles read at the start.
void CharacterNPC::Squash() {
    engine::Transform* t = GetTransform();
    if (squash_) squash_->Kill(false);
    // A tilt of 20 to 40 degrees to a random side.
    auto tilt = [] {
        const float a = engine::Random::Range(20.0f, 40.0f);
        return engine::Random::Range(0, 2) == 0 ? -a : a;
    };
    const float tilt1 = tilt(), tilt2 = tilt();
    const engine::Vector3 e = t->LocalEulerAngles();
    auto scale = tw::NewSequence();
    scale->Append(tw::DOScale(t, {1.2f, 0.8f, 1.2f}, 0.2f)->SetEase(tw::Ease::OutBack).shared_from_this());
    scale->Append(tw::DOScale(t, {1, 1, 1}, 0.8f)->SetEase(tw::Ease::OutBack).shared_from_this());
    auto rock = tw::NewSequence();
    // A tilt of 30 leans 15 degrees one way, then 9 the other, then returns to the starting angle.
    rock->Append(tw::DOLocalRotate(t, {e.x - tilt1 * 0.5f, e.y, e.z - tilt2 * 0.5f}, 0.2f)->SetEase(tw::Ease::OutSine).shared_from_this());
    rock->Append(tw::DOLocalRotate(t, {e.x + tilt1 * 0.3f, e.y, e.z + tilt2 * 0.3f}, 0.25f)->SetEase(tw::Ease::InSine).shared_from_this());
    rock->Append(tw::DOLocalRotate(t, e, 0.25f)->SetEase(tw::Ease::OutSine).shared_from_this());
    squash_ = tw::NewSequence();
    squash_->Append(scale);
    squash_->Join(rock);
    squash_->SetLink(GetGameObject());
}

void CharacterNPC::Land() {
    // Wait keeps the updates off during the stun, yet lets a new bump throw the character again.
    motion_ = NpcMotionMode::Wait;
    Squash();
    // Does nothing if Sit is still the applied state, since ForceState returns at once for an
    // unchanged one.
    if (CharacterAnim* anim = Anim()) anim->ForceState(MoveState::Sit);
}

void CharacterNPC::Recover() {
    // From here SlowUpdate hands destination_ to the pathfinder again, so an unfinished walk can
    // go on.
    motion_ = NpcMotionMode::Normal;
    if (CharacterAnim* anim = Anim()) anim->ForceState(MoveState::Idle);
    if (pathfind_) pathfind_->SetAgentState(true, false);
}

void CharacterNPC::PlaySound(const std::string& name, bool loop, float volume) {
    // The shared controller gets only the name and volume; loop plays no part on this path.
    if (config_.UseSharedAudio) {
        AudioController::Instance().PlaySound(name, volume);
        return;
    }
    Character::PlaySound(name, loop, volume);
}
