#pragma once
// Claims the room reward of the player's activity of one template type (least form: the claim
// source gives the activity id and claim id; a claim with an id above 0 is recorded once and binds
// the claimer).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/classes2/GameModeModule.h"

class ActivityRoomRewardClaim : public GameModeModule {
public:
    static constexpr int32_t kActivityLandRank = 12;
    struct Claim {
        int32_t activityId = 0;
        int32_t claimId = 0;
    };
    // The player's activity of a template type, when there is one.
    static inline std::function<bool(int32_t templateType, Claim& out)> Source;

    explicit ActivityRoomRewardClaim(int32_t templateType = kActivityLandRank) : templateType_(templateType) {}
    int32_t TemplateType() const { return templateType_; }
    bool Bound() const { return bound_; }
    std::vector<Claim> sent;  // room-claim requests

    void TryClaim() {
        if (bound_ || !Source) return;
        Claim c;
        if (!Source(templateType_, c)) return;
        bound_ = true;
        if (c.claimId > 0) sent.push_back(c);
    }

private:
    int32_t templateType_;
    bool bound_ = false;
};
