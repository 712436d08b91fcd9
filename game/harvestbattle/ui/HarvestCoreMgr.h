#pragma once
// The top of the harvest battle: starts and ends a battle, runs the game state machine
// (countdown, battle, pause, settlement), loads the map, and owns the battle's record, prop
// timer, field, seeded random source and delayed calls. One instance at a time, reached through
// Instance(); Tick runs once per frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/RandomSource.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestField.h"
#include "game/harvestbattle/ui/HarvestMapController.h"
#include "game/harvestbattle/HarvestProps.h"
#include "game/harvestbattle/IHarvestBattle.h"

// The scene's view side of a battle, as the core drives it: started after the harvesters are
// placed, released first at the quit, and let go of when the core goes. A view side that does
// nothing at one of them keeps the default.
class IHarvestBattleViews {
public:
    virtual void OnBattleStarted() {}
    virtual void OnBattleQuit() {}
    virtual void OnCoreGone() {}

protected:
    ~IHarvestBattleViews() = default;
};

class HarvestGameStateBase {
public:
    virtual ~HarvestGameStateBase() = default;
    virtual void Init() {}
    virtual void Enter(const HarvestSettlementData* argument) = 0;
    virtual void Exit() {}
    virtual void Tick(float /*frameTime*/) {}
};

class CountDownGameState : public HarvestGameStateBase {
public:
    void Enter(const HarvestSettlementData*) override {}
    void Exit() override { accumulator = 0; }
    void Tick(float frameTime) override;
    int32_t count = 3;
    float accumulator = 0;
};

class BattleGameState : public HarvestGameStateBase {
public:
    void Enter(const HarvestSettlementData*) override {}
    void Tick(float frameTime) override;
};

class PauseGameState : public HarvestGameStateBase {
public:
    void Enter(const HarvestSettlementData*) override {}
};

class SettlementGameState : public HarvestGameStateBase {
public:
    void Enter(const HarvestSettlementData* argument) override;
    HarvestSettlementData data;
};

class HarvestGameStateMachine {
public:
    void Register();
    void Change(HarvestGameState target, const HarvestSettlementData* argument = nullptr);
    void Tick(float frameTime);
    HarvestGameState Current() const { return current_; }
    void Clear();
    HarvestGameStateBase* Get(HarvestGameState state) const;

private:
    HarvestGameState current_ = HarvestGameState::None;
    std::map<HarvestGameState, std::unique_ptr<HarvestGameStateBase>> states_;
};

class HarvestCoreMgr final : public IHarvestBattle {
public:
    static constexpr float kPhysicsStep = 0.02f;

    // `seed` seeds every draw of the battle (map, profiles, colours, names, spawn points, delays,
    // picks, toggles); none draws a seed from the clock.
    explicit HarvestCoreMgr(std::optional<int32_t> seed = std::nullopt);
    ~HarvestCoreMgr();
    HarvestCoreMgr(const HarvestCoreMgr&) = delete;
    HarvestCoreMgr& operator=(const HarvestCoreMgr&) = delete;

    static HarvestCoreMgr* Instance();

    // Loads the tables (once) and a map (`mapId`, or drawn 1..6), then Init. False (logged,
    // nothing started) when the map's tables are missing.
    bool StartBattle(std::optional<int32_t> mapId = std::nullopt);
    void Init();
    // Ends the battle: views, record, map, states, pending respawns and delayed calls all go.
    void Quit();
    // One frame of `frameTime` seconds (physics in steps of 0.02 s).
    void Tick(float frameTime);

    // The exit button (Pause), the exit dialog's Quit (settles as a loss) and Cancel.
    void OnClickExit();
    void OnClickQuit();
    void OnClickCancel();

    // The settle sent for this battle (once per battle): the rank, or 0 for a loss.
    std::optional<int32_t> SettledRank() const { return settledRank_; }
    void SendSettle(const HarvestSettlementData& data);

    bool Initialised() const { return initialised_; }
    // The seed the battle was made with; none when it draws its own.
    std::optional<int32_t> Seed() const { return seed_; }
    HarvestGameState State() const override { return states_.Current(); }
    void ChangeState(HarvestGameState target, const HarvestSettlementData* argument) override {
        states_.Change(target, argument);
    }
    HarvestBattleData& BattleData() override { return data_; }
    PropSpawnTimer& PropTimer() override { return propTimer_; }
    HarvestField& Field() override { return field_; }
    IHarvestRulesField* RulesField() override { return &field_; }
    IHarvestAiWorld* AiWorld() override { return &field_; }
    HarvestGameStateMachine& StateMachine() { return states_; }
    HarvestMapController& MapController() { return mapController_; }
    // The scene's view side: Init starts it after the harvesters are placed, Quit releases it first.
    IHarvestBattleViews* ViewMgr() const { return viewMgr_; }
    void SetViewMgr(IHarvestBattleViews* views) { viewMgr_ = views; }
    engine::RandomSource& Random() override { return random_; }
    int32_t RespawnsPending() const;
    // Schedules `f` after `seconds` of unscaled time; dropped by Quit. Respawns are tagged.
    void Delay(float seconds, std::function<void()> f, bool respawn = false) override;
    void CancelRespawns() override;
    size_t DelayedCount() const { return delayed_.size(); }

    // Test hooks: the settlement dialog's opener and the music starter.
    static inline std::function<void(const HarvestSettlementData&)> ShowSettlement;
    static inline std::function<void(const char*)> PlayMusic;

private:
    struct Delayed {
        float left;
        std::function<void()> f;
        bool respawn;
    };

    std::optional<int32_t> seed_;
    engine::RandomSource random_;
    HarvestBattleData data_;
    PropSpawnTimer propTimer_;
    HarvestField field_;
    HarvestGameStateMachine states_;
    HarvestMapController mapController_;
    IHarvestBattleViews* viewMgr_ = nullptr;
    bool initialised_ = false;
    float physicsAccumulator_ = 0;
    double gameTime_ = 0;
    std::vector<Delayed> delayed_;
    std::optional<int32_t> settledRank_;
    static inline HarvestCoreMgr* instance_ = nullptr;
};
