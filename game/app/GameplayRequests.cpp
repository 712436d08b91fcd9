/*
 * Builds a protobuf request, wraps it with its event name and passes it to Sender. Without a
 * Sender the request is logged and lost, not kept for later.
 */
#include "game/app/GameplayRequests.h"

#include "engine/core/Log.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

void GameplayRequests::SendCommonSettle(public_::GameType gameType, int32_t rank) {
    request::GameplayCommonSettle req;
    req.set_gametype(gameType);
    req.set_rank(rank);
    // Calling an empty std::function would throw, so the case of an unset Sender is caught here.
    if (!Sender) {
        engine::Log::Warning("gameplay settle dropped: no request sender");
        return;
    }
    Sender(protocol::MakeEventRequest("gameplay.common.settle", req));
}

void GameplayRequests::SendRank(public_::GameType gameType, int32_t sid, int32_t page) {
    request::GameplayRankReq req;
    req.set_gametype(gameType);
    req.set_sid(sid);
    req.set_page(page);
    if (!Sender) {
        engine::Log::Warning("gameplay rank request dropped: no request sender");
        return;
    }
    Sender(protocol::MakeEventRequest("gameplay.rank", req));
}
