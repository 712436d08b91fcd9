#pragma once
// The room's resident animal in the room scene: spawned on the room's floor, walked by a
// navigation agent along the brain's waypoints, its animation switched once per state change
// (idle with variants, walk, victory pose, applause), a cheer with its sounds after a reveal, and
// the occasional bubble wishing for an offered piece. Without an animal every operation is a no-op.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/rooms/RoomResidentBrain.h"

namespace engine {
class BoxCollider;
class NavAgent;
}  // namespace engine
class AnimalBubbleManager;
class CharacterAnim;

// The box in which the animal picks its walk targets.
class AIMoveArea : public engine::Behaviour, public IRoomWalkArea {
public:
    static constexpr float kSampleDistance = 6;
    engine::BoxCollider* box = nullptr;

    // A point of the box's world bounds, then SampleNear.
    engine::Vector3 RandomPoint(float radius) override;
    engine::Vector3 PointNear(const engine::Vector3& point, float radius) override { return SampleNear(point, radius); }
    // The point moved randomly within `radius`, onto the nearest walkable point within 6 units;
    // the point itself when there is none.
    static engine::Vector3 SampleNear(const engine::Vector3& point, float radius);
};

class RoomAIController : public engine::Behaviour {
public:
    static constexpr float kCheerTime = 2.1f;
    static constexpr float kWishChance = 0.3f;
    static constexpr float kWishDuration = 5;
    static constexpr float kWalkAnimSpeed = 0.6f;

    AnimalBubbleManager* animalBubbleMgr = nullptr;
    float audioDelay = 0.4f;
    engine::NavAgent* agent = nullptr;
    CharacterAnim* anim = nullptr;
    float applaudAnimSpeed = 1.1f;
    engine::GameObject* animal = nullptr;
    ResidentAction AppliedState = ResidentAction::Default;

    RoomResidentState& Data() { return data_; }

    // Spawns the model's template at `position` (kept when the model is already there).
    void Init(int32_t modelId, int32_t agentTypeID, const engine::Vector3& position);
    void RemoveAnimal();
    void Tick();
    void SetAnimalVisible(bool visible);
    void Cheer();
    void TryShowFurnitureWish(int32_t roomId);
    void HideBubble();

private:
    void SetAgentRunning(bool enabled, bool stopped);
    void ApplyState();
    void FollowPath();
    bool GoToNextWaypoint();
    RoomResidentState data_;
};
