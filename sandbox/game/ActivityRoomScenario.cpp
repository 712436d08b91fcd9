/*
 * Plays the server side of two ranked rooms for one user: requests come in as serialized protobuf,
 * act on the room found by activity id, and go back as messages to push. A room moves from UnJoin
 * through Join to a waiting reward that one claim pays out. Serve wires this to a GameServer, and
 * there the coins also go into the user's record; the other methods touch only this object's own
 * state. They hold a recursive mutex, because several call ChangePush, which locks again.
 */
#include "sandbox/game/ActivityRoomScenario.h"

#include <algorithm>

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

namespace {
// The key of the coin entry in the user's item map; the item stored under it carries id 1.
constexpr int32_t kCoinKey = 101;

public_::Item Coins(int64_t count) {
    public_::Item item;
    item.set_id(1);
    item.set_type(1);
    item.set_count(count);
    return item;
}
// Falls by 20 per place: rank 1 scores 980 and rank 30 scores 400. Rank 0, a room not yet joined,
// scores 0.
int32_t ScoreOfRank(int32_t rank) { return rank > 0 ? 1000 - 20 * rank : 0; }
}  // namespace

// The two rooms are created here and nowhere else. Other methods look rooms up with find, so an
// unknown id never adds one.
ActivityRoomScenario::ActivityRoomScenario() {
    rooms_[kLadybug].type = 2;
    rooms_[kBell].type = 4;
}

// Bands by place: rank 3 gives 300, rank 4 gives 100, rank 11 gives 50. Zero or a negative rank
// gives nothing.
int64_t ActivityRoomScenario::RewardOfRank(int32_t rank) {
    if (rank >= 1 && rank <= 3) return 300;
    if (rank >= 4 && rank <= 10) return 100;
    return rank > 10 ? 50 : 0;
}

// Records the id as it tests it, so a second call with the same id returns true. An empty id is
// not recorded and never counts as a repeat.
bool ActivityRoomScenario::SeenBefore(const std::string& operation) {
    if (operation.empty()) return false;
    return !operations_.insert(operation).second;
}

// Takes no lock itself; callers hold the mutex while `room` points into the map. A null room
// yields a message with an empty activity list. `operation` ties a reply to its request and is
// empty for changes the server starts.
ws_proto::GeneralMsgData ActivityRoomScenario::Push(const char* event, const Room* room, const std::string& actId,
                                            const std::string& operation) const {
    response::ActivityCenterSyncData sync;
    if (room) {
        auto* d = sync.add_actdatalist();
        auto* b = d->mutable_activitybasicdata();
        b->set_actid(actId);
        b->set_templatetype(room->type);
        b->set_pid(room->pid);
        b->set_startts(1);
        b->set_endts(room->endTs);
        auto* r = d->mutable_roomdata();
        r->set_state(static_cast<public_::ActivityRoomState>(room->state));
        r->set_rank(room->rank);
        r->set_score(ScoreOfRank(room->rank));
        r->set_claimpid(room->claimPid);
        r->set_roomclaimpid(room->claimPid);
        r->set_joints(room->joinTs);
    }
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(sync.SerializeAsString());
    msg.set_optid(operation);
    return msg;
}

ws_proto::GeneralMsgData ActivityRoomScenario::ChangePush(const std::string& actId) const {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(actId);
    return Push("game.activity.center.change", it == rooms_.end() ? nullptr : &it->second, actId, "");
}

ws_proto::GeneralMsgData ActivityRoomScenario::SetRank(const std::string& actId, int32_t rank) {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(actId);
    // Out-of-range ranks are pulled to the nearest end: 0 becomes 1, 45 becomes 30. A room that is
    // not in the Join state keeps its rank, though the push is still returned.
    if (it != rooms_.end() && it->second.state == public_::RoomState_Join) it->second.rank = std::clamp(rank, 1, kRoomSize);
    return ChangePush(actId);
}

ws_proto::GeneralMsgData ActivityRoomScenario::EndPeriod(const std::string& actId) {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(actId);
    if (it != rooms_.end() && it->second.state == public_::RoomState_Join) {
        Room& room = it->second;
        // The rank is frozen for the reward. The type 4 room stays in Join, so SetRank can still
        // move it: ended at rank 3 and then moved to 12, it still pays 300.
        room.claimRank = room.rank;
        room.endTs = 2;  // over
        // Claim recognises a waiting reward by state for type 2 and by claimPid for the others, so
        // both sides must keep the same split.
        if (room.type == 2)
            room.state = public_::RoomState_Finish;
        else
            room.claimPid = room.pid;
    }
    return ChangePush(actId);
}

std::vector<ws_proto::GeneralMsgData> ActivityRoomScenario::Join(const std::string& operation, const std::string& data) {
    std::lock_guard lock(mutex_);
    request::ActivityJoinReq req;
    if (!req.ParseFromString(data)) return {};
    auto it = rooms_.find(req.actid());
    // The room is looked up before the id is recorded, so a request for an activity not kept here
    // leaves no trace in operations_.
    if (it == rooms_.end() || SeenBefore(operation)) return {};
    Room& room = it->second;
    // Joining again under a new operation id changes nothing, but is still answered with the room
    // as it stands.
    if (room.state == public_::RoomState_UnJoin) {
        room.state = public_::RoomState_Join;
        room.rank = kRoomSize;
        room.joinTs = 2;
    }
    return {Push("activity.join", &room, req.actid(), operation)};
}

std::vector<ws_proto::GeneralMsgData> ActivityRoomScenario::Rank(const std::string& operation, const std::string& data) {
    std::lock_guard lock(mutex_);
    request::ActivityRankReq req;
    if (!req.ParseFromString(data)) return {};
    auto it = rooms_.find(req.actid());
    if (it == rooms_.end() || SeenBefore(operation)) return {};
    const Room& room = it->second;
    response::ActivityRankResp resp;
    resp.set_actid(req.actid());
    // Once a period has ended in the type 2 room its state is Finish, so the player no longer
    // counts as ranked.
    const bool inRoom = room.state == public_::RoomState_Join && room.rank > 0;
    for (int32_t rank = 1; rank <= kRoomSize; ++rank) {
        auto* e = resp.add_rankinfo();
        const bool self = inRoom && rank == room.rank;
        e->set_userid(self ? "self" : req.actid() + "-" + std::to_string(rank));
        e->set_nickname(self ? "" : "Rival" + std::to_string(rank));
        e->set_rank(rank);
        e->set_score(ScoreOfRank(rank));
        // Copied last, when the row has its rank and score, so the player's own entry equals the
        // listed row.
        if (self) *resp.mutable_self() = *e;
    }
    ws_proto::GeneralMsgData reply;
    reply.set_event("activity.rank");
    reply.set_optid(operation);
    reply.set_data(resp.SerializeAsString());
    // The error goes out together with the full list of rivals; only the own entry is absent.
    if (!inRoom) reply.set_errcode(kErrNotRanked);
    return {reply};
}

std::vector<ws_proto::GeneralMsgData> ActivityRoomScenario::Claim(const std::string& operation, const std::string& data, int64_t bag,
                                                          int64_t& granted) {
    std::lock_guard lock(mutex_);
    granted = 0;
    request::ActivityClaimParamReq req;
    // Claims of other kinds are left unanswered and their operation id unrecorded, since
    // ActivityScenario receives the same event.
    if (!req.ParseFromString(data) || req.claimtype() != public_::Claim_Room) return {};
    auto it = rooms_.find(req.actid());
    if (it == rooms_.end() || SeenBefore(operation)) return {};
    Room& room = it->second;
    ws_proto::GeneralMsgData reply;
    reply.set_event("game.activity.claim");
    reply.set_optid(operation);
    const bool ladybug = room.type == 2;
    const bool waiting = ladybug ? room.state == public_::RoomState_Finish && req.pid() == room.pid
                                 : room.claimPid != 0 && req.pid() == room.claimPid;
    // `claimed` matters when EndPeriod runs twice on the type 4 room: claimPid is set to the same
    // pid again, and this check refuses a second payment.
    if (!waiting || room.claimed.count(req.pid())) {
        reply.set_errcode(kErrNotClaimable);
        return {reply};
    }
    room.claimed.insert(req.pid());
    const int32_t rank = room.claimRank;
    granted = RewardOfRank(rank);
    room.claimPid = 0;
    if (ladybug) room.state = public_::RoomState_Settlement_Finish;
    ++grants_;

    // The coin change comes first, then the claim reply, then the room's new state. `bag` is the
    // balance before the claim: 20 held and 50 granted reports 50 gained, balance 70.
    std::vector<ws_proto::GeneralMsgData> out{ActivityScenario::CoinChange("room_src", granted, bag + granted)};

    response::ActivityClaimResp resp;
    resp.set_actid(req.actid());
    resp.set_pid(req.pid());
    resp.set_claimtype(public_::Claim_Room);
    resp.set_rank(rank);
    *resp.add_rewards() = Coins(granted);
    reply.set_data(resp.SerializeAsString());
    out.push_back(reply);
    out.push_back(Push("game.activity.center.change", &room, req.actid(), ""));
    return out;
}

int32_t ActivityRoomScenario::State(const std::string& actId) const {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(actId);
    return it == rooms_.end() ? -1 : it->second.state;
}

int32_t ActivityRoomScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

// Both rooms are taken from `activities` first, so that it does not answer their claims with an
// error of its own. The callbacks keep `this`, and the handler also `server`, so both must outlive
// their use.
void ActivityRoomScenario::Serve(GameServer& server, int32_t userId, ActivityScenario& activities) {
    activities.LeaveActivity(kLadybug);
    activities.LeaveActivity(kBell);
    server.AddLaunchPush([this, userId](int32_t user) {
        std::vector<ws_proto::GeneralMsgData> out;
        if (user == userId)
            for (const char* id : {kLadybug, kBell}) out.push_back(ChangePush(id));
        return out;
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        const auto& event = req.sendmsgreq().event();
        std::vector<ws_proto::GeneralMsgData> out;
        if (event == "activity.join") {
            out = Join(req.operation(), req.sendmsgreq().data());
        } else if (event == "activity.rank") {
            out = Rank(req.operation(), req.sendmsgreq().data());
        } else if (event == "activity.claim") {
            using ItemRecord = Core::Model::Component::Item::Item;
            auto record = std::make_shared<ItemRecord>();
            const auto user = server.User(userId);  // a copy: held for as long as its item is read
            // The item is copied, so raising the count below does not alter the object the user
            // data holds. Without a coin entry the fresh record is used, and id and type are
            // filled in later.
            if (auto* held = user->baseData->items.Find(kCoinKey); held && *held) *record = **held;
            int64_t granted = 0;
            out = Claim(req.operation(), req.sendmsgreq().data(), record->count, granted);
            if (granted > 0) {
                record->id = 1;
                record->type = 1;
                record->count += granted;
                protocol::DataChangeItem item;
                item.set_pattern("baseData.items." + std::to_string(kCoinKey));
                auto bytes = engine::MessagePackSerializer::Serialize(*record);
                item.set_value(std::string(bytes.begin(), bytes.end()));
                // The coins are stored before the messages about them are pushed. The same record
                // gives both the serialized bytes and the stored item, so it must not be changed
                // after this point.
                server.Change(
                    userId, [record](Core::Model::Base::UserData& u) { u.baseData->items.SetItem(kCoinKey, record); }, {item});
            }
        }
        for (auto& msg : out) server.PushSequenced(userId, std::move(msg));
    });
}

}  // namespace sandbox::game
