/*
 * Serve's handler passes a settle request to Settle, which decides the reply and the coins without
 * touching any server; the handler then pays the coins and pushes the reply. The split lets Settle
 * be called with plain bytes. Operation ids and reported ranks are shared state under mutex_,
 * which is released before the server is called.
 */
#include "sandbox/game/HarvestScenario.h"

#include <algorithm>
#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "proto/public/public.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

// Out-of-range ranks land on the nearest end of the table: -1 scores 0 like a loss, and 9 scores
// 10 like rank 6.
int64_t HarvestScenario::ScoreOfRank(int32_t rank) {
    static constexpr int64_t kScores[] = {0, 120, 90, 70, 50, 30, 10};
    return kScores[std::clamp(rank, 0, 6)];
}

std::vector<ws_proto::GeneralMsgData> HarvestScenario::Settle(const std::string& operation, const std::string& data, int64_t* granted) {
    if (granted) *granted = 0;
    request::GameplayCommonSettle req;
    const bool parsed = req.ParseFromString(data);
    // Checked before the operation id is stored, so a settle of another game type does not use its
    // id up here.
    if (parsed && req.gametype() != public_::GameTypeCollect) return {};
    std::lock_guard lock(mutex_);
    // An empty operation skips the set, so such requests are settled each time.
    if (!operation.empty() && !operations_.insert(operation).second) return {};
    ws_proto::GeneralMsgData reply;
    reply.set_event("gameplay.common.settle");
    reply.set_optid(operation);
    if (!parsed) {
        reply.set_errcode(kErrBadRequest);
        return {reply};
    }
    // The rank is kept as reported, before ScoreOfRank clamps it. Refused requests add nothing, so
    // Settles counts only scored ones.
    ranks_.push_back(req.rank());
    response::GameplayCommonSettleResp resp;
    resp.set_gametype(req.gametype());
    resp.set_score(ScoreOfRank(req.rank()));
    reply.set_data(resp.SerializeAsString());
    if (granted) *granted = resp.score();
    return {reply};
}

int32_t HarvestScenario::Settles() const {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(ranks_.size());
}

std::vector<int32_t> HarvestScenario::Ranks() const {
    std::lock_guard lock(mutex_);
    return ranks_;
}

void HarvestScenario::Serve(GameServer& server, int32_t userId, ActivityScenario* activities) {
    if (activities) activities->LeaveGameType(public_::GameTypeCollect);
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "gameplay.common.settle") return;
        int64_t granted = 0;
        auto out = Settle(req.operation(), req.sendmsgreq().data(), &granted);
        // A loss scores 0 and is answered without a record change.
        if (granted > 0) {
            using ItemRecord = Core::Model::Component::Item::Item;
            auto record = std::make_shared<ItemRecord>();
            const auto user = server.User(userId);  // a copy: held for as long as its item is read
            // Starting from the held record keeps its other fields; without one the count starts
            // at 0.
            if (auto* held = user->baseData->items.Find(kCoinKey); held && *held) *record = **held;
            // Key 101 is id 1 and type 1 (id * 100 + type).
            record->id = 1;
            record->type = 1;
            record->count += granted;
            protocol::DataChangeItem item;
            item.set_pattern("baseData.items." + std::to_string(kCoinKey));
            auto bytes = engine::MessagePackSerializer::Serialize(*record);
            item.set_value(std::string(bytes.begin(), bytes.end()));
            server.Change(
                userId, [record](Core::Model::Base::UserData& u) { u.baseData->items.SetItem(kCoinKey, record); }, {item});
        }
        for (auto& msg : out) server.PushSequenced(userId, std::move(msg));
    });
}

}  // namespace sandbox::game
