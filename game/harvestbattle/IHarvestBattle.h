#pragma once
// What the battle's model (record, rules, field, props, harvesters) asks of the running battle:
// its state and state changes, the parts it owns, its random source and its delayed calls. The
// battle's manager implements it and is Current() while it lives.
#include <cstdint>
#include <functional>

namespace engine {
class IRandomSource;
}
class HarvestBattleData;
class HarvestField;
class IHarvestAiWorld;
class IHarvestRulesField;
class PropSpawnTimer;
struct HarvestSettlementData;

enum class HarvestGameState : int32_t { None = 0, CountDown = 1, Battle = 2, Pause = 3, Settlement = 4 };

class IHarvestBattle {
public:
    // The running battle, or none.
    static IHarvestBattle* Current() { return current_; }

    virtual HarvestGameState State() const = 0;
    virtual void ChangeState(HarvestGameState target, const HarvestSettlementData* argument) = 0;
    virtual HarvestBattleData& BattleData() = 0;
    virtual PropSpawnTimer& PropTimer() = 0;
    virtual HarvestField& Field() = 0;
    // The field as the rules reach it (none by default).
    virtual IHarvestRulesField* RulesField() { return nullptr; }
    virtual IHarvestAiWorld* AiWorld() = 0;
    virtual engine::IRandomSource& Random() = 0;
    // Schedules `f` after `seconds` of unscaled time; respawns are tagged.
    virtual void Delay(float seconds, std::function<void()> f, bool respawn) = 0;
    virtual void CancelRespawns() = 0;

protected:
    ~IHarvestBattle() = default;
    static inline IHarvestBattle* current_ = nullptr;
};
