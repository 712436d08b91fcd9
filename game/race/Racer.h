#pragma once
// The logic of one rider of the race: its shared record, its view on the track, the timed
// pushes after bumps, the timed buffs (the spurt), its two behaviour states (racing, finished)
// and the parts that keep the record current. The race steps every racer once per physics step.
// `AIRacer` adds the pacing that keeps a computer racer near the player.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/survival/CharacterFightData.h"
#include "game/race/IndexedStateMachine.h"

namespace engine {
class Collider;
}
class CharacterView;
class Racer;
struct RaceContact;
class SpeedController;
class TurnRateTracker;
class ProgressTracker;
class PhysicsSwitch;
class ContactResponse;
class TriggerResponse;
class RacerEffects;

class IImpulseTarget {
public:
    virtual ~IImpulseTarget() = default;
    virtual void SetExternalVelocity(const engine::Vector3& v) = 0;
    virtual void AddExternalVelocity(const engine::Vector3& v) = 0;
    virtual void RemoveImpulse(class Impulse* impulse) = 0;
};

// A push that fades out linearly over its duration (counted in physics steps).
class Impulse {
public:
    Impulse(engine::Vector3 v, float seconds, IImpulseTarget* owner);
    engine::Vector3 remaining;
    IImpulseTarget* owner;
    engine::Vector3 perStep;
    // One step off the push; true when what is left is spent (0.1 or less).
    bool Step();
};

// The pushes on one body, held by value (room for a few kept, so a bump allocates nothing).
class ImpulseSet {
public:
    explicit ImpulseSet(IImpulseTarget* target) : target_(target) { items_.reserve(8); }
    void Add(const Impulse& impulse) { items_.push_back(impulse); }
    void Remove(const Impulse* impulse);
    void Clear() { items_.clear(); }
    bool Any() const { return !items_.empty(); }
    size_t Count() const { return items_.size(); }
    // Steps every push (last first), then the target's external velocity = the sum left.
    void Step();

private:
    IImpulseTarget* target_;
    std::vector<Impulse> items_;
};

enum class BuffValueKind : int32_t { Rate = 0, Value = 1 };

// A timed buff on wall-clock milliseconds: it runs on while the game is paused.
class BuffBase {
public:
    virtual ~BuffBase() = default;
    int64_t startTime = 0;
    int64_t duration = 0;
    float value = 0;
    BuffValueKind valueKind = BuffValueKind::Rate;
    std::string name;
    Racer* owner = nullptr;
    virtual void Begin();
    virtual void End() {}
    virtual void Tick(float /*dt*/) {}
};

class BuffList {
public:
    // Dropped (no Begin) while a buff of that name runs.
    void Add(std::shared_ptr<BuffBase> buff);
    // Ends each buff at the first tick after its duration.
    void Tick(float dt);
    void Remove(const std::string& name);
    bool Has(const std::string& name) const;
    void Dispose() { buffs_.clear(); }

private:
    std::map<std::string, std::vector<std::shared_ptr<BuffBase>>> buffs_;
};

enum class RacerStateId : int32_t { Battle = 0, EmpusTerminus = 1, Max = 2 };
using RacerStateMachine = IndexedStateMachine<2, false>;

class IRaceStepper {
public:
    virtual ~IRaceStepper() = default;
    virtual void Step(float dt) = 0;
};

class Racer : public IRaceStepper, public IImpulseTarget {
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
    void OnContactEnter(const RaceContact& contact);
    void OnContactStay(const RaceContact& contact);
    void OnTriggerEnter(engine::Collider* other);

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
