/*
 * Answers one user's pass, task and settle traffic from state held in memory. Progress and
 * purchases change that state and return a push of the affected activity; claims check it, credit
 * coins and return the messages to send. Serve connects this to a GameServer and copies granted
 * coins into the user's record. Locked methods call each other, so the mutex has to be recursive.
 * Activities and game types handed to another scenario get no reply here.
 */
#include "sandbox/game/ActivityScenario.h"

#include <algorithm>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/protocol/dataSync.pb.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
// The key for coins both in bag_ and in the user's item map; the item itself has id 1.
constexpr int32_t kCoinKey = 101;

public_::Item Coins(int64_t count) {
    public_::Item item;
    item.set_id(1);
    item.set_type(1);
    item.set_count(count);
    return item;
}
// Experience needed for a pass stage: stage 1 needs 100, stage 3 needs 300.
int64_t TierProg(int32_t stage) { return 100LL * stage; }  // 1-based
int64_t FreeReward(int32_t stage) { return 10LL * stage; }
// Ten times the free track's coins for the same stage: stage 3 pays 300 here and 30 there.
int64_t PaidReward(int32_t stage) { return 100LL * stage; }
}  // namespace

ActivityScenario::ActivityScenario() {
    // Tasks 1 to 3 are the only ones; later code refuses or ignores other ids rather than adding
    // them.
    for (int32_t t = 1; t <= 3; ++t) taskProg_[t] = 0;
}

response::ActivityCenterGeneralData ActivityScenario::Basic(const std::string& actId, int32_t type) {
    response::ActivityCenterGeneralData d;
    auto* b = d.mutable_activitybasicdata();
    b->set_actid(actId);
    b->set_templatetype(type);
    b->set_pid(1);
    b->set_startts(0);
    b->set_endts(0);
    return d;
}

// Returns 0 for not available, 1 for claimable, 2 for claimed. With 150 experience and no
// purchase, free stage 1 (100) is 1, free stage 2 (200) is 0, and paid stage 1 stays 0 until
// payState_ is 1. Claim pays only on 1, so what the client is shown and what is paid follow the
// same rule.
int32_t ActivityScenario::StageStatus(int32_t track, int32_t stage) const {
    std::lock_guard lock(mutex_);
    if (stage < 1 || stage > kPassTiers) return 0;
    const auto& claimed = track == 2 ? claimedPaid_ : claimedFree_;
    if (claimed.count(stage)) return 2;
    if (passExp_ < TierProg(stage)) return 0;
    if (track == 2 && payState_ != 1) return 0;
    return 1;
}

// Builds the whole pass from current state, so it must be called after a change is made. Callers
// hold the mutex, which keeps experience, payment and stage status consistent with each other.
response::ActivityCenterGeneralData ActivityScenario::PassData() const {
    auto d = Basic(kPassId, 7);
    auto* p = d.mutable_paytaskdata();
    p->set_curprog(passExp_);
    p->set_paystate(payState_);
    p->set_paygoodid(kPassGoodsId);
    for (int32_t s = 1; s <= kPassTiers; ++s) {
        auto* f = p->mutable_freedetail()->add_stageinfo();
        f->set_prog(TierProg(s));
        f->set_status(StageStatus(1, s));
        *f->add_rewards() = Coins(FreeReward(s));
        auto* a = p->mutable_paiddetail()->add_stageinfo();
        a->set_prog(TierProg(s));
        a->set_status(StageStatus(2, s));
        *a->add_rewards() = Coins(PaidReward(s));
    }
    return d;
}

// Callers hold the mutex here too. Tasks come out in the order of taskProg_.
response::ActivityCenterGeneralData ActivityScenario::TaskData() const {
    auto d = Basic(kTaskActId, 1);
    for (const auto& [id, prog] : taskProg_) {
        auto* t = d.add_task();
        t->set_taskid(id);
        t->set_taskgroupid(1);
        t->set_curprog(prog);
        auto claimed = taskClaimed_.find(id);
        // Holds the number of the highest stage claimed, not an amount of progress; 0 means none.
        t->set_claimprog(claimed == taskClaimed_.end() ? 0 : claimed->second);
        for (int32_t s = 1; s <= 3; ++s) {
            auto* stage = t->add_stageinfo();
            stage->set_prog(TaskStageProg(s));
            *stage->add_rewards() = Coins(TaskStageCoins(s));
        }
    }
    return d;
}

ws_proto::GeneralMsgData ActivityScenario::Push(const char* event, const response::ActivityCenterSyncData& data) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data.SerializeAsString());
    return msg;
}

// The full picture sent at launch, whereas the change pushes carry only one activity.
ws_proto::GeneralMsgData ActivityScenario::SyncPush() const {
    std::lock_guard lock(mutex_);
    response::ActivityCenterSyncData sync;
    *sync.add_actdatalist() = TaskData();
    // A fixed joined room stands in until LeaveActivity hands "bell4" over; after that it is left
    // out, so that this sync does not contradict the state sent by the scenario that took it.
    if (!leftActivities_.count("bell4")) {
        auto room = Basic("bell4", 4);
        room.mutable_roomdata()->set_state(public_::RoomState_Join);
        room.mutable_roomdata()->set_rank(3);
        *sync.add_actdatalist() = room;
    }
    *sync.add_actdatalist() = Basic("feather6", 6);
    *sync.add_actdatalist() = PassData();
    return Push("game.activity.center.sync", sync);
}

ws_proto::GeneralMsgData ActivityScenario::AddPassExp(int64_t exp) {
    std::lock_guard lock(mutex_);
    // Negative amounts count as 0, so experience never falls and a reached stage stays reached.
    passExp_ += std::max<int64_t>(0, exp);
    response::ActivityCenterSyncData change;
    *change.add_actdatalist() = PassData();
    return Push("game.activity.center.change", change);
}

ws_proto::GeneralMsgData ActivityScenario::AddTaskProgress(int32_t taskId, int64_t delta) {
    std::lock_guard lock(mutex_);
    // The check keeps operator[] from creating a new task. An unknown id changes nothing, yet the
    // current task data is still returned.
    if (taskProg_.count(taskId)) taskProg_[taskId] += delta;
    response::ActivityCenterSyncData change;
    *change.add_actdatalist() = TaskData();
    return Push("game.activity.center.change", change);
}

// Tests and records in one step: the first call with an id returns false, later ones true.
// Requests without an id are never treated as repeats.
bool ActivityScenario::SeenBefore(const std::string& operation) {
    if (operation.empty()) return false;
    return !operations_.insert(operation).second;
}

// Yields nothing for a repeat or a handed-over activity, one error message for a refusal, and
// three messages for a grant. The id is recorded before parsing, so a refused request that is sent
// again under the same id gets no second answer.
std::vector<ws_proto::GeneralMsgData> ActivityScenario::Claim(const std::string& operation, const std::string& data) {
    std::lock_guard lock(mutex_);
    if (SeenBefore(operation)) return {};
    auto error = [&](int32_t code) {
        ws_proto::GeneralMsgData msg;
        msg.set_event("game.activity.claim");
        msg.set_errcode(code);
        msg.set_optid(operation);
        return std::vector<ws_proto::GeneralMsgData>{msg};
    };
    request::ActivityClaimParamReq req;
    if (!req.ParseFromString(data)) return error(kErrBadRequest);
    // Comes before the claim type is looked at, so no kind of claim on a handed-over activity
    // draws an error. The id is taken out again because the request was not handled here.
    if (leftActivities_.count(req.actid())) {
        operations_.erase(operation);
        return {};
    }
    if (req.claimtype() == public_::Claim_Task) {
        // ClaimTask signals refusal with an empty list, which becomes an error reply here.
        auto out = ClaimTask(operation, req);
        return out.empty() ? error(kErrNotClaimable) : out;
    }
    if (req.claimtype() != public_::Claim_PayTask || req.actid() != kPassId) return error(kErrNotClaimable);
    const int32_t track = req.paytaskclaim().payrwdtype();
    const int32_t stage = req.paytaskclaim().claimstage();
    // The track is checked first because StageStatus treats every value other than 2 as the free
    // track. Its result of 1 then covers stage range, experience, payment and earlier claims in
    // one test.
    if ((track != 1 && track != 2) || StageStatus(track, stage) != 1) return error(kErrNotClaimable);

    (track == 2 ? claimedPaid_ : claimedFree_).insert(stage);
    const auto reward = Coins(track == 2 ? PaidReward(stage) : FreeReward(stage));
    bag_[kCoinKey] += reward.count();
    // Serve compares this counter before and after the call to learn whether coins were granted,
    // so every path that pays must raise it.
    ++grants_;

    std::vector<ws_proto::GeneralMsgData> out{CoinChange("bp_src", reward.count(), bag_[kCoinKey])};

    response::ActivityClaimResp resp;
    resp.set_actid(kPassId);
    resp.set_pid(req.pid());
    resp.set_claimtype(public_::Claim_PayTask);
    *resp.add_rewards() = reward;
    ws_proto::GeneralMsgData reply;
    reply.set_event("game.activity.claim");
    reply.set_data(resp.SerializeAsString());
    reply.set_optid(operation);
    out.push_back(reply);

    response::ActivityCenterSyncData pass;
    *pass.add_actdatalist() = PassData();
    // Built after the stage was marked, so the pushed pass already shows it as claimed.
    out.push_back(Push("game.activity.center.change", pass));
    return out;
}

// Runs under the lock taken by Claim, which has also recorded the operation. One claim pays all
// unclaimed stages up to the requested one: with stage 1 claimed and stage 3 reached, asking for 3
// pays stages 2 and 3 together.
std::vector<ws_proto::GeneralMsgData> ActivityScenario::ClaimTask(const std::string& operation,
                                                                 const request::ActivityClaimParamReq& req) {
    if (req.actid() != kTaskActId) return {};
    const int32_t taskId = req.taskclaim().taskid();
    auto prog = taskProg_.find(taskId);
    if (prog == taskProg_.end()) return {};
    int32_t reached = 0;
    for (int32_t s = 1; s <= 3; ++s)
        if (prog->second >= TaskStageProg(s)) reached = s;
    // For a first claim operator[] adds an entry of 0, which reads the same as no entry elsewhere.
    const int64_t claimed = taskClaimed_[taskId];
    const int64_t stage = req.taskclaim().taskstage();
    // Refuses a stage already covered by an earlier claim and one whose progress has not been
    // reached. Stage 0 and below fail the first test.
    if (stage <= claimed || stage > reached) return {};

    int64_t coins = 0;
    for (int64_t s = claimed + 1; s <= stage; ++s) coins += TaskStageCoins(static_cast<int32_t>(s));
    taskClaimed_[taskId] = stage;
    const auto reward = Coins(coins);
    bag_[kCoinKey] += coins;
    ++grants_;

    std::vector<ws_proto::GeneralMsgData> out{CoinChange("task_src", coins, bag_[kCoinKey])};

    response::ActivityClaimResp resp;
    resp.set_actid(kTaskActId);
    resp.set_pid(req.pid());
    resp.set_claimtype(public_::Claim_Task);
    *resp.add_rewards() = reward;
    ws_proto::GeneralMsgData reply;
    reply.set_event("game.activity.claim");
    reply.set_data(resp.SerializeAsString());
    reply.set_optid(operation);
    out.push_back(reply);

    response::ActivityCenterSyncData tasks;
    *tasks.add_actdatalist() = TaskData();
    out.push_back(Push("game.activity.center.change", tasks));
    return out;
}

int64_t ActivityScenario::TaskProgress(int32_t taskId) const {
    std::lock_guard lock(mutex_);
    auto it = taskProg_.find(taskId);
    return it == taskProg_.end() ? 0 : it->second;
}

int64_t ActivityScenario::TaskClaimed(int32_t taskId) const {
    std::lock_guard lock(mutex_);
    auto it = taskClaimed_.find(taskId);
    return it == taskClaimed_.end() ? 0 : it->second;
}

// Only the first purchase of the pass goods has an effect; other goods and repeats return an empty
// list. Paid stages whose experience is already there become claimable at once, and the push shows
// it.
std::vector<ws_proto::GeneralMsgData> ActivityScenario::PurchaseVerified(int32_t goodsId) {
    std::lock_guard lock(mutex_);
    if (goodsId != kPassGoodsId || payState_ == 1) return {};
    payState_ = 1;
    response::ActivityCenterSyncData pass;
    *pass.add_actdatalist() = PassData();
    return {Push("game.activity.center.change", pass)};
}

// Keeps the gain and the resulting total apart: 40 coins plus 10 gives a change of 10 and a
// balance of 50. The caller supplies the total; ActivityRoomScenario uses this for its rewards as
// well.
ws_proto::GeneralMsgData ActivityScenario::CoinChange(const char* source, int64_t gained, int64_t balance) {
    response::ItemChangeInfo change;
    change.set_source(source);
    change.set_changetype(response::NoShow);
    *change.add_changes()->mutable_item() = Coins(gained);
    *change.add_balance() = Coins(balance);
    ws_proto::GeneralMsgData items;
    items.set_event("game.item.change");
    items.set_data(change.SerializeAsString());
    return items;
}

int64_t ActivityScenario::ScoreOfRank(int32_t rank) {
    static constexpr int64_t kScores[] = {0, 100, 60, 40, 20, 10, 5};
    // Clamping keeps the index inside the table: rank 1 scores 100, rank 6 and everything after it
    // 5, and rank 0 or less 0.
    return kScores[std::clamp(rank, 0, 6)];
}

// From here on Settle leaves this game type unanswered, so another handler can reply to it.
void ActivityScenario::LeaveGameType(int32_t gameType) {
    std::lock_guard lock(mutex_);
    leftGameTypes_.insert(gameType);
}

void ActivityScenario::LeaveActivity(const std::string& actId) {
    std::lock_guard lock(mutex_);
    leftActivities_.insert(actId);
}

std::vector<ws_proto::GeneralMsgData> ActivityScenario::Settle(const std::string& operation, const std::string& data) {
    std::lock_guard lock(mutex_);
    // The game type is read before the id is recorded, so a settle meant for another handler is
    // not marked as seen. Data that cannot be parsed falls through and gets the error reply below.
    if (!leftGameTypes_.empty()) {
        request::GameplayCommonSettle peek;
        if (peek.ParseFromString(data) && leftGameTypes_.count(peek.gametype())) return {};
    }
    if (SeenBefore(operation)) return {};
    ws_proto::GeneralMsgData reply;
    reply.set_event("gameplay.common.settle");
    reply.set_optid(operation);
    request::GameplayCommonSettle req;
    if (!req.ParseFromString(data)) {
        reply.set_errcode(kErrBadRequest);
        return {reply};
    }
    response::GameplayCommonSettleResp resp;
    resp.set_gametype(req.gametype());
    resp.set_score(ScoreOfRank(req.rank()));
    reply.set_data(resp.SerializeAsString());
    return {reply};
}

// Reads bag_, not the server's user data. In Serve the coin entry is refreshed on each claim
// event, so coins changed elsewhere appear only after the next one.
int64_t ActivityScenario::ItemCount(int32_t itemKey) const {
    std::lock_guard lock(mutex_);
    auto it = bag_.find(itemKey);
    return it == bag_.end() ? 0 : it->second;
}

int32_t ActivityScenario::PassState() const {
    std::lock_guard lock(mutex_);
    return payState_;
}
int64_t ActivityScenario::PassExp() const {
    std::lock_guard lock(mutex_);
    return passExp_;
}
int32_t ActivityScenario::GrantCount() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

// The callbacks hold `this`, and the handler also a reference to `server`; both must live as long
// as they can be called. Events of other users are ignored.
void ActivityScenario::Serve(GameServer& server, int32_t userId) {
    server.AddLaunchPush([this, userId](int32_t user) {
        return user == userId ? std::vector<ws_proto::GeneralMsgData>{SyncPush()} : std::vector<ws_proto::GeneralMsgData>{};
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        const auto& event = req.sendmsgreq().event();
        std::vector<ws_proto::GeneralMsgData> out;
        if (event == "gameplay.common.settle") {
            out = Settle(req.operation(), req.sendmsgreq().data());
        } else if (event == "activity.claim") {
            using ItemRecord = Core::Model::Component::Item::Item;
            auto record = std::make_shared<ItemRecord>();
            const auto user = server.User(userId);  // a copy: held for as long as its item is read
            // Works on a copy, so the user's item is not altered before Change. A missing or null
            // entry leaves the fresh record.
            if (auto* held = user->baseData->items.Find(kCoinKey); held && *held) *record = **held;
            int64_t count = 0;
            {
                // One lock spans setting the balance, the claim and reading the result, so a claim
                // on another thread cannot move grants_ or the bag in between. It is released
                // before the server is called.
                std::lock_guard lock(mutex_);
                // The user's record is the authority on coins: whatever was earned or spent
                // elsewhere is taken over before the reward is added.
                bag_[kCoinKey] = record->count;
                const int32_t before = grants_;
                out = Claim(req.operation(), req.sendmsgreq().data());
                // -1 marks that nothing was granted, which keeps a refused claim from writing the
                // record. Otherwise this is the new total: 20 held plus a reward of 10 gives 30.
                count = grants_ == before ? -1 : bag_[kCoinKey];
            }
            if (count >= 0) {
                record->id = 1;
                record->type = 1;
                record->count = count;
                protocol::DataChangeItem item;
                item.set_pattern("baseData.items." + std::to_string(kCoinKey));
                auto bytes = engine::MessagePackSerializer::Serialize(*record);
                item.set_value(std::string(bytes.begin(), bytes.end()));
                // The record is stored before the messages are pushed, and the lambda shares it,
                // so it stays unchanged from here on.
                server.Change(
                    userId, [record](Core::Model::Base::UserData& u) { u.baseData->items.SetItem(kCoinKey, record); },
                    {item});
            }
        }
        for (auto& msg : out) server.PushSequenced(userId, std::move(msg));
    });
}

}  // namespace sandbox::game
