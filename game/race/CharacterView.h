#pragma once
// A racer on the track: binds the racer's logic and record to its body, its movement controller
// and its input; each racer step publishes its progress, feeds the speed lines, the riding
// animation and the camera's look point. `AICharacterView` drives itself: its waypoint driver
// steers at its guide point and its sensors report obstacles. `RaceContactSensor` (a trigger
// around the body) reports the bodies the racer touches; `Radar` scans ahead of a road block.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {
class CapsuleCollider;
class InputReader;
class ObstacleSensors;
class Rigidbody;
class Transform;
}  // namespace engine
struct CharacterFightData;
struct RaceContact;
class ArrowView;
class TurboCharacterManager;
class WaypointFollower;
class WayPointMoveProgress;

struct RacerCreatedEvent {
    int32_t racerId = 0;
    bool isPlayer = false;
};
struct RacerProgressEvent {
    int32_t rank = 0;
    float progress = 0;
    int32_t racerId = 0;
    std::string name;
    bool isPlayer = false;
};

// The logic behind a racer on the track, as its view reaches it: the touches and pickups the
// view reports and the speed lines it feeds (nothing by default).
class IRacerLogic {
public:
    virtual void OnContactEnter(const RaceContact& /*contact*/) {}
    virtual void OnContactStay(const RaceContact& /*contact*/) {}
    virtual void OnTriggerEnter(engine::Collider* /*other*/) {}
    virtual void SetSpeedLines(float /*x*/) {}

protected:
    ~IRacerLogic() = default;
};

// The riding clips by speed (begin, idle, end), as animator triggers.
class CompetitionAnimator {
public:
    CompetitionAnimator() { triggers.reserve(kKept + 1); }
    void Step(float dt, float speed);
    static constexpr size_t kKept = 16;  // the record keeps the latest 9 to 16
    std::string current;
    float beginTimer = 2, idleTimer = 2;
    std::vector<std::string> triggers;  // set, in order (recorded)
};

// The camera's look point runs up to 3 units ahead of a moving racer.
class LookAtPointFollower {
public:
    void Step(engine::Transform* look, const engine::Vector3& position, const engine::Vector3& velocity, float dt);
};

class CharacterView : public engine::Behaviour, public engine::TriggerHandler {
public:
    std::string characterName;
    engine::Ref<engine::Transform> lookAtPoint;
    CompetitionAnimator animator;

    void Awake() override;
    void OnDestroy() override;
    void Bind();
    virtual void Init(IRacerLogic* logic, CharacterFightData& data);
    void ApplyStartDirection();
    virtual void Tick(float dt);
    virtual void LateTick(float dt);
    virtual bool IsObstacleAhead() const { return false; }
    // Speed 0, velocity zero, kinematic.
    void Stop();
    void PublishProgress(bool isPlayer);

    int32_t RacerId() const;
    // The race is gone: contacts and steps reach nothing.
    void Detach();
    IRacerLogic* Logic() const { return logic_; }
    CharacterFightData* Data() const { return data_; }
    engine::Rigidbody* Body() const { return body_.Get(); }
    engine::CapsuleCollider* Capsule() const { return capsule_.Get(); }
    engine::InputReader* Input() const { return input_.Get(); }
    ArrowView* Arrow() const { return arrow_.Get(); }
    TurboCharacterManager* Manager() const { return manager_.Get(); }

    // A trigger the body entered (coins, buckets).
    void OnTriggerEnter(engine::Collider* other) override;
    void OnContact(const RaceContact& contact, bool stay);

protected:
    IRacerLogic* logic_ = nullptr;
    CharacterFightData* data_ = nullptr;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    engine::Ref<engine::InputReader> input_;
    engine::Ref<TurboCharacterManager> manager_;
    engine::Ref<ArrowView> arrow_;
    LookAtPointFollower follower_;
    RacerProgressEvent progress_;
};

class AICharacterView : public CharacterView {
public:
    void Init(IRacerLogic* logic, CharacterFightData& data) override;
    void Tick(float dt) override;
    void LateTick(float) override {}
    bool IsObstacleAhead() const override;
    WaypointFollower* Driver() const { return driver_.Get(); }
    WayPointMoveProgress* Guide() const { return guide_.Get(); }

private:
    engine::Ref<WaypointFollower> driver_;
    engine::Ref<WayPointMoveProgress> guide_;
    engine::Ref<engine::ObstacleSensors> sensors_;
};

// The racer's touch sensor: a trigger a little larger than the body, on a child object.
class RaceContactSensor : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::Ref<CharacterView> view;
    void OnTriggerEnter(engine::Collider* other) override { Report(other, false); }
    void OnTriggerStay(engine::Collider* other) override { Report(other, true); }

private:
    void Report(engine::Collider* other, bool stay);
};

class Radar : public engine::Behaviour {
public:
    enum class Result : int32_t { None = 0, Left = 1, Right = 2 };
    int32_t rayCount = 2;
    std::vector<std::string> tags;
    float Dis = 5;
    bool scanning = true;

    Result GetResult() const { return result_; }
    void Scan();

private:
    bool Counts(const engine::Vector3& origin, const engine::Vector3& dir) const;
    Result result_ = Result::None;
};
