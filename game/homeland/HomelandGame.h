#pragma once
// The game modes of the world scene, each on the root object tagged "SceneLifecycle": the
// player's homeland (land type 2), the adventure land (1) and the land of the open timed activity
// (3). A mode only chooses the land and adds its few services; CoreGame runs the scene.
#include <cstdint>
#include <memory>

#include "game/rooms/ui/ActivityRoomRewardClaim.h"
#include "game/guide/AdventureGuides.h"
#include "game/homeland/LandRegistry.h"
#include "game/survival/CoreGame.h"

class HomelandGame : public CoreGame {
public:
    // The actor of the player's operations: the player character's id, or the one set (rules
    // running without a scene).
    int32_t PlayerElementId() const;
    void SetPlayerElementId(int32_t id) { playerElementId_ = id; }
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override;
    void SubscribeEvents() override;
    void UnsubscribeEvents() override;
    // A whole new player record while the land runs: when the land's record was replaced, what
    // waits is sent and the land is entered again over the new record.
    void OnUserDataSyncAll();

private:
    int32_t playerElementId_ = 0;
    uint64_t syncAllSubscription_ = 0;
};

class AdventureGame : public CoreGame {
public:
    AdventureGuides guides;
    ActivityRoomRewardClaim roomReward{ActivityRoomRewardClaim::kActivityLandRank};
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override;
    void Enter() override;
    void Exit() override;
    void HandleOperateResp(const response::ElementOperateResp& resp) override;
};

class ActivityGame : public CoreGame {
public:
    ActivityRoomRewardClaim roomReward{ActivityRoomRewardClaim::kActivityLandRank};
    // The last build carried the activity land running at the server time (its detail holds its
    // record, its land id is the land's first island).
    bool builtWithActivityLand = false;
    std::unique_ptr<ILandDataFactory> CreateLandDataFactory() override;
    void Enter() override;
    void Exit() override;
};
