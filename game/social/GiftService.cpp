/*
 * Reads the gift counters from the player's data and turns the send and claim actions into event
 * requests for Sender. The limits are only reported, not enforced: SendGift sends whatever
 * IsDailyLimitReached and IsPlayerLimitReached say, so a caller that cares asks them first.
 */
#include "game/social/GiftService.h"

#include "engine/core/Log.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace {

// Without a Sender the request is logged and lost; it is not kept for later, and the caller gets
// no sign of it.
void Send(const char* event, const google::protobuf::MessageLite& message) {
    if (!GiftService::Sender) {
        engine::Log::Warning(std::string(event) + " dropped: no request sender");
        return;
    }
    GiftService::Sender(protocol::MakeEventRequest(event, message));
}

}  // namespace

Core::Model::Social::SocialGiftSendData& GiftService::GetGiftData() {
    return *GameData::User().socialData->giftSendData;
}

int GiftService::GetDailyMax() { return GetGiftData().dailyMax.Value(); }

bool GiftService::IsDailyLimitReached() { return GetGiftData().remainingCnt.Value() < 1; }

int GiftService::GetRemainingFor(const std::string& userId) {
    const auto& data = GetGiftData();
    // A user without an entry in the map counts as 0 sent. With a limit of 3 and 1 gift sent the
    // result is 2.
    int32_t sent = 0;
    data.sendPlayerMap.TryGetValue(userId, sent);
    return data.playerLimit.Value() - sent;
}

bool GiftService::IsPlayerLimitReached(const std::string& userId) { return GetRemainingFor(userId) < 1; }

void GiftService::SendGift(const std::string& userId) {
    request::UserGiftSendReq req;
    req.set_userid(userId);
    Send("user.gift.send", req);
}

void GiftService::ClaimGifts(const std::vector<std::string>& ids) {
    request::UserGiftClaimReq req;
    for (const auto& id : ids) req.add_ids(id);
    Send("user.gift.claim", req);
}
