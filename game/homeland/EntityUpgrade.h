#pragma once
// Paying for an element's next level by standing at it: the model (UpgradeData: the level entry,
// the amounts moved in this visit and not yet sent (toInvest), the amounts shown as paid
// (investedShown)) and the view's allocation loop (EntityUpgrade). Moved items are reserved in the bag's pending counts (the bag
// shows them gone) and released when the visit's amounts are committed, so the server's and the
// local rules' investment removes each item once. An upgrading target counts down to its end time,
// one tick a second.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/homeland/UnlockInvestModel.h"

namespace Core::Model::WorldV2::ElementConfig {
struct ElementLevelCfg;
}

// The paying view's model: the unlock entry and amounts of UnlockInvestModel, with the target's
// state and whether its conditions hold. An element's model also keeps its level entry.
class UpgradeData : public UnlockInvestModel {
public:
    using Amounts = UnlockInvestModel::Amounts;
    virtual int32_t State() const = 0;  // 0 done, 1 upgradable, 2 upgrading
    int64_t UpgradeEndTime() const override { return 0; }
    engine::Event<int32_t, int64_t> ProgressChanged;  // an item key and its new shown amount
    void SetProgress(int32_t key, int64_t amount);
    // Expires when this data goes: a view bound to it checks it before removing its handlers.
    std::weak_ptr<const bool> AliveToken() const { return alive_; }
    virtual bool ConditionsMet() const { return true; }

    // The element's level entry, also the unlock entry.
    const ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg* LevelEntry() const { return levelEntry_; }
    void SetLevelEntry(const ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg* entry);

private:
    const ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg* levelEntry_ = nullptr;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

class EntityUpgrade : public engine::Behaviour {
public:
    float animalInterval = 0.12f;
    UpgradeData* Model() const { return model_; }
    float Elapsed() const { return elapsed_; }
    bool Active() const { return active_; }
    bool Allocating() const { return allocating_; }

    virtual void Init(UpgradeData* model);
    // Ends both loops (the allocation commits what moved).
    virtual void Release();
    // Starts the loop when the element is upgradable and its conditions hold.
    void StartAllocation();
    // Cancels a running loop: releases the reservations and commits what moved.
    void StopAllocation();
    // One frame of the loop (the Update of a running loop calls it with the frame time).
    void AllocationStep(float dt);
    void Update() override;

    bool CountingDown() const { return counting_; }
    // Starts the countdown unless one runs: started, then the first tick, or stopped at once when
    // the end time has passed.
    void BeginCountdown();
    void StopCountdown();

protected:
    // The visit's amounts leave as one investment.
    virtual void CommitPending(const UpgradeData::Amounts& pending) = 0;
    // Ends a running loop without committing and takes the amounts not yet sent, their
    // reservations released (the investment that sends them takes the items).
    UpgradeData::Amounts TakePending();
    virtual void RefreshFillUp() {}
    virtual void OnAllocationStart() {}
    virtual void OnAllocationFrame(float /*dt*/) {}
    virtual void OnAllocationEnd() {}
    virtual void OnCountdownStarted() {}
    virtual void OnCountdownStopped() {}
    bool active_ = false;

private:
    UpgradeData* model_ = nullptr;
    engine::Dictionary<int32_t, int32_t> steps_;
    void CountdownStep();
    float elapsed_ = 0;
    float countdownWait_ = 0;
    bool allocating_ = false;
    bool counting_ = false;
};
