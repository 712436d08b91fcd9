/*
 * The owner steers this component through replaceable functions: CalMoveStateFunc can override the
 * state, while the speed functions feed the animator's float and playback speed. Each may be left
 * empty, and a default is then used. State is pulled in Update, so setters mostly take effect
 * there.
 */
#pragma once
// Drives a character model's animator: the requested move state (the owner has the final say),
// action bools with their clip speed, named triggers, animation events, and random idle variants
// every 4 to 8 seconds.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "game/kit/MoveState.h"

namespace engine {
class Animator;
}

class CharacterAnim : public engine::Behaviour {
public:
    float moveAnimSpeedModify = 1;
    float maxMoveAnimSpeed = 1.5f;
    float minMoveAnimSpeed = 0.5f;
    engine::Event<const std::string&> onTrigger;
    // Speed from which the playback rate of the move clip is derived, read when Move is entered or
    // an action stops; 1 if empty.
    std::function<float()> BaseMoveSpeedFunc;
    // Value of the "MoveSpeed" float, read on every update while moving; 1 if empty.
    std::function<float()> MoveSpeedFunc;
    // Takes the action clip's length and returns the playback speed for it.
    std::function<float(float)> CalAtkSpeedFunc;
    // Maps the requested state to the one to apply. requested_ itself is not changed by the
    // answer.
    std::function<MoveState(MoveState)> CalMoveStateFunc;
    std::vector<MoveState> idleVariants{MoveState::IdleB, MoveState::IdleC, MoveState::IdleD, MoveState::IdleE,
                                        MoveState::IdleF};

    void Awake() override;
    void Update() override;
    // Disabling ends the idle timer for good: enabling again does not restart it,
    // StartIdleVariants does.
    void OnDisable() override { StopIdleVariants(); }

    void SetMoveState(MoveState s, bool applyNow = false);
    void ForceState(MoveState s);
    void SetActionAnim(const std::string& name, bool on);
    void StopActionAnim();
    bool IsActionAnimActive() const { return !activeActionBool_.empty(); }
    float GetActionClipLength(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void RegisterEventHandler(const std::string& id, std::function<void()> handler);
    void TriggerEvent(const std::string& id);
    float MoveAnimSpeedFor(float speed) const;
    void PlayVehicleMount();
    void PlayVehicleDismount();
    void SetVehicleLayerWeight(float w);
    void StartIdleVariants(bool reset);
    void StopIdleVariants() { idleDue_ = -1; }

    engine::Animator* Animator() const { return animator_; }
    MoveState requestedState() const { return requested_; }
    MoveState appliedState() const { return applied_; }
    float animatorSpeed() const { return animatorSpeed_; }
    // The animator's speed from the next frame on.
    void SetAnimatorSpeed(float speed) { animatorSpeed_ = speed; }
    double idleDue() const { return idleDue_; }

private:
    void UpdateMoveAnimSpeed();
    void OnClipEvent(const std::string& id) { TriggerEvent(id); }
    engine::Animator* animator_ = nullptr;
    float animatorSpeed_ = 1;
    // The bool last switched on by SetActionAnim, kept so it can be switched off by name; empty
    // when no action is active.
    std::string activeActionBool_;
    int baseLayer_ = -1, farmLayer_ = -1, vehicleLayer_ = -1;
    MoveState requested_ = MoveState::Idle;
    // Default and not Idle, so the first Update sees a difference and pushes the initial state.
    MoveState applied_ = MoveState::Default;
    std::map<std::string, std::function<void()>> eventHandlers_;
    double idleDue_ = -1;  // game time of the next idle variant, or -1
};
