#pragma once
// The frame over a locked tile: once the player stands on it and lets go of the joystick, the
// unlock cost flows in through the deposit loop, paced for small costs, with a tick whose interval
// shrinks from tickStart to tickEnd and a sound pitch rising from 1 to 3 as the tile fills. A loop
// that runs dry while the player stands commits, shakes the frame and offers the fill-up. A tile
// without a cost has nothing to pay and runs no loop.
#include <cstdint>
#include <memory>

#include "game/classes1/TriggerRelay.h"
#include "game/classes2/EntityUpgrade.h"
#include "game/classes2/TileUnlockInvestModel.h"
#include "game/classes2/homeland/ModelAliases.h"
#include "model/ElementConfig.h"

enum class TileUnlockState : int32_t { None = 0, Resources = 1, Conditions = 2 };

class TileEntityUpgrade : public EntityUpgrade, public ITriggerListener {
public:
    static constexpr const char* kTick = "Tick";
    static constexpr const char* kShake = "Shake";
    float tickStart = 0.15f;
    float tickEnd = 0.05f;
    int32_t pacingLimit = 20;
    float tickSpan = 0;
    float lastTick = 0;
    bool standing = false;
    TileUnlockState unlockState = TileUnlockState::None;
    // The player's sound pitch as the loop sets it.
    float pitch = 1.0f;

    void Init(std::unique_ptr<TileUnlockInvestModel> data);
    TileUnlockInvestModel* Tile() const { return data_.get(); }
    void RefreshState();

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void Update() override;

protected:
    void CommitPending(const UpgradeData::Amounts& pending) override;
    void OnAllocationStart() override;
    void OnAllocationFrame(float dt) override;
    void OnAllocationEnd() override;

private:
    void Commit(const UpgradeData::Amounts& pending, bool force);
    void OnPlayerSettled();
    void OnPlayerLeft();
    std::unique_ptr<TileUnlockInvestModel> data_;
    bool waitingStill_ = false;
    bool ticked_ = false;
};
