#pragma once
// A self-driving character's steering: towards a target point, bent away from what its
// obstacle sensors report, written as the move axis of its input reader (scaled by the frame
// time). `WayPointMoveProgress` is the guide such a driver aims at: a point on the track that
// runs ahead until it leads its racer by 6 track units, waits up to 7 and backs up beyond.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/spline/Spline.h"

namespace engine {
class InputReader;
class ObstacleSensors;
class Transform;
}  // namespace engine

enum class FollowState : int32_t { FollowingPath = 0, AvoidingObstacle = 1, MovingAlongAvoidance = 2 };

class WaypointFollower : public engine::Behaviour {
public:
    float moveSpeed = 0;
    engine::Ref<engine::ObstacleSensors> sensorScript;
    engine::Vector2 movementVector;
    float obstacleAvoidanceStrength = 5;
    float avoidanceSmoothing = 5;
    engine::Ref<engine::InputReader> inputReader;
    engine::Vector3 avoidanceVector;
    bool isReversing = false;
    bool isEnd = false;
    engine::Ref<engine::Transform> targetPoint;
    FollowState state = FollowState::FollowingPath;
    // Stepped by its racer's view instead of every frame.
    bool steppedByOwner = false;

    void OnDestroy() override;
    void SetSpeed(float speed);
    void SetTarget(engine::Transform* t) { targetPoint = engine::Ref<engine::Transform>(t); }
    void Start() override;
    void Update() override;
    // One frame of steering with the frame time.
    void Step(float frameTime);

private:
    void FollowTarget(float frameTime);
    // The course's log line, once each time the course changes: avoiding from the first frame
    // that steers around an obstacle, following from the first frame that meets none.
    void Note(FollowState course);
    void EnsureStarted();
    std::optional<FollowState> logged_;
    bool started_ = false;
    bool ownTarget_ = false;
};

class WayPointMoveProgress : public engine::Behaviour {
public:
    engine::SplineFollower splineFollower;
    float lateralOffset = 0;
    float followSpeed = 0;
    float trackLength = 0;
    bool reachedEnd = false;
    engine::Ref<engine::Transform> guide;  // placed at the follower's point each step

    void Init(std::shared_ptr<const engine::CatmullRomSpline> track, float offset);
    void Step(float dt);
    void OnDestroy() override;

private:
    std::shared_ptr<const engine::CatmullRomSpline> track_;
};
