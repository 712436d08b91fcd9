/*
 * Runs two loops from Update: an allocation that pays items into the model, and a countdown that
 * ticks while an upgrade is in progress. Each payment reserves items through the temp counts,
 * raises the shown amount and adds the same amount to toInvest. StopAllocation then releases the
 * reservations and passes the collected amounts to CommitPending. Init has to supply a model
 * first, since neither loop starts without one.
 */
#include "game/homeland/EntityUpgrade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/CollectManager.h"
#include "game/items/ItemStorageAccess.h"
#include "model/ElementConfig.h"

void UpgradeData::SetLevelEntry(const ::Core::Model::WorldV2::ElementConfig::ElementLevelCfg* entry) {
    levelEntry_ = entry;
    unlockCfg = entry;
}

void UpgradeData::SetProgress(int32_t key, int64_t amount) {
    int64_t& shown = investedShown[key];
    if (shown == amount) return;
    shown = amount;
    ProgressChanged.Invoke(key, amount);
}

void EntityUpgrade::Init(UpgradeData* model) {
    // Done before model_ is replaced, because StopCountdown returns early without a model:
    // assigning null first would leave counting_ set.
    if (model != model_) StopCountdown();  // the countdown belonged to the former target
    model_ = model;
    active_ = model != nullptr;
    if (model_ && model_->State() == 1 && model_->unlockCfg)
        for (const auto& [key, required] : model_->unlockCfg->requiredItems) model_->SetProgress(key, model_->Invested(key));
    if (model_ && model_->State() == 2) BeginCountdown();
}

void EntityUpgrade::Release() {
    active_ = false;
    if (!model_) return;
    StopAllocation();
    StopCountdown();
}

void EntityUpgrade::BeginCountdown() {
    if (!model_ || counting_) return;
    counting_ = true;
    OnCountdownStarted();
    CountdownStep();
}

void EntityUpgrade::StopCountdown() {
    if (!model_ || !counting_) return;
    counting_ = false;
    countdownWait_ = 0;
    OnCountdownStopped();
}

void EntityUpgrade::CountdownStep() {
    const int64_t remaining = model_->UpgradeEndTime() - TimeKit::GetServerTime();
    if (remaining <= 0) {
        StopCountdown();
        return;
    }
    // Adding 1 instead of assigning it keeps the overshoot: a wait of -0.02 becomes 0.98, so the
    // ticks do not drift.
    countdownWait_ += 1;
    model_->countdownTick.Invoke(static_cast<int32_t>(std::min<int64_t>(remaining, std::numeric_limits<int32_t>::max())));
}

void EntityUpgrade::StartAllocation() {
    if (!model_ || !model_->unlockCfg || allocating_ || model_->State() != 1 || !model_->ConditionsMet()) return;
    allocating_ = true;
    elapsed_ = 0;
    steps_.Clear();
    OnAllocationStart();
}

UpgradeData::Amounts EntityUpgrade::TakePending() {
    allocating_ = false;
    elapsed_ = 0;
    UpgradeData::Amounts pending;
    if (!model_) return pending;
    pending = model_->toInvest;
    model_->toInvest.Clear();
    for (const auto& [key, amount] : pending) ItemStorageAccess::AddTempCount(key, amount);
    return pending;
}

void EntityUpgrade::StopAllocation() {
    if (!allocating_) return;
    // TakePending clears allocating_ before the commit, so a StopAllocation called from inside
    // CommitPending returns at the guard.
    const UpgradeData::Amounts pending = TakePending();
    int64_t sum = 0;
    for (const auto& [key, amount] : pending) sum += amount;
    if (sum > 0) CommitPending(pending);
}

void EntityUpgrade::Update() {
    const float dt = engine::Time::DeltaTime();
    if (allocating_) AllocationStep(dt);
    if (counting_ && model_) {
        countdownWait_ -= dt;
        if (countdownWait_ <= 0) CountdownStep();
    }
}

void EntityUpgrade::AllocationStep(float dt) {
    if (!allocating_ || !model_ || !model_->unlockCfg) return;
    bool any = false;
    for (const auto& [key, required] : model_->unlockCfg->requiredItems) {
        const int64_t available = ItemStorageAccess::GetTotalCount(key);
        if (available < 1) continue;
        // Items per second: 100 required gives 40, while 5000 gives 500 for the first half second
        // and 2500 afterwards.
        const double rate = required < 1001 ? required / 2.5 : required * (elapsed_ <= 0.5f ? 0.1 : 0.5);
        // Subtracting 1e-4 stops float noise just above a whole number from adding an extra item;
        // the floor of 1 keeps slow rates moving.
        const int64_t step = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(rate * dt - 1e-4)));
        const int64_t amount = std::min({available, step, required - model_->investedShown[key]});
        if (amount <= 0) continue;
        // Set before the gate, so a frame that only waits for its interval does not end the loop.
        any = true;
        int32_t& steps = steps_[key];
        // With the default interval the third move waits until elapsed_ passes 0.24 s below 16
        // required, otherwise 0.072 s. A negative interval lifts the wait.
        const float gate = (required < 16 ? 1.0f : 0.3f) * animalInterval * static_cast<float>(steps);
        if (animalInterval < 0 || gate < elapsed_) {
            ++steps;
            ItemStorageAccess::SubtractTempCount(key, amount);
            CollectManager::Instance().RefreshTargets(key);
            model_->SetProgress(key, model_->investedShown[key] + amount);
            model_->toInvest[key] += amount;
        }
    }
    OnAllocationFrame(dt);
    elapsed_ += dt;
    if (!any) {
        // The loop ends by itself: commit what moved, then offer the rest.
        StopAllocation();
        RefreshFillUp();
        OnAllocationEnd();
    }
}
