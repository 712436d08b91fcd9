/*
 * Keeps a wanted move state apart from the one last pushed to the animator. SetMoveState and the
 * idle timer write requested_; Update passes it through CalMoveStateFunc and hands a changed
 * result to ForceState, which fires the trigger and sets the integer. Actions run beside this
 * through a bool, the farm layer's weight and animatorSpeed_, which moving and actions share, so
 * the last writer wins. Awake has to find the animator first; without one, the calls only keep
 * their own state.
 */
#include "game/survival/CharacterAnim.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

// Clip names accepted for each action bool. An action absent here leaves animatorSpeed_ alone in
// SetActionAnim and gets the length 1 from GetActionClipLength.
const std::map<std::string, std::set<std::string>>& ActionClipNames() {
    static const std::map<std::string, std::set<std::string>> names{
        {"Felling", {"Logging"}}, {"Gathering", {"Punch_B", "punch_B", "PUNCH B", "Collection"}}, {"Mining", {"Mining"}}};
    return names;
}

// Trigger fired on entering a state; nullptr means the state is driven by the "MoveState" integer
// alone.
const char* StateTrigger(MoveState s) {
    switch (s) {
        case MoveState::IdleB: return "IdleB";
        case MoveState::IdleC: return "IdleC";
        case MoveState::IdleD: return "IdleD";
        case MoveState::IdleE: return "IdleE";
        case MoveState::IdleF: return "IdleF";
        case MoveState::Sit: return "Sit";
        case MoveState::HighFive: return "HighFive";
        case MoveState::Dance: return "Dance";
        case MoveState::Applaud: return "Applaud";
        case MoveState::Victory: return "Victory";
        default: return nullptr;
    }
}

}  // namespace

void CharacterAnim::Awake() {
    animator_ = GetComponentInChildren<engine::Animator>(true);
    if (animator_) {
        animatorSpeed_ = animator_->speed;
        baseLayer_ = animator_->GetLayerIndex("Base Layer");
        farmLayer_ = animator_->GetLayerIndex("FarmlandAction");
        vehicleLayer_ = animator_->GetLayerIndex("VehicleLayer");
        animator_->SetLayerWeight(farmLayer_, 0);
        animator_->eventSink = engine::Delegate<void(const std::string&)>(this, &CharacterAnim::OnClipEvent);
    }
    requested_ = MoveState::Idle;
}

void CharacterAnim::Update() {
    // A negative idleDue_ means the timer is off, so the sign is tested before the time.
    if (idleDue_ >= 0 && engine::Time::GameTime() >= idleDue_) {
        requested_ = idleVariants.empty() ? requested_
                                          : idleVariants[static_cast<size_t>(engine::Random::Range(
                                                0, static_cast<int32_t>(idleVariants.size())))];
        idleDue_ = engine::Time::GameTime() + engine::Random::Range(4.0f, 8.0f);
    }
    if (!animator_) return;
    // Written on every update, so a change to animatorSpeed_ reaches the animator here and not
    // where it was made.
    animator_->speed = animatorSpeed_;
    const MoveState s = CalMoveStateFunc ? CalMoveStateFunc(requested_) : requested_;
    if (s != applied_) ForceState(s);
    if (s == MoveState::Move) animator_->SetFloat("MoveSpeed", MoveSpeedFunc ? MoveSpeedFunc() : 1.0f);
    animator_->Advance(engine::Time::DeltaTime());
}

void CharacterAnim::SetMoveState(MoveState s, bool applyNow) {
    requested_ = s;
    // applied_ is left as it was, so the next Update still runs ForceState if the resolved state
    // differs from it.
    if (applyNow && animator_) animator_->SetInteger("MoveState", static_cast<int32_t>(s));
}

void CharacterAnim::ForceState(MoveState s) {
    if (s == applied_) return;
    // Set before UpdateMoveAnimSpeed, which acts only when applied_ is already Move.
    applied_ = s;
    UpdateMoveAnimSpeed();
    if (!animator_) return;
    if (const char* t = StateTrigger(s)) animator_->SetTrigger(t);
    animator_->SetInteger("MoveState", static_cast<int32_t>(s));
}

void CharacterAnim::UpdateMoveAnimSpeed() {
    if (applied_ != MoveState::Move) return;
    const float b = BaseMoveSpeedFunc ? BaseMoveSpeedFunc() : 1.0f;
    animatorSpeed_ = MoveAnimSpeedFor(b);
}

// The clamp comes before the modifier, so a modifier other than 1 can take the result out of the
// range. With the defaults, speed 4 gives 4 x 0.25 x 1 = 1, speed 1 gives 0.25 raised to 0.5, and
// speed 10 gives 2.5 cut to 1.5.
float CharacterAnim::MoveAnimSpeedFor(float speed) const {
    return moveAnimSpeedModify *
           std::clamp(speed * 0.25f * (maxMoveAnimSpeed - minMoveAnimSpeed), minMoveAnimSpeed, maxMoveAnimSpeed);
}

void CharacterAnim::SetActionAnim(const std::string& name, bool on) {
    // The previous action's bool goes off first, so two action bools are not left on when one
    // action replaces another.
    if (animator_ && !activeActionBool_.empty()) animator_->SetBool(activeActionBool_, false);
    if (on) activeActionBool_ = name;
    if (animator_ && !name.empty()) {
        animator_->SetBool(name, on);
        animator_->SetLayerWeight(farmLayer_, on ? 1.0f : 0.0f);
    }
    if (name.empty() || !ActionClipNames().count(name)) return;
    animatorSpeed_ = on && CalAtkSpeedFunc ? CalAtkSpeedFunc(GetActionClipLength(name)) : 1.0f;
}

void CharacterAnim::StopActionAnim() {
    if (!activeActionBool_.empty() && animator_) {
        animator_->SetBool(activeActionBool_, false);
        animator_->SetLayerWeight(farmLayer_, 0);
    }
    // Puts the walking speed back after an action changed it, but only if Move is the applied
    // state.
    UpdateMoveAnimSpeed();
    activeActionBool_.clear();
}

float CharacterAnim::GetActionClipLength(const std::string& name) const {
    auto names = ActionClipNames().find(name);
    if (names == ActionClipNames().end() || !animator_ || !animator_->controller()) return 1;
    // The match is on the clip's own name, not on the bool it is stored under; the first match
    // wins.
    for (const auto& [boolName, clip] : animator_->controller()->actionClips)
        if (names->second.count(clip.name)) return clip.length;
    return 1;
}

void CharacterAnim::SetTrigger(const std::string& name) {
    if (animator_ && !name.empty()) animator_->SetTrigger(name);
}

void CharacterAnim::ResetTrigger(const std::string& name) {
    if (animator_ && !name.empty()) animator_->ResetTrigger(name);
}

void CharacterAnim::RegisterEventHandler(const std::string& id, std::function<void()> handler) {
    // A second handler for the same id replaces the first.
    if (!id.empty()) eventHandlers_[id] = std::move(handler);
}

void CharacterAnim::TriggerEvent(const std::string& id) {
    auto it = eventHandlers_.find(id);
    // The id's own handler runs before the onTrigger listeners, which are told even when no
    // handler exists.
    if (it != eventHandlers_.end() && it->second) it->second();
    onTrigger.Invoke(id);
}

void CharacterAnim::PlayVehicleMount() {
    SetTrigger("Skate_Up");
    // Clears the opposite trigger, so that a dismount still pending cannot follow the mount.
    ResetTrigger("Skate_Down");
}

void CharacterAnim::PlayVehicleDismount() {
    SetTrigger("Skate_Down");
    ResetTrigger("Skate_Up");
    SetVehicleLayerWeight(0);
}

void CharacterAnim::SetVehicleLayerWeight(float w) {
    if (animator_) animator_->SetLayerWeight(vehicleLayer_, w);
}

void CharacterAnim::StartIdleVariants(bool reset) {
    StopIdleVariants();
    if (reset) requested_ = MoveState::Idle;
    // On an inactive object the timer stays off, as StopIdleVariants has just left it.
    if (GetGameObject()->ActiveInHierarchy()) idleDue_ = engine::Time::GameTime() + engine::Random::Range(4.0f, 8.0f);
}
