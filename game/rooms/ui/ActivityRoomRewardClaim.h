#pragma once
// Claims the waiting room reward of the player's activity of one template type when a land game
// starts: the activity's record (`ActivityMgr`) is kept, so one claimer sends at most one claim
// until the reply for that activity arrives; a room claim id of 0 sends nothing. The reply ("game.activity.claim", heard between Start and Stop) opens the
// season-end dialog; replies for other activities leave the claim pending.
#include <cstdint>
#include <string>

#include "game/kit/GameModeModule.h"

namespace ws_proto {
class GeneralMsgData;
}

class ActivityRoomRewardClaim : public GameModeModule {
public:
    static constexpr int32_t kActivityLandRank = 12;

    explicit ActivityRoomRewardClaim(int32_t templateType = kActivityLandRank) : templateType_(templateType) {}
    ~ActivityRoomRewardClaim() override { Stop(); }
    int32_t TemplateType() const { return templateType_; }
    bool Bound() const { return bound_; }
    const std::string& PendingActId() const { return pendingActId_; }

    void TryClaim();
    void OnActivityClaimResp(const ws_proto::GeneralMsgData& message);

protected:
    void Initialization() override;
    void Deinitialization() override;

private:
    int32_t templateType_;
    bool bound_ = false;
    std::string pendingActId_;
    uint64_t subscription_ = 0;
};
