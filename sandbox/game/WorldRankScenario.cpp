#include "sandbox/game/WorldRankScenario.h"

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

void WorldRankScenario::PlaceSelf(int32_t gameType, int32_t rank, std::string nickname) {
    std::lock_guard lock(mutex_);
    self_[gameType] = {rank, std::move(nickname)};
}

int32_t WorldRankScenario::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ws_proto::GeneralMsgData> WorldRankScenario::Rank(int32_t userId, const std::string& operation,
                                                              const std::string& data) {
    std::lock_guard lock(mutex_);
    if (!operation.empty() && !operations_.insert(operation).second) return {};
    ++requests_;
    ws_proto::GeneralMsgData reply;
    reply.set_event("gameplay.rank");
    reply.set_optid(operation);
    request::GameplayRankReq req;
    if (!req.ParseFromString(data) || (req.gametype() != public_::GameTypeRace && req.gametype() != public_::GameTypeCollect) ||
        req.page() < 1) {
        reply.set_errcode(kErrBadRequest);
        return {reply};
    }
    const auto self = self_.find(req.gametype());
    const std::string selfId = std::to_string(userId);
    auto entry = [&](int32_t rank, response::RankUserInfo& info) {
        const bool isSelf = self != self_.end() && self->second.first == rank;
        info.set_userid(isSelf ? selfId : "w" + std::to_string(req.gametype()) + "-" + std::to_string(rank));
        info.set_nickname(isSelf ? self->second.second : "Player" + std::to_string(rank));
        info.set_score(5000 - 100 * rank);
        info.set_rank(rank);
        info.set_faceurl("");
    };
    response::GameplayRankResp resp;
    resp.set_sid(req.sid());
    resp.set_gametype(req.gametype());
    resp.set_page(req.page());
    resp.set_pagecount((kPlayers + kPageSize - 1) / kPageSize);
    for (int32_t rank = (req.page() - 1) * kPageSize + 1; rank <= std::min(kPlayers, req.page() * kPageSize); ++rank)
        entry(rank, *resp.add_list());
    if (self != self_.end()) {
        entry(self->second.first, *resp.mutable_self());
    } else {
        resp.mutable_self()->set_userid(selfId);
        resp.mutable_self()->set_rank(0);
    }
    reply.set_data(resp.SerializeAsString());
    return {reply};
}

void WorldRankScenario::Serve(GameServer& server, int32_t userId) {
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "gameplay.rank") return;
        for (auto& msg : Rank(userId, req.operation(), req.sendmsgreq().data())) server.PushSequenced(userId, std::move(msg));
    });
}

}  // namespace sandbox::game
