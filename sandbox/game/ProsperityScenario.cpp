#include "sandbox/game/ProsperityScenario.h"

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

namespace sandbox::game {

namespace {
constexpr int32_t kStages = 3;

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

ws_proto::GeneralMsgData Reply(int32_t code) {
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.activity.claim");
    msg.set_errcode(code);
    return msg;
}
}  // namespace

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
        if (from != userId || req.sendmsgreq().event() != "activity.claim") return;
        request::ActivityClaimParamReq claim;
        if (!claim.ParseFromString(req.sendmsgreq().data())) return;  // the activities' rules refuse it
        if (claim.actid() != kActId) return;
        std::vector<ws_proto::GeneralMsgData> out;
        server.Update(userId, [&](Core::Model::Base::UserData& user) {
            std::lock_guard lock(mutex_);
            const int32_t stage = claim.taskclaim().taskstage();
            if (claim.claimtype() != public_::Claim_Task || claim.taskclaim().taskid() != kTaskId || stage <= claimStage_ ||
                stage > kStages || prosperity_ < StageProg(stage))
                return std::vector<ws_proto::GeneralMsgData>{Reply(kErrNotReached)};
            response::ActivityClaimResp resp;
            int64_t coins = 0;
            for (int32_t s = claimStage_ + 1; s <= stage; ++s, ++grants_) coins += StageCoins(s);
            claimStage_ = stage;
            auto item = std::make_shared<Core::Model::Component::Item::Item>();
            item->id = kCoinKey / 100;
            item->type = kCoinKey % 100;
            if (const auto* held = user.baseData->items.Find(kCoinKey); held && *held) item->count = (*held)->count;
            item->count += coins;
            user.baseData->items.SetItem(kCoinKey, item);
            protocol::UserDataSync sync;
            auto* change = sync.add_data_change_list();
            change->set_pattern("baseData.items." + std::to_string(kCoinKey));
            change->set_value(Pack(*item));
            auto reply = Reply(1);
            *resp.add_rewards() = protocol::ItemFromKey(kCoinKey, coins);
            reply.set_data(resp.SerializeAsString());
            reply.set_datachange(sync.SerializeAsString());
            return std::vector<ws_proto::GeneralMsgData>{reply, Change()};
        });
    });
}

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
