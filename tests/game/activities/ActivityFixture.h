/*
 * Supplies activity tests with JSON tables, builders for sync messages and a fixture that connects
 * both to the global activity services. A test chains calls on Entry to describe activities, and
 * Message packs them, serialized by Bytes, into the general message form. The fixture loads the
 * tables in SetUp, redirects time, player level and outgoing requests to its own members, and
 * undoes this in TearDown. Events published on its bus can be collected through Record.
 */
#pragma once
// The activity tables and message builders the activity tests share.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/UnlockConditionTables.h"
#include "game/app/RedDotService.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/activities/ui/CommonActivityViewMgr.h"
#include "game/items/BoxConfigs.h"
#include "protocol/model/ItemKey.h"
#include "proto/game/response.pb.h"
#include "protocol/model/json/DocumentJson.h"

namespace activity_test {

// The rows differ on purpose in shape: template type 4 occurs twice, bell4b has no roomInfo, and
// nine has no rwdSource. Tasks 1 and 2 list their stages, while task 3 points to rule 7 in
// allRwdRuleMap. The two rank ranges of bell4 meet at rank 4, and -1 stands as the end of the last
// one.
inline const char* kConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 1, "actId": "task1", "rwdSource": "task_src",
                  "condList": [{"key": "player_lv", "expr": ">=", "Val": 10}, {"key": "nope", "expr": ">", "Val": 99}]},
   "taskInfo": {"allTaskMap": {
       "1": {"id": 1, "stageRwd": [{"prog": 10}, {"prog": 20}, {"prog": 30}]},
       "2": {"id": 2, "stageRwd": [{"prog": 5}, {"prog": 10}]},
       "3": {"id": 3, "rwdRuleId": 7}},
     "allRwdRuleMap": {"7": {"id": 7, "ruleType": 1, "rangeStepRwdRuleList": [
       {"start": 0, "end": -1, "itemCnt": 4, "startScore": 100, "rwdInterval": 50, "offset": 10,
        "rwdTemplate": [{"rewards": [{"id": 1, "type": 1, "count": 5}]}, {"rewards": [{"id": 2, "type": 1, "count": 6}]}]}]}}}},
  {"baseConfig": {"templateType": 4, "actId": "bell4", "rwdSource": "bell_src"},
   "roomInfo": {"rankRwds": [{"start": 1, "end": 4, "rewards": [{"id": 1, "type": 1, "count": 300}]},
                             {"start": 4, "end": -1, "rewards": [{"id": 1, "type": 1, "count": 100}]}]}},
  {"baseConfig": {"templateType": 4, "actId": "bell4b", "rwdSource": "bell_src_b"}},
  {"baseConfig": {"templateType": 6, "actId": "feather6", "rwdSource": "feather_src"}},
  {"baseConfig": {"templateType": 7, "actId": "bp7", "rwdSource": "bp_src"}},
  {"baseConfig": {"templateType": 13, "actId": "bp13", "rwdSource": "bp13_src"}},
  {"baseConfig": {"templateType": 9, "actId": "nine"}}
]})";

// Keyed by actId; the activities other than feather6 and bell4 have no entry here.
inline const char* kDetail = R"({"scoringResource": {"feather6": 61, "bell4": 41}})";

// Type 4 has two rows with different award dialogs, which makes it visible which row a lookup
// takes. The join dialog is given for type 6 alone.
inline const char* kDialogs = R"({"allActivityConfig": [
  {"activityType": 4, "activityAwardDialog": "BellAwardDialog", "activityRankDialog": "BellRankDialog"},
  {"activityType": 6, "activityAwardDialog": "FeatherAwardDialog", "activityRankDialog": "FeatherRankDialog",
   "activityJoinDialog": "FeatherJoinDialog"},
  {"activityType": 4, "activityAwardDialog": "SecondBellAward"}
]})";

inline public_::Item Coin(int64_t count) {
    public_::Item item;
    item.set_id(1);
    item.set_type(1);
    item.set_count(count);
    return item;
}

// One activity entry of a sync message.
struct Entry {
    response::ActivityCenterGeneralData data;

    // The default start of 1000 lies before the fixture's clock of 5000, so an entry has begun
    // unless Times moves it.
    explicit Entry(const std::string& actId, int32_t pid = 1, int32_t templateType = 0) {
        auto* b = data.mutable_activitybasicdata();
        b->set_actid(actId);
        b->set_pid(pid);
        b->set_templatetype(templateType);
        b->set_startts(1000);
        b->set_endts(0);
    }
    // Like the other builders it returns the entry itself, so calls can be chained, as in
    // Entry("task1").Task(1, 15, 10).Times(0, 9000).
    Entry& Times(int64_t start, int64_t end) {
        data.mutable_activitybasicdata()->set_startts(start);
        data.mutable_activitybasicdata()->set_endts(end);
        return *this;
    }
    Entry& Task(int32_t id, int64_t cur, int64_t claimed, int stageCount = 0) {
        auto* t = data.add_task();
        t->set_taskid(id);
        // The group id is derived from the task id: task 2 goes into group 102.
        t->set_taskgroupid(100 + id);
        t->set_curprog(cur);
        t->set_claimprog(claimed);
        // Stage thresholds are multiples of ten: a stageCount of 3 gives 10, 20 and 30, and the
        // default 0 adds no stage.
        for (int i = 0; i < stageCount; ++i) t->add_stageinfo()->set_prog((i + 1) * 10);
        return *this;
    }
    Entry& Room(int32_t rank, int32_t roomClaimPid = 0, int32_t claimPid = 0) {
        auto* r = data.mutable_roomdata();
        r->set_rank(rank);
        r->set_roomclaimpid(roomClaimPid);
        r->set_claimpid(claimPid);
        return *this;
    }
    // A pass: free and paid thresholds with their statuses.
    Entry& Pass(int64_t exp, const std::vector<int64_t>& progs, const std::vector<int>& freeStatus,
                const std::vector<int>& paidStatus, int32_t payState = 0, int32_t extClaimable = 0, int32_t extPreProg = 0) {
        auto* p = data.mutable_paytaskdata();
        p->set_curprog(exp);
        p->set_paystate(payState);
        p->set_paygoodid(7001);
        // The length of progs decides the number of stages, the same for both tracks. A status
        // list that is shorter is filled up with 0, and surplus statuses are ignored: progs {10,
        // 20} with freeStatus {2} gives free statuses 2 and 0.
        for (size_t i = 0; i < progs.size(); ++i) {
            // Stage i pays 10 + i coins on the free track and 100 + i on the paid one, so the
            // amount tells which stage and track a reward came from: 101 is the second paid stage.
            auto* f = p->mutable_freedetail()->add_stageinfo();
            f->set_prog(progs[i]);
            f->set_status(i < freeStatus.size() ? freeStatus[i] : 0);
            *f->add_rewards() = Coin(10 + static_cast<int64_t>(i));
            auto* a = p->mutable_paiddetail()->add_stageinfo();
            a->set_prog(progs[i]);
            a->set_status(i < paidStatus.size() ? paidStatus[i] : 0);
            *a->add_rewards() = Coin(100 + static_cast<int64_t>(i));
        }
        p->mutable_paiddetail()->set_extclaimablecnt(extClaimable);
        p->mutable_paiddetail()->set_extpreprog(extPreProg);
        return *this;
    }
};

// Entries keep their order in the list. With no entries the result is an empty string, as protobuf
// writes nothing for an empty repeated field.
inline std::string Bytes(std::vector<Entry> entries) {
    response::ActivityCenterSyncData sync;
    for (auto& e : entries) *sync.add_actdatalist() = e.data;
    return sync.SerializeAsString();
}

// The event name can be replaced to send the same payload as another kind of message.
inline ws_proto::GeneralMsgData Message(std::vector<Entry> entries, const char* event = "game.activity.center.sync") {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(Bytes(std::move(entries)));
    return msg;
}

// Fresh tables, records, red dots, bus and clock for each test.
class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kConfig),
            protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", kDetail));
        ActivitiesDialogConfig::SetInstance(ActivitiesDialogConfig::FromJson(kDialogs));
        // Null here and in TearDown keeps the activity records of one test from reaching the next.
        ActivityMgr::BindData(nullptr);
        RedDotService::Instance().Reset();
        ActivityEvents::SetBus(&bus);
        // The lambda reads `now` at each call, so a test moves the server time by assigning the
        // member.
        TimeKit::SetupServerTimeGetter([this] { return now; });
        // "player_lv" reads `level`; the tables as the client fills them come back in TearDown.
        clientGetters = UnlockConditionTables::ValueGetters();
        // The change is made on a copy. Conditions other than "player_lv" keep their getters, and
        // clientGetters stays as it was for TearDown.
        auto getters = clientGetters;
        // A negative level reads as 0. The default of 20 meets the "player_lv >= 10" condition of
        // task1.
        getters["player_lv"] = [this](int32_t) -> int64_t { return level < 0 ? 0 : level; };
        UnlockConditionTables::SetValueGetters(std::move(getters));
        // Requests are stored in order of sending, where a test can inspect them.
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sent.push_back(std::move(r)); };
    }
    // Whatever SetUp set, including the time getter that reads this fixture, goes with the test.
    void TearDown() override {
        // The bus is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed. The same holds for the sender and the getters that capture
        // `this`.
        ActivityEvents::SetBus(nullptr);
        ActivityMsgHandler::Sender = nullptr;
        UnlockConditionTables::SetValueGetters(clientGetters);
        TimeKit::SetupServerTimeGetter(nullptr);
        ActivityMgr::BindData(nullptr);
        ActivityConfigHandler::SetTables(nullptr, nullptr);
        ActivitiesDialogConfig::SetInstance(nullptr);
        RedDotService::Instance().Reset();
    }

    // Subscribes to events of type T and returns the list they are appended to. The list is on the
    // heap, so the reference and the pointer in the handler stay valid when `owned` grows through
    // further calls. It lives until the fixture is destroyed, so call this before the action under
    // test and do not keep the reference longer.
    template <class T>
    std::vector<T>& Record() {
        auto* list = new std::vector<T>();
        // Lists of different event types share one container, so the pointer is stored as void.
        // The deleter is created here, where T is known, and casts back to the right vector type
        // before deleting.
        owned.emplace_back(list, [](void* p) { delete static_cast<std::vector<T>*>(p); });
        bus.Subscribe<T>(EventHandler<T>([list](const T& e) { list->push_back(e); }));
        return *list;
    }

    EventBus bus;
    int64_t now = 5000;
    int32_t level = 20;
    // The table as it was before SetUp replaced the level getter.
    UnlockConditionTables::ValueGetterTable clientGetters;
    std::vector<ws_proto::Req> sent;
    std::vector<std::unique_ptr<void, void (*)(void*)>> owned;
};

}  // namespace activity_test
