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
    response::GameplayRankResp resp;
    resp.set_sid(req.sid());
    resp.set_gametype(req.gametype());
    FillPage(req.gametype(), req.page(), userId, resp);
    reply.set_data(resp.SerializeAsString());
    return {reply};
}

std::vector<ws_proto::GeneralMsgData> WorldRankScenario::LandRank(int32_t userId, const std::string& operation,
                                                                  const std::string& data) {
    std::lock_guard lock(mutex_);
    if (!operation.empty() && !operations_.insert(operation).second) return {};
    ++requests_;
    ws_proto::GeneralMsgData reply;
    reply.set_event("activity.land.rank");
    reply.set_optid(operation);
    request::ActivityLandRankReq req;
    if (!req.ParseFromString(data) || req.page() < 1) {
        reply.set_errcode(kErrBadRequest);
        return {reply};
    }
    response::GameplayRankResp resp;
    resp.set_sid(req.sid());
    FillPage(kLand, req.page(), userId, resp);
    reply.set_data(resp.SerializeAsString());
    return {reply};
}

void WorldRankScenario::FillPage(int32_t key, int32_t page, int32_t userId, response::GameplayRankResp& resp) const {
    const auto self = self_.find(key);
    const std::string selfId = std::to_string(userId);
    auto entry = [&](int32_t rank, response::RankUserInfo& info) {
        const bool isSelf = self != self_.end() && self->second.first == rank;
        info.set_userid(isSelf ? selfId : "w" + std::to_string(key) + "-" + std::to_string(rank));
        info.set_nickname(isSelf ? self->second.second : "Player" + std::to_string(rank));
        info.set_score(5000 - 100 * rank);
        info.set_rank(rank);
        info.set_faceurl("");
    };
    resp.set_page(page);
    resp.set_pagecount((kPlayers + kPageSize - 1) / kPageSize);
    for (int32_t rank = (page - 1) * kPageSize + 1; rank <= std::min(kPlayers, page * kPageSize); ++rank)
        entry(rank, *resp.add_list());
    if (self != self_.end()) {
        entry(self->second.first, *resp.mutable_self());
    } else {
        resp.mutable_self()->set_userid(selfId);
        resp.mutable_self()->set_rank(0);
    }
}

void WorldRankScenario::Serve(GameServer& server, int32_t userId) {
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        const std::string& event = req.sendmsgreq().event();
        if (event == "gameplay.rank") {
            for (auto& msg : Rank(userId, req.operation(), req.sendmsgreq().data())) server.PushSequenced(userId, std::move(msg));
        } else if (event == "activity.land.rank") {
            for (auto& msg : LandRank(userId, req.operation(), req.sendmsgreq().data())) server.PushSequenced(userId, std::move(msg));
        }
    });
}

}  // namespace sandbox::game
