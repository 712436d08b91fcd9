#pragma once
// An agent walking the current walkable mesh along a Detour path corridor. It moves in the frame
// update: accelerates towards the next corner, follows corners without cutting them, stops at the
// end, and steers around agents of equal or higher importance only (avoidance priority 0 is the
// most important, 99 the least). A new mesh puts it back on the mesh and re-plans.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavAgent : public Behaviour {
public:
    NavAgent();
    ~NavAgent() override;
    NavAgent(const NavAgent&) = delete;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int32_t areaMask = NavMesh::kAllAreas;
    int32_t agentTypeID = 0;  // the kind of walker (size class); surfaces bake for one type
    bool updatePosition = true;
    bool updateRotation = true;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // False (destination kept) when the point is refused or no walkable point is near it.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    bool Warp(const Vector3& position);
    bool CalculatePath(const Vector3& target, NavMeshPath* path) const;

    const Vector3& destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // True only in the frame the destination was set.
    bool pathPending() const;
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    float remainingDistance() const;
    const Vector3& velocity() const { return velocity_; }
    Vector3 steeringTarget() const;
    bool isOnNavMesh() const;
    int avoidancePriority() const { return priority_; }
    void SetAvoidancePriority(int priority);

    // Called by the mesh after a bake or a clear: settle on the new mesh, re-plan.
    void OnNavMeshChanged();

    struct Impl;

private:
    void Settle();
    bool Plan();
    std::unique_ptr<Impl> impl_;
    Vector3 destination_;
    Vector3 velocity_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    int64_t pendingFrame_ = -1;
    int priority_ = 50;
    bool stopped_ = false;
    bool hasPath_ = false;
    bool hasDestination_ = false;
};

}  // namespace engine
