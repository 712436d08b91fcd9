/*
 * Keeps the server's side of one prosperity task and the seeded rank lists. Attach registers a
 * launch push and two request handlers, one for ranks and one for claims; Raise changes the
 * progress from outside. Claims and raises run inside GameServer::Update, so the user's record and
 * the counters here change together, and each sends the task's new state through Change. The
 * counters are guarded by mutex_, which is taken inside the Update callback and not around the
 * call.
 */
#include "sandbox/game/ProsperityScenario.h"

#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
constexpr int32_t kStages = 3;

// Copies the MessagePack bytes into a std::string, the form that set_value takes; the string may
// hold zero bytes.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// Carries no body: a refusal is sent like this, while a grant adds its data and record change
// afterwards. Code 1 is success.
ws_proto::GeneralMsgData Reply(int32_t code) {
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.activity.claim");
    msg.set_errcode(code);
    return msg;
}
}  // namespace

// Reads prosperity_ and claimStage_ without locking; the caller must hold mutex_, as the callers
// of Change do. Locking here would block on the same mutex.
response::ActivityCenterGeneralData ProsperityScenario::Data() const {
    response::ActivityCenterGeneralData d;
    auto* b = d.mutable_activitybasicdata();
    b->set_actid(kActId);
    b->set_templatetype(kTemplateType);
    b->set_pid(1);
    auto* t = d.add_task();
    t->set_taskid(kTaskId);
    t->set_taskgroupid(1);
    t->set_curprog(prosperity_);
    t->set_claimprog(claimStage_);
    for (int32_t s = 1; s <= kStages; ++s) {
        auto* info = t->add_stageinfo();
        info->set_prog(StageProg(s));
        // 2 is claimed, 1 reached but unclaimed, 0 not reached. With prosperity 250 and claimed
        // stage 1, the stages 1 to 3 get 2, 1 and 0. The claimed test comes first because a
        // claimed stage is also a reached one.
        info->set_status(s <= claimStage_ ? 2 : prosperity_ >= StageProg(s) ? 1 : 0);
        *info->add_rewards() = protocol::ItemFromKey(kCoinKey, StageCoins(s));
    }
    return d;
}

ws_proto::GeneralMsgData ProsperityScenario::Change() const {
    response::ActivityCenterSyncData change;
    *change.add_actdatalist() = Data();
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.activity.center.change");
    msg.set_data(change.SerializeAsString());
    return msg;
}

// The registered handlers hold this and server by address, so both have to live as long as the
// handlers can run.
void ProsperityScenario::Attach(GameServer& server, int32_t userId, ActivityScenario* activities) {
    if (activities) activities->LeaveActivity(kActId);
    server.AddLaunchPush([this, userId](int32_t user) -> std::vector<ws_proto::GeneralMsgData> {
        if (user != userId) return {};
        std::lock_guard lock(mutex_);
        auto msg = Change();
        msg.set_event("game.activity.center.change");
        return {msg};
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        const auto answer = RankAnswer(req.sendmsgreq().event(), req.sendmsgreq().data(), std::to_string(userId));
        // RankAnswer leaves the event empty for requests that are not its own, and nothing is
        // pushed for those.
        if (!answer.event().empty()) server.Push(userId, answer.event(), answer.data(), answer.errcode());
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "activity.claim") return;
        request::ActivityClaimParamReq claim;
        if (!claim.ParseFromString(req.sendmsgreq().data())) return;  // the activities' rules refuse it
        // Claims for other activities get no answer at all here, not even a refusal.
        if (claim.actid() != kActId) return;
        std::vector<ws_proto::GeneralMsgData> out;
        server.Update(userId, [&](Core::Model::Base::UserData& user) {
            std::lock_guard lock(mutex_);
            const int32_t stage = claim.taskclaim().taskstage();
            // claimStage_ starts at 0 and never falls, so the test against it refuses zero,
            // negative and already claimed stages. The upper bound is needed because StageProg
            // gives a threshold for any number, even past the last stage.
            if (claim.claimtype() != public_::Claim_Task || claim.taskclaim().taskid() != kTaskId || stage <= claimStage_ ||
                stage > kStages || prosperity_ < StageProg(stage))
                return std::vector<ws_proto::GeneralMsgData>{Reply(kErrNotReached)};
            response::ActivityClaimResp resp;
            int64_t coins = 0;
            // Pays the skipped stages too: from claimed stage 0 to stage 2 it adds 10 + 20 = 30
            // coins and counts two grants. claimStage_ must move after this loop, which starts
            // from its old value.
            for (int32_t s = claimStage_ + 1; s <= stage; ++s, ++grants_) coins += StageCoins(s);
            claimStage_ = stage;
            // A fresh item replaces the held one instead of being changed in place. The key 101
            // splits into id 1 and type 1, and the count starts from the held amount, or from the
            // item's default when there is none.
            auto item = std::make_shared<Core::Model::Component::Item::Item>();
            item->id = kCoinKey / 100;
            item->type = kCoinKey % 100;
            if (const auto* held = user.baseData->items.Find(kCoinKey); held && *held) item->count = (*held)->count;
            item->count += coins;
            user.baseData->items.SetItem(kCoinKey, item);
            protocol::UserDataSync sync;
            auto* change = sync.add_data_change_list();
            change->set_pattern("baseData.items." + std::to_string(kCoinKey));
            // The record change holds the whole item with its new total, while the reward in the
            // reply holds only the coins granted now. With 40 held and 30 granted these are 70 and
            // 30.
            change->set_value(Pack(*item));
            auto reply = Reply(1);
            *resp.add_rewards() = protocol::ItemFromKey(kCoinKey, coins);
            reply.set_data(resp.SerializeAsString());
            reply.set_datachange(sync.SerializeAsString());
            // The reply comes first in the list, then the push with the task's new stage.
            return std::vector<ws_proto::GeneralMsgData>{reply, Change()};
        });
    });
}

// Adds amount to the server's progress and writes the resulting total, not the difference, to the
// record. The record change travels in the same message as the task's change, so the client gets
// both at once. No stage is claimed here.
void ProsperityScenario::Raise(GameServer& server, int32_t userId, int32_t amount) {
    server.Update(userId, [&](Core::Model::Base::UserData& user) {
        std::lock_guard lock(mutex_);
        prosperity_ += amount;
        if (!user.prosperityData) user.prosperityData = std::make_shared<Core::Model::Prosperity::ProsperityDataBundle>();
        user.prosperityData->totalProsperity.SetValue(prosperity_);
        protocol::UserDataSync sync;
        auto* change = sync.add_data_change_list();
        change->set_pattern("prosperityData.totalProsperity");
        change->set_value(Pack(prosperity_));
        auto msg = Change();
        msg.set_datachange(sync.SerializeAsString());
        return std::vector<ws_proto::GeneralMsgData>{msg};
    });
}

// Must be called without mutex_ held, because Prosperity locks it for the player's own row.
ws_proto::GeneralMsgData ProsperityScenario::RankAnswer(const std::string& event, const std::string& data,
                                                       const std::string& selfId) const {
    ws_proto::GeneralMsgData msg;
    const bool players = event == "prosperity.rank" || event == "prosperity.stage.rank";
    if (!players && event != "prosperity.group.rank") return msg;
    msg.set_event(event);
    int32_t page = 0;
    if (players) {
        request::ProsperityRankReq req;
        if (req.ParseFromString(data)) page = req.page();
        else msg.set_errcode(kErrBadRequest);
    } else {
        request::GroupRankReq req;
        if (req.ParseFromString(data)) page = req.page();
        else msg.set_errcode(kErrBadRequest);
    }
    // Up to here a code other than 0 marks a body that did not decode; success is set to 1 only
    // after this test.
    if (msg.errcode() != 0) return msg;
    msg.set_errcode(1);
    if (players) {
        response::ProsperityRankResp resp;
        resp.set_page(page);
        resp.set_pagecount(1);
        // Rows exist for page 1 only, so page 0 gives an empty list just as a later page does. The
        // player's own row is filled for any page.
        for (int32_t r = 1; page == 1 && r <= kRankPlayers; ++r) {
            auto* row = resp.add_list();
            row->set_userid("p" + std::to_string(r));
            row->set_nickname("Player p" + std::to_string(r));
            row->set_rank(r);
            row->set_score(RankScore(r));
        }
        const int32_t own = Prosperity();
        // Counts past the seeded players with a strictly higher score. They score 900 down to 500,
        // so 750 gives rank 3, a tie at 800 gives rank 2 and anything below 500 gives rank 6. The
        // list itself is not shifted to make room for the player.
        int32_t rank = 1;
        while (rank <= kRankPlayers && RankScore(rank) > own) ++rank;
        auto* self = resp.mutable_self();
        self->set_userid(selfId);
        self->set_nickname("Player " + selfId);  // as the social service names the player
        self->set_score(own);
        self->set_rank(rank);
        msg.set_data(resp.SerializeAsString());
        return msg;
    }
    response::GroupRankResp resp;
    resp.set_page(page);
    resp.set_pagecount(1);
    // Clans score ten times the player of the same rank, 9000, 8000 and 7000, with 9, 8 and 7
    // members.
    for (int32_t r = 1; page == 1 && r <= kRankClans; ++r) {
        social_sdk_ws::GroupInfo group;
        group.set_groupid("clan" + std::to_string(r));
        group.set_groupname("Clan " + std::to_string(r));
        group.set_membercount(uint32_t(10 - r));
        auto* row = resp.add_grouplist();
        row->set_socialgroupinfo(group.SerializeAsString());
        row->set_rank(r);
        row->set_score(10 * RankScore(r));
        row->set_prosperity(10 * RankScore(r));
    }
    msg.set_data(resp.SerializeAsString());
    return msg;
}

// Like the two getters below, it locks for itself and must not be called from code that already
// holds mutex_.
int32_t ProsperityScenario::ClaimStage() const {
    std::lock_guard lock(mutex_);
    return claimStage_;
}
int32_t ProsperityScenario::Prosperity() const {
    std::lock_guard lock(mutex_);
    return prosperity_;
}
int32_t ProsperityScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

}  // namespace sandbox::game
