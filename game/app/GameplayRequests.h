#pragma once
// The mini-games' requests to the game server (a finished game's settlement, a ranking page),
// queued through the request sender; nothing waits for an answer here.
#include <cstdint>
#include <functional>

#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

class GameplayRequests {
public:
    // The request queue (`RequestSender.Send`), wired by the game-server connection.
    static inline std::function<void(ws_proto::Req)> Sender;
    // "gameplay.common.settle" with `GameplayCommonSettle{gameType, rank}`.
    static void SendCommonSettle(public_::GameType gameType, int32_t rank);
    // "gameplay.rank" with `GameplayRankReq{gameType, sid, page}`.
    static void SendRank(public_::GameType gameType, int32_t sid, int32_t page);
};
