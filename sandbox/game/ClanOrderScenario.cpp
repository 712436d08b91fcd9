/*
 * Plays the server's side of the clan order for one user: stages, progress and claims live in the
 * shared rules object, while coins and rank periods live in the user's record. Attach registers a
 * launch push and two event handlers, which filter by sender and event and then work inside
 * server.Update. A claim reaches the client twice over, as a full snapshot of the activities from
 * Change and as a data change for the bag. `mutex_` guards this class's access to the rules and is
 * taken inside the Update callbacks, not around them.
 */
#include "sandbox/game/ClanOrderScenario.h"

#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/SocialClanScenario.h"

namespace sandbox::game {

namespace {
// Too large for a signed 32-bit integer, hence the 64-bit type.
constexpr int64_t kEndTs = 4'000'000'000;

// Code 1 marks success; ClanOrderRoad takes any other nonzero code as a refusal.
ws_proto::GeneralMsgData Reply(int32_t code, const char* event = "game.activity.claim") {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_errcode(code);
    return msg;
}
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}
// Creates the missing parts of the record on the way, so callers can use the reference without
// null checks.
Core::Model::Social::SocialClanOrderData& OrderRecord(Core::Model::Base::UserData& data) {
    if (!data.guildData) data.guildData = std::make_shared<Core::Model::Social::SocialClanDataBundle>();
    if (!data.guildData->guildOrder) data.guildData->guildOrder = std::make_shared<Core::Model::Social::SocialClanOrderData>();
    return *data.guildData->guildOrder;
}
// `value` holds packed MessagePack bytes, from Pack or AddCoins, and not readable text.
void AddChange(protocol::UserDataSync& sync, const std::string& pattern, const std::string& value) {
    auto* change = sync.add_data_change_list();
    change->set_pattern(pattern);
    change->set_value(value);
}
// Adds `coins` to the record's coins; returns the held item's bytes.
std::string AddCoins(Core::Model::Base::UserData& data, int64_t coins, int32_t key) {
    // Key 101 splits into id 1 and type 1. A new Item replaces the held one, taking over only its
    // count. The returned bytes carry the new total, not the increment: 1000 held plus 30 is sent
    // as 1030.
    auto item = std::make_shared<Core::Model::Component::Item::Item>();
    item->id = key / 100;
    item->type = key % 100;
    if (const auto* held = data.baseData->items.Find(key); held && *held) item->count = (*held)->count;
    item->count += coins;
    data.baseData->items.SetItem(key, item);
    return Pack(*item);
}
bool Claimed(const SocialClanScenario::Order& order, const std::string& userId, size_t index) {
    // Indexes start at 0, so "7/0" is the claim of user 7 on the first stage.
    return order.claimed.count(userId + "/" + std::to_string(index)) > 0;
}
}  // namespace

// Counts the unbroken run from the first stage: with indexes 0, 1 and 3 claimed the result is 2.
// It takes no lock, because it also runs under Change, whose callers already hold `mutex_`.
int32_t ClanOrderScenario::ClaimedStages(const std::string& userId) const {
    const auto& order = rules_.ClanOrder();
    int32_t n = 0;
    while (size_t(n) < order.stages.size() && Claimed(order, userId, size_t(n))) ++n;
    return n;
}

response::ActivityCenterGeneralData ClanOrderScenario::OrderData(const std::string& userId) const {
    const auto& order = rules_.ClanOrder();
    response::ActivityCenterGeneralData d;
    auto* b = d.mutable_activitybasicdata();
    b->set_actid(kOrderActId);
    b->set_templatetype(kOrderTemplate);
    b->set_pid(1);
    b->set_startts(0);
    b->set_endts(kEndTs);
    auto* exchange = d.add_task();
    exchange->set_taskid(kExchangeTaskId);
    exchange->set_taskgroupid(1);
    auto* offer = exchange->add_stageinfo();
    offer->set_prog(1);
    *offer->add_rewards() = protocol::ItemFromKey(kCoinKey, 5);
    auto* t = d.add_task();
    t->set_taskid(kOrderTaskId);
    t->set_taskgroupid(1);
    t->set_curprog(order.progress);
    // The claimed progress is a number of stages, while the current progress is in the units of
    // the thresholds. At progress 250 with stages 100 and 200 claimed, the two fields hold 2 and
    // 250.
    t->set_claimprog(ClaimedStages(userId));
    for (size_t i = 0; i < order.stages.size(); ++i) {
        auto* info = t->add_stageinfo();
        info->set_prog(order.stages[i]);
        // 2 is claimed, 1 reached and open to claim, 0 not reached. At progress 250 with only the
        // first of 100, 200, 300 claimed, the stages get 2, 1, 0.
        info->set_status(Claimed(order, userId, i) ? 2 : order.progress >= order.stages[i] ? 1 : 0);
        *info->add_rewards() = protocol::ItemFromKey(kCoinKey, StageCoins(i));
    }
    return d;
}

// Takes no lock itself. The launch push, the claim handler and Raise call it with `mutex_` held,
// and that mutex is not recursive, so locking here would block them.
ws_proto::GeneralMsgData ClanOrderScenario::Change(const std::string& userId) const {
    response::ActivityCenterSyncData change;
    *change.add_actdatalist() = OrderData(userId);
    auto* rank = change.add_actdatalist()->mutable_activitybasicdata();
    rank->set_actid(kRankActId);
    rank->set_templatetype(kRankTemplate);
    rank->set_pid(1);
    rank->set_startts(0);
    rank->set_endts(kEndTs);
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.activity.center.change");
    msg.set_data(change.SerializeAsString());
    return msg;
}

void ClanOrderScenario::Attach(GameServer& server, int32_t userId, ActivityScenario* activities) {
    if (activities) {
        activities->LeaveActivity(kOrderActId);
        activities->LeaveActivity(kRankActId);
    }
    const std::string user = std::to_string(userId);
    // The snapshot is built when the push is asked for, so a later login sees the progress and
    // claims of that moment. The lambdas capture `this`, so the scenario has to outlive them.
    server.AddLaunchPush([this, userId, user](int32_t to) -> std::vector<ws_proto::GeneralMsgData> {
        if (to != userId) return {};
        std::lock_guard lock(mutex_);
        return {Change(user)};
    });
    server.AddEventHandler([this, &server, userId, user](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "activity.claim") return;
        request::ActivityClaimParamReq claim;
        // A claim for another activity gets no reply from here, whereas a wrong task or claim type
        // within this activity is answered with kErrNothing below.
        if (!claim.ParseFromString(req.sendmsgreq().data()) || claim.actid() != kOrderActId) return;
        server.Update(userId, [&](Core::Model::Base::UserData& data) {
            std::lock_guard lock(mutex_);
            const int32_t stage = claim.taskclaim().taskstage();
            // The test for `stage < 1` has to come before the loop, where a negative stage cast to
            // size_t would become a huge bound.
            if (claim.claimtype() != public_::Claim_Task || claim.taskclaim().taskid() != kOrderTaskId || stage < 1)
                return std::vector<ws_proto::GeneralMsgData>{Reply(kErrNothing)};
            int64_t coins = 0;
            // One request can grant several stages, so each gets its own operation key, such as
            // "op#0" and "op#1"; a shared key would make the later stages look like repeats. With
            // taskStage 2 and nothing claimed, the coins are 10 + 20 = 30; with the first stage
            // already claimed, 20.
            for (size_t i = 0; i < size_t(stage); ++i)
                if (rules_.ClaimStage(user, req.operation().empty() ? "" : req.operation() + "#" + std::to_string(i), i) > 0)
                    coins += StageCoins(i);
            // Returns before the record is touched, so a claim that grants nothing changes no
            // coins and sends no snapshot.
            if (coins == 0) return std::vector<ws_proto::GeneralMsgData>{Reply(kErrNothing)};
            protocol::UserDataSync sync;
            AddChange(sync, "baseData.items." + std::to_string(kCoinKey), AddCoins(data, coins, kCoinKey));
            response::ActivityClaimResp resp;
            resp.set_actid(kOrderActId);
            *resp.add_rewards() = protocol::ItemFromKey(kCoinKey, coins);
            auto reply = Reply(1);
            reply.set_data(resp.SerializeAsString());
            reply.set_datachange(sync.SerializeAsString());
            // The order's records first: the reply's handlers read the claimed stages.
            return std::vector<ws_proto::GeneralMsgData>{Change(user), reply};
        });
    });
    server.AddEventHandler([&server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "guild.rank.settlement") return;
        server.Update(userId, [&](Core::Model::Base::UserData& data) {
            auto& order = OrderRecord(data);
            const int32_t pid = order.canClaimPid.Value();
            // A period must be waiting and must differ from the last one settled. After period 3
            // is paid, a second request finds `canClaimPid` at 0, and offering period 3 again
            // still pays nothing.
            if (pid <= 0 || order.settlementPid.Value() == pid)
                return std::vector<ws_proto::GeneralMsgData>{Reply(kErrNothing, "game.guild.rank.settlement")};
            order.settlementPid.SetValue(pid);
            order.canClaimPid.SetValue(0);
            protocol::UserDataSync sync;
            AddChange(sync, "baseData.items." + std::to_string(kCoinKey), AddCoins(data, kRankRewardCoins, kCoinKey));
            // Both period fields go out with the coins, so the client's copy of the record also
            // stops showing the period as claimable.
            AddChange(sync, "guildData.guildOrder.settlementPid", Pack(pid));
            AddChange(sync, "guildData.guildOrder.canClaimPid", Pack(int32_t(0)));
            response::ActivityClaimResp resp;
            resp.set_actid(kRankActId);
            *resp.add_rewards() = protocol::ItemFromKey(kCoinKey, kRankRewardCoins);
            auto reply = Reply(1, "game.guild.rank.settlement");
            reply.set_data(resp.SerializeAsString());
            reply.set_datachange(sync.SerializeAsString());
            return std::vector<ws_proto::GeneralMsgData>{reply};
        });
    });
}

void ClanOrderScenario::OfferRankReward(GameServer& server, int32_t userId, int32_t pid) {
    server.Update(userId, [pid](Core::Model::Base::UserData& data) {
        OrderRecord(data).canClaimPid.SetValue(pid);
        protocol::UserDataSync sync;
        AddChange(sync, "guildData.guildOrder.canClaimPid", Pack(pid));
        ws_proto::GeneralMsgData msg;
        msg.set_event("game.data.change");
        msg.set_datachange(sync.SerializeAsString());
        return std::vector<ws_proto::GeneralMsgData>{msg};
    });
}

// The progress belongs to the rules and not to the record, so the record parameter is unused.
// Raising 150 by 100 gives 250, and the snapshot then shows an unclaimed stage at 200 with status
// 1.
void ClanOrderScenario::Raise(GameServer& server, int32_t userId, int32_t amount) {
    server.Update(userId, [&](Core::Model::Base::UserData&) {
        std::lock_guard lock(mutex_);
        rules_.ClanOrder().progress += amount;
        return std::vector<ws_proto::GeneralMsgData>{Change(std::to_string(userId))};
    });
}

}  // namespace sandbox::game
