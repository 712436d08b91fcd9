/*
 * Settles a player's finished race on the game server and pays coins for it. Serve registers one
 * event handler; a request passes its filters for user, event and game type, then the duplicate
 * check, the grant and the answer. The handler shares the operation set and both totals with the
 * getters under one mutex, which is held just for those accesses and not across calls to the
 * server.
 */
#include "sandbox/game/RaceScenario.h"

#include <algorithm>
#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

int64_t RaceScenario::ScoreOfRank(int32_t rank) {
    // Indexed by the clamped rank, with slot 0 for a loss: rank 2 gives 20, rank 9 is read as 4
    // and gives 5, and -1 is read as 0 and gives 0.
    static constexpr int64_t kScores[] = {0, 30, 20, 10, 5};
    return kScores[std::clamp(rank, 0, 4)];
}

int32_t RaceScenario::Settlements() const {
    std::lock_guard lock(mutex_);
    return settlements_;
}

int64_t RaceScenario::Granted() const {
    std::lock_guard lock(mutex_);
    return granted_;
}

void RaceScenario::Serve(GameServer& server, int32_t userId, ActivityScenario* activities) {
    if (activities) activities->LeaveGameType(kGameType);
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "gameplay.common.settle") return;
        request::GameplayCommonSettle settle;
        const bool parsed = settle.ParseFromString(req.sendmsgreq().data());
        // The game type is known only after a successful parse, so an unreadable request goes on
        // and gets the error answer below.
        if (parsed && settle.gametype() != kGameType) return;  // another scenario's game
        {
            std::lock_guard lock(mutex_);
            // insert reports false for an operation already in the set, and the repeat is dropped
            // without an answer. Requests with an empty operation skip this check.
            if (!req.operation().empty() && !operations_.insert(req.operation()).second) return;
        }
        ws_proto::GeneralMsgData reply;
        reply.set_event("gameplay.common.settle");
        reply.set_optid(req.operation());
        if (!parsed) {
            reply.set_errcode(kErrBadRequest);
            server.PushSequenced(userId, std::move(reply));
            return;
        }
        const int64_t score = ScoreOfRank(settle.rank());
        if (score > 0) {
            using ItemRecord = Core::Model::Component::Item::Item;
            auto record = std::make_shared<ItemRecord>();
            const auto user = server.User(userId);  // a copy: held for as long as its item is read
            // Starts from the held item so that its other fields survive; with 50 coins held and
            // rank 2 the new count is 70.
            if (auto* held = user->baseData->items.Find(kCoinKey); held && *held) *record = **held;
            record->id = 1;
            record->type = 1;
            record->count += score;
            protocol::DataChangeItem item;
            item.set_pattern("baseData.items." + std::to_string(kCoinKey));
            const auto bytes = engine::MessagePackSerializer::Serialize(*record);
            item.set_value(std::string(bytes.begin(), bytes.end()));
            server.Change(
                userId, [record](Core::Model::Base::UserData& u) { u.baseData->items.SetItem(kCoinKey, record); }, {item});

            response::ItemChangeInfo change;
            change.set_source("gameplay_settle");
            change.set_changetype(response::NoShow);
            auto* c = change.add_changes();
            // The change carries the gain and the balance the new total, for example 20 and 70.
            c->mutable_item()->set_id(1);
            c->mutable_item()->set_type(1);
            c->mutable_item()->set_count(score);
            auto* balance = change.add_balance();
            balance->set_id(1);
            balance->set_type(1);
            balance->set_count(record->count);
            ws_proto::GeneralMsgData items;
            items.set_event("game.item.change");
            items.set_data(change.SerializeAsString());
            server.PushSequenced(userId, std::move(items));
        }
        {
            // A loss counts as a settlement with 0 granted; repeats and unreadable requests have
            // returned earlier.
            std::lock_guard lock(mutex_);
            ++settlements_;
            granted_ += score;
        }
        response::GameplayCommonSettleResp resp;
        resp.set_gametype(settle.gametype());
        resp.set_score(score);
        reply.set_data(resp.SerializeAsString());
        server.PushSequenced(userId, std::move(reply));
    });
}

void ServeRace(GameServer& server, int32_t userId, ActivityScenario* activities, RaceScenario& race) {
    race.Serve(server, userId, activities);
}

}  // namespace sandbox::game
