#include "sandbox/game/SocialGiftScenario.h"

#include "proto/game/request.pb.h"

namespace sandbox::game {

SocialGiftScenario::Result SocialGiftScenario::SendGift(const std::string& from, const std::string& operation,
                                                        const std::string& data) {
    if (SeenBefore(operation)) return Result::Repeated;
    request::UserGiftSendReq req;
    if (!req.ParseFromString(data) || req.userid().empty() || req.userid() == from) return Result::BadRequest;
    Player& sender = Of(from);
    if (sender.remainingCnt < 1) return Result::DailyLimit;
    int32_t& sent = sender.sendPlayerMap[req.userid()];
    if (sent >= sender.playerLimit) return Result::PlayerLimit;
    ++sent;
    --sender.remainingCnt;
    ++Of(req.userid()).giftsReceived[from];
    return Result::Sent;
}

SocialGiftScenario::Result SocialGiftScenario::Settle(const std::string& userId, const std::string& operation) {
    if (SeenBefore(operation)) return Result::Repeated;
    Player& player = Of(userId);
    if (player.canClaimPid <= 0 || player.settlementPid == player.canClaimPid) return Result::NothingToClaim;
    player.settlementPid = player.canClaimPid;
    player.canClaimPid = 0;
    ++settlements_;
    return Result::Settled;
}

}  // namespace sandbox::game
