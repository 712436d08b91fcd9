#pragma once
// The character the user steers: its body is moved by the character motor fed from the
// "Movement" joystick at the character's final move speed; it turns towards what it works on,
// locks and unlocks the joystick, and flushes pending element operations when it stops an action.
#include <memory>
#include <string>
#include <vector>

#include "foundation/eventbus/EventRecords.h"
#include "game/survival/Character.h"

namespace engine {
class CharacterMotor;
class Rigidbody;
namespace tween {
class Tween;
}
}  // namespace engine

class AutoHarvester;

class CharacterPlayer : public Character {
public:
    CharacterPlayer();
    ~CharacterPlayer() override;
    AutoHarvester& AutoInteract() { return *autoInteract_; }
    static constexpr float kFacingTime = 0.3f;
    int32_t id = 0;
    std::vector<std::string> tags;
    engine::Transform* mesh = nullptr;

    int32_t Id() const override { return id; }
    const std::vector<std::string>& Tags() const { return tags; }
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void StopCurrentAction() override;
    void SetFacing(const engine::Vector3& direction) override;
    bool IsMoving() const override;
    bool IsNavigating() const override { return IsMoving(); }
    engine::Vector3 Velocity() const override;
    engine::Vector3 Forward() const override;

    engine::CharacterMotor* Controller() const { return motor_; }
    void StopMovement();
    void LockJoystick();
    void UnlockJoystick();
    void DisableController();
    void EnableController();
    void SetModelVisible(bool visible);
    void MountVehicle(const VehicleSettings& config) override;
    void ApplyVehicleHandling(const VehicleSettings& config) override;
    void DismountVehicle() override;
    bool FacingTurning() const;

protected:
    // Base values from the player's role configuration.
    std::unique_ptr<CharacterAttributes> CreateAttributes() override;

private:
    engine::CharacterMotor* motor_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    std::shared_ptr<engine::tween::Tween> facingTween_;
    OperateFlushEvent flushEvent_;
    std::unique_ptr<AutoHarvester> autoInteract_;
};
