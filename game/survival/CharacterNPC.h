#pragma once
// The workers and animals of the land: a Character whose decisions come from a behaviour tree
// (its asset path and the shared variable "CharacterNpc" set at Init), whose body walks on the
// walkable mesh, approaches a target's free stand slot and starts the chosen action on arrival,
// turns towards where it goes and carries a back container sized by its Storage attribute.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/survival/Character.h"

class CharacterPathfind;
class BackItemManager;
class PlayerProximityDetected;
namespace engine {
class BehaviourTree;
}
namespace engine::tween {
class Sequence;
}

// What a creator fills before Init.
struct NpcSpawnArgs {
    int32_t Id = 0;
    std::vector<std::string> Tags;
    int32_t ModelId = 0;
    int32_t BindElementId = 0;
    std::string BehaviourTreePath;
    bool HasBackItems = false;
    bool UseSharedAudio = false;
    bool AvoidFullTargets = true;
    bool AvoidBusyTargets = false;
    int32_t AvoidancePriority = 50;
    std::map<int32_t, int64_t> CareerStats;
};

enum class NpcMotionMode { Fly = 0, Wait = 1, Normal = 2 };

class CharacterNPC : public Character, public IVehicleBumpable {
public:
    int32_t ground_layer = 512;
    float flyDistance = 5, flyHeight = 2, flyDuration = 0.6f, stunDuration = 1.2f, searchRadius = 3;

    void Init(const NpcSpawnArgs& args, const std::map<int32_t, float>& attributes);
    void SetBaseAttributes(const std::map<int32_t, float>& attributes);

    int32_t Id() const override { return config_.Id; }
    const NpcSpawnArgs& Config() const { return config_; }
    CharacterPathfind* Pathfind() const { return pathfind_; }
    engine::BehaviourTree* Tree() const { return tree_; }
    BackItemManager* BackItems() const { return backItems_; }
    int32_t ModelId() const { return config_.ModelId; }
    int32_t BindElementId() const { return config_.BindElementId; }
    NpcMotionMode MotionMode() const { return motion_; }

    void GoTo(const engine::Vector3& point);
    void MoveTo(const engine::Vector3& point);
    void ApproachTarget(Interactable* target, bool resumed);
    void StopMoving();
    bool CanApproach(Interactable* target) const { return TargetHasRoom(target) && TargetNotBusy(target); }
    bool TargetHasRoom(Interactable* target) const;
    bool TargetNotBusy(Interactable* target) const;
    bool HasMoveOnlyRequest() const { return CurrentRequest() && !CurrentRequest()->Action; }
    bool HasArrived() const;
    void LowerAvoidancePriority();
    void RestoreAvoidancePriority();
    // Stops, waits the seconds on game time, then runs the callback; ignored while paused.
    void PauseFor(float seconds, std::function<void()> callback);
    // Ends a pause without its callback.
    void Resume();
    bool Paused() const { return paused_; }
    // Knocked away by a vehicle: false while flying or inside an environment interaction.
    bool OnVehicleBump(const engine::Vector3& bumperPosition);
    bool OnVehicleBump(Character* rider) override;
    // The player-nearby area among the children, or none.
    PlayerProximityDetected* ProximityDetector() const { return proximity_; }
    bool insideEnvInteraction = false;
    bool facing_rotate = true;  // whether the body turns towards its facing

    void BeginInteraction(Interactable* target, bool resumed) override;
    void InterruptWithAction(ActionBasic* action, Interactable* target, bool resumed) override;
    void AbortCurrentAction() override;
    void StopCurrentAction() override;
    void StartNextAction() override;
    bool TryStartRequest(const InteractionTask& request) override;
    engine::Vector3 GetStandPosition(Interactable* target) override;
    void FacePoint(const engine::Vector3& point) override;
    void SetFacing(const engine::Vector3& direction) override { facing_ = direction; }
    bool IsMoving() const override;
    bool IsNavigating() const override { return navigating_ && !paused_; }
    engine::Vector3 Velocity() const override;
    engine::Vector3 Forward() const override;
    // With the configuration's shared audio the shared controller plays the name once at the
    // volume; else the character's own sounds.
    void PlaySound(const std::string& name, bool loop = false, float volume = 1) override;
    void SlowUpdate() override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    const engine::Vector3& Facing() const { return facing_; }
    const engine::Vector3& Destination() const { return destination_; }

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    void OnAttributesChanged();
    void Land();
    void Recover();
    // The landing squash: a squat and a rock about the horizontal axes.
    void Squash();

    NpcSpawnArgs config_;
    CharacterPathfind* pathfind_ = nullptr;
    engine::BehaviourTree* tree_ = nullptr;
    BackItemManager* backItems_ = nullptr;
    PlayerProximityDetected* proximity_ = nullptr;
    bool navigating_ = false;
    engine::Vector3 destination_{};
    engine::Vector3 facing_{0, 0, 1};
    bool paused_ = false;
    double pauseDue_ = -1;
    std::function<void()> pauseCallback_;
    NpcMotionMode motion_ = NpcMotionMode::Normal;
    std::shared_ptr<engine::tween::Sequence> flight_;  // the knock's spin and glide across
    std::shared_ptr<engine::tween::Sequence> arc_;     // its rise, fall, stun and recovery
    std::shared_ptr<engine::tween::Sequence> squash_;
};
