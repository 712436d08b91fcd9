#pragma once
// One race: its context (racers, clocks, the track), the track builder, the state machine, and
// the rules the battle states step: racers in creation order, then ranks, then the AI pacing.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/race/IndexedStateMachine.h"

namespace engine {
class Transform;
class CatmullRomSpline;
class ParticleSystem;
}  // namespace engine
class AIRacer;
class EventBus;
class IRaceStepper;
class Racer;
class RaceStateMachine;
class TrackBuilder;
class RaceController;

struct RacerFinishedEvent {
    int32_t racerId = 0;
};
struct SpurtRequestEvent {};

// A start slot on the track (position and rotation).
class StartPos : public engine::Behaviour {};

struct RaceContext {
    std::vector<IRaceStepper*> steppers;  // creation order: the player, then the AI racers
    int32_t timeLeft = 120;
    int32_t totalTime = 120;
    int32_t startCount = 3;
    int32_t endThreshold = 0;
    engine::Ref<engine::GameObject> trackRoot;
    std::vector<engine::Ref<engine::Transform>> startPositions;
    std::map<int32_t, std::unique_ptr<Racer>> racers;
    std::vector<int32_t> finished;  // in order of arrival
    int32_t playerId = 1;
    std::shared_ptr<engine::CatmullRomSpline> track;
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    std::vector<engine::Ref<engine::GameObject>> spawned;

    Racer* Find(int32_t id) const;
    Racer* Player() const { return Find(playerId); }
    bool IsFinished(int32_t id) const;
};

// The base of the seven race states.
class RacePhaseBase : public IndexedState {
public:
    explicit RacePhaseBase(RaceController& controller);
    // Racers, ranks, pacing (the battle and end countdown's physics step).
    void StepRacers(float dt);
    float PacingCeiling() const { return pacingCeiling_; }
    void SetPacingCeiling(float c) { pacingCeiling_ = c; }

protected:
    RaceController& controller_;

private:
    float pacingCeiling_;
};

class RaceController {
public:
    // Makes the context, the builder (player id 1) and an empty state machine (its owner adds
    // the phases: AddRacePhases); subscribes its two handlers on the race's event bus.
    RaceController();
    ~RaceController();
    RaceController(const RaceController&) = delete;

    // Track, player, AI racers, birds, cows, hens, gold. False (logged, naming the fault) when
    // the track or the character table cannot carry a race.
    bool Build();
    void ChangeState(int32_t state);
    void ReturnToPreviousState();
    int32_t CurrentState() const;
    void FixedTick(float dt);
    void Tick(float dt);
    void LateTick(float dt);
    // Unsubscribes both handlers, then BattleOver.
    void Dispose();

    void UpdateRanks();
    void UpdatePacing(float ceiling);
    void OnRacerFinished(const RacerFinishedEvent& e);
    void OnSpurtRequest(const SpurtRequestEvent& e);

    RaceContext& Context() { return context_; }
    TrackBuilder& Builder() { return *builder_; }
    RaceStateMachine& States() { return *states_; }

private:
    RaceContext context_;
    std::unique_ptr<TrackBuilder> builder_;
    std::unique_ptr<RaceStateMachine> states_;
    EventBus* bus_ = nullptr;
    bool subscribed_ = false;
    std::vector<Racer*> scratch_;
};

// The finish line: a racer's body on the layers "Player" or "Turbo_AI" entering it finishes.
class EndPoint : public engine::Behaviour, public engine::TriggerHandler {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    int32_t restarts = 0;  // its particles restarted
};
