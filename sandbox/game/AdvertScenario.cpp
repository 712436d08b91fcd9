#include "sandbox/game/AdvertScenario.h"

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/AnimalFormatters.h"
#include "model/Component.h"
#include "model/ComponentFormatters.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

using ::Core::Model::Advertise::AdvertiseData;
using ItemRecord = ::Core::Model::Component::Item::Item;

namespace {

template <class T>
std::string Bytes(const T& record) {
    const auto bytes = engine::MessagePackSerializer::Serialize(record);
    return std::string(bytes.begin(), bytes.end());
}

ws_proto::GeneralMsgData Message(const std::string& data, int32_t err, const protocol::UserDataSync* changes = nullptr) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(AdvertScenario::kViewEvent);
    msg.set_data(data);
    msg.set_errcode(err);
    if (changes) msg.set_datachange(changes->SerializeAsString());
    return msg;
}

}  // namespace

AdvertScenario::AdvertScenario(std::shared_ptr<::Core::Model::Advertise::AdvertiseCfgBundle> config)
    : config_(config ? std::move(config) : std::make_shared<::Core::Model::Advertise::AdvertiseCfgBundle>()) {}

void AdvertScenario::Seed(UserData& user) {
    for (const auto& [type, cfg] : config_->advertiseMap) {
        auto data = std::make_shared<AdvertiseData>();
        data->openState.SetValue(true);
        user.advertise->advertiseInfo.SetItem(type, data);
    }
}

std::vector<ws_proto::GeneralMsgData> AdvertScenario::Answer(UserData& user, const std::string& data) {
    request::AdViewReq req;
    if (!req.ParseFromString(data)) return {Message(data, kErrBadRequest)};
    const auto* cfg = config_->advertiseMap.Find(req.adtype());
    std::shared_ptr<AdvertiseData> record;
    user.advertise->advertiseInfo.TryGetValue(req.adtype(), record);
    if (!cfg || !*cfg || !record || !record->openState.Value() || record->cnt.Value() >= (*cfg)->dailyCnt)
        return {Message(data, kErrNotAvailable)};
    auto counted = std::make_shared<AdvertiseData>();
    counted->openState.SetValue(record->openState.Value());
    counted->nextTime.SetValue(record->nextTime.Value());
    counted->cnt.SetValue(record->cnt.Value() + 1);
    user.advertise->advertiseInfo.SetItem(req.adtype(), counted);
    protocol::UserDataSync sync;
    auto* change = sync.add_data_change_list();
    change->set_pattern("advertise.advertiseInfo." + std::to_string(req.adtype()));
    change->set_value(Bytes(*counted));
    for (const auto& reward : (*cfg)->rewards) {
        if (!reward || reward->count <= 0) continue;
        const int32_t key = protocol::ItemKeyOf(reward->id, reward->type);
        auto item = std::make_shared<ItemRecord>();
        if (auto* held = user.baseData->items.Find(key); held && *held) *item = **held;
        item->id = reward->id;
        item->type = reward->type;
        item->count += reward->count;
        user.baseData->items.SetItem(key, item);
        auto* granted = sync.add_data_change_list();
        granted->set_pattern("baseData.items." + std::to_string(key));
        granted->set_value(Bytes(*item));
    }
    {
        std::lock_guard lock(mutex_);
        ++grants_;
    }
    return {Message(data, 1, &sync)};
}

int32_t AdvertScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

void AdvertScenario::Serve(GameServer& server, int32_t userId) {
    server.Update(userId, [this](UserData& record) {
        Seed(record);
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != kViewEvent) return;
        const std::string data = req.sendmsgreq().data();
        server.Update(userId, [this, &data](UserData& record) { return Answer(record, data); });
    });
}

}  // namespace sandbox::game
