/*
 * Applies the gift and settlement rules to per-player counters, and connects the gift rule to a
 * game server for one user. A request handled through Attach runs SendGift under the lock, copies
 * the resulting counters into a fresh model object, then releases the lock and hands that copy to
 * the server as both the record's new value and the pushed change. Refusals go back as an error
 * push, and repeats get no answer. SendGift and Settle share one set of seen operation ids.
 */
#include "sandbox/game/SocialGiftScenario.h"

#include <utility>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Social.h"
#include "model/SocialFormatters.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

SocialGiftScenario::Result SocialGiftScenario::SendGift(const std::string& from, const std::string& operation,
                                                        const std::string& data) {
    // The id is used up before the request is validated, so a refused gift needs a new operation
    // id to be tried again.
    if (SeenBefore(operation)) return Result::Repeated;
    request::UserGiftSendReq req;
    if (!req.ParseFromString(data) || req.userid().empty() || req.userid() == from) return Result::BadRequest;
    Player& sender = Of(from);
    // The daily allowance is tested before the limit per friend, so a sender with neither left
    // gets DailyLimit. With the defaults 5 and 1, a first gift to a friend leaves 4, a second to
    // the same friend gives PlayerLimit, and a sixth gift to anyone gives DailyLimit.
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
    // Two guards: canClaimPid is cleared once paid, and settlementPid remembers the last period
    // paid. If period 7 is settled and canClaimPid is then set to 7 again, the second test still
    // refuses it; period 8 would pay.
    if (player.canClaimPid <= 0 || player.settlementPid == player.canClaimPid) return Result::NothingToClaim;
    player.settlementPid = player.canClaimPid;
    player.canClaimPid = 0;
    ++settlements_;
    return Result::Settled;
}

namespace {

// The gift data of the record as the scenario holds it for the user.
std::shared_ptr<Core::Model::Social::SocialGiftSendData> GiftData(const SocialGiftScenario::Player& p) {
    // A new object on every call, so later changes to the player's counters do not reach a copy
    // already handed out. Received gifts and the settlement periods are not part of it.
    auto data = std::make_shared<Core::Model::Social::SocialGiftSendData>();
    data->remainingCnt.SetValue(p.remainingCnt);
    data->playerLimit.SetValue(p.playerLimit);
    data->dailyMax.SetValue(p.dailyMax);
    for (const auto& [friendId, sent] : p.sendPlayerMap) data->sendPlayerMap.SetItem(friendId, sent);
    return data;
}

std::pair<int32_t, std::string> Refusal(SocialGiftScenario::Result result) {
    switch (result) {
        case SocialGiftScenario::Result::DailyLimit: return {SocialGiftScenario::kErrDailyLimit, "no gifts left today"};
        case SocialGiftScenario::Result::PlayerLimit:
            return {SocialGiftScenario::kErrPlayerLimit, "a gift was sent to this player today"};
        // Stands for BadRequest; the caller has dealt with Sent and Repeated on its own paths.
        default: return {SocialGiftScenario::kErrBadRequest, "not a gift to another player"};
    }
}

// The change carries the whole gift data as MessagePack under its path in the user's record, not
// just the counters that moved.
protocol::DataChangeItem GiftChange(const Core::Model::Social::SocialGiftSendData& data) {
    const auto bytes = engine::MessagePackSerializer::Serialize(data);
    protocol::DataChangeItem item;
    item.set_pattern("socialData.giftSendData");
    item.set_value(std::string(bytes.begin(), bytes.end()));
    return item;
}

}  // namespace

void SocialGiftScenario::Attach(GameServer& server, int32_t userId) {
    const std::string user = std::to_string(userId);
    {
        std::lock_guard lock(mutex_);
        auto data = GiftData(Of(user));
        server.Change(userId, [data](Core::Model::Base::UserData& u) { u.socialData->giftSendData = data; }, {});
    }
    // The handler keeps this scenario and the server by pointer and reference, so both must
    // outlive any call to it.
    server.AddEventHandler([this, &server, userId, user](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "user.gift.send") return;
        std::shared_ptr<Core::Model::Social::SocialGiftSendData> data;
        Result result;
        {
            // The lock covers the rule and the copy of its result, which therefore belong
            // together. Change and Push below run after its release and use only local values.
            std::lock_guard lock(mutex_);
            result = SendGift(user, req.operation(), req.sendmsgreq().data());
            if (result == Result::Sent) data = GiftData(Of(user));
        }
        // A repeat ends here without a push, so the record is changed once however often the
        // request arrives.
        if (result == Result::Repeated) return;
        if (result != Result::Sent) {
            const auto [code, text] = Refusal(result);
            server.Push(userId, "user.gift.send", "", code, text);
            return;
        }
        // Reached only for Sent, the one result for which data was filled, so the dereference
        // below has an object.
        server.Change(userId, [data](Core::Model::Base::UserData& u) { u.socialData->giftSendData = data; },
                      {GiftChange(*data)});
    });
}

int32_t SocialGiftScenario::RemainingOf(const std::string& userId) {
    std::lock_guard lock(mutex_);
    return Of(userId).remainingCnt;
}

}  // namespace sandbox::game
