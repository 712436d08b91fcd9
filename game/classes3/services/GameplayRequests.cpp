/*
 * Builds the settle request for a finished game and passes it to the installed Sender; with no
 * Sender it logs a warning and the result is not kept for later.
 */
#include "game/classes3/services/GameplayRequests.h"

#include "engine/core/Log.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

void GameplayRequests::SendCommonSettle(public_::GameType gameType, int32_t rank) {
    request::GameplayCommonSettle req;
    req.set_gametype(gameType);
    req.set_rank(rank);
    if (!Sender) {
        engine::Log::Warning("gameplay settle dropped: no request sender");
        return;
    }
    Sender(protocol::MakeEventRequest("gameplay.common.settle", req));
}
