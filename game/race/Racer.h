#pragma once
// The logic of one rider of the race: its shared record, its view on the track, the timed
// pushes after bumps, the timed buffs (the spurt), its two behaviour states (racing, finished)
// and the parts that keep the record current. The race steps every racer once per physics step.
// `AIRacer` adds the pacing that keeps a computer racer near the player.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/survival/CharacterFightData.h"
#include "game/race/Buff.h"
#include "game/race/CharacterView.h"
#include "game/race/Impulse.h"
#include "game/race/IndexedStateMachine.h"

namespace engine {
class Collider;
}
struct RaceContact;
class SpeedController;
class TurnRateTracker;
class ProgressTracker;
class PhysicsSwitch;
class ContactResponse;
class TriggerResponse;
class RacerEffects;

enum class RacerStateId : int32_t { Battle = 0, EmpusTerminus = 1, Max = 2 };
using RacerStateMachine = IndexedStateMachine<2, false>;

class IRaceStepper {
public:
    virtual ~IRaceStepper() = default;
    virtual void Step(float dt) = 0;
};

class Racer : public IRaceStepper, public IImpulseTarget, public IRacerLogic {
public:
    // Binds the view (which announces the racer), makes the parts, physics off.
    Racer(std::shared_ptr<CharacterFightData> data, CharacterView* view);
    ~Racer() override;
    Racer(const Racer&) = delete;

    void Step(float dt) override;  // the current behaviour state
    // The racing state's step: pushes, turn meter, buffs, speed, progress, then the view.
    void Update(float dt);
    // Crossed the line: finished state, the record's finish fields, a progress event; the
    // player's finish ends the race in victory (through `onPlayerFinished`).
    void Finish(int32_t secondsLeft, int32_t raceLength);
    void Stop();
    void SetPhysicsActive(bool active);
    void SetState(RacerStateId state);
    RacerStateId State() const { return static_cast<RacerStateId>(states_.Current()); }

    void AddImpulse(const Impulse& impulse);
    void RemoveImpulse(Impulse* impulse) override;
    void SetExternalVelocity(const engine::Vector3& v) override;
    void AddExternalVelocity(const engine::Vector3& v) override;
    bool HasBuff(const std::string& name) const { return buffs_.Has(name); }
    void RemoveBuff(const std::string& name) { buffs_.Remove(name); }
    void AddBuff(std::shared_ptr<BuffBase> buff) { buffs_.Add(std::move(buff)); }
    virtual bool ObstacleAhead() const;

    // Contact notices from the view.
    void OnContactEnter(const RaceContact& contact) override;
    void OnContactStay(const RaceContact& contact) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void SetSpeedLines(float x) override;

    CharacterView* View() const { return view_.Get(); }
    CharacterFightData& Data() { return *data_; }
    const CharacterFightData& Data() const { return *data_; }
    SpeedController& Speed() { return *speed_; }
    RacerEffects& Effects() { return *effects_; }
    ImpulseSet& Impulses() { return impulses_; }

    // Called when the player's racer finishes (the manager changes to victory).
    static inline void (*onPlayerFinished)() = nullptr;

private:
    std::unique_ptr<SpeedController> speed_;
    engine::Ref<CharacterView> view_;
    BuffList buffs_;
    RacerStateMachine states_;
    std::shared_ptr<CharacterFightData> data_;
    std::unique_ptr<ProgressTracker> progress_;
    std::unique_ptr<TurnRateTracker> turnMeter_;
    std::unique_ptr<TriggerResponse> triggers_;
    ImpulseSet impulses_;
    std::unique_ptr<PhysicsSwitch> physics_;
    std::unique_ptr<RacerEffects> effects_;
    std::unique_ptr<ContactResponse> contacts_;
};

// Racer states: racing (physics on, the per-step update) and finished (stopped).
class RacingState : public IndexedState {
public:
    explicit RacingState(Racer& racer) : racer_(racer) {}
    void Enter() override;
    void FixedTick(float dt) override;
    void Exit() override;

private:
    Racer& racer_;
};

class FinishedState : public IndexedState {
public:
    explicit FinishedState(Racer& racer) : racer_(racer) {}
    void Enter() override;

private:
    Racer& racer_;
};

enum class PacingRole : int32_t { Lead = 0, Attend = 1, Behind = 2 };

class AIRacer : public Racer {
public:
    AIRacer(int32_t index, std::shared_ptr<CharacterFightData> data, CharacterView* view, const Racer* player);
    void Step(float dt) override;
    // The integrating pace rule against the player's progress, clamped to 0.7..1.25 of the base.
    void Pace();
    bool ObstacleAhead() const override;
    AiRaceData pacing;
    PacingRole role;
    // Its behaviour tree, fetched at creation; nothing in the race runs it.
    const class AIBehaviourTree* behaviour = nullptr;

private:
    const Racer* player_;
};
