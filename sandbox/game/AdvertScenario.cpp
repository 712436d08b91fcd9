/*
 * Keeps a user's advert counts in the server's own record and answers views from it. Serve seeds
 * one record per placement and registers a handler. For each view an Update first checks and
 * raises the count, and only then is the outcome tallied and sent. A grant sends the changed
 * record first and the rewards, through the ItemChangePusher, second. Seeding and viewing both
 * reach a record through Record, so they work on the same object.
 */
#include "sandbox/game/AdvertScenario.h"

#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/AnimalFormatters.h"
#include "model/Item.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
using AdvertiseData = Core::Model::Advertise::AdvertiseData;

// Finds the user's record of this advert type, creating the bundle, the entry or both when missing
// or null. The result is the stored object itself, so changes made through it stay in the user's
// data.
std::shared_ptr<AdvertiseData> Record(GameServer::UserData& user, int32_t type) {
    if (!user.advertise) user.advertise = std::make_shared<Core::Model::Advertise::AdvertiseDataBundle>();
    if (const auto* found = user.advertise->advertiseInfo.Find(type); found && *found) return *found;
    auto data = std::make_shared<AdvertiseData>();
    user.advertise->advertiseInfo.SetItem(type, data);
    return data;
}
}  // namespace

std::map<int32_t, AdvertScenario::Advert> AdvertScenario::FromTable(const Core::Model::Advertise::AdvertiseCfgBundle& table) {
    std::map<int32_t, Advert> out;
    for (const auto& [type, cfg] : table.advertiseMap) {
        if (!cfg) continue;
        Advert advert;
        advert.dailyCnt = cfg->dailyCnt;
        for (const auto& item : cfg->rewards)
            if (item && item->count > 0) advert.rewards.emplace_back(protocol::ItemKeyOf(item->id, item->type), item->count);
        out[type] = std::move(advert);
    }
    return out;
}

void AdvertScenario::Serve(GameServer& server, int32_t userId, std::map<int32_t, Advert> adverts) {
    adverts_ = std::move(adverts);
    pusher_ = std::make_unique<ItemChangePusher>(server);
    // Overwrites the open state and count of each listed type; records of other types are left as
    // they are.
    server.Update(userId, [this](GameServer::UserData& user) {
        for (const auto& [type, advert] : adverts_) {
            auto data = Record(user, type);
            data->openState.SetValue(advert.open);
            data->cnt.SetValue(advert.cnt);
        }
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != "advertise.view") return;
        request::AdViewReq view;
        auto advert = adverts_.find(0);
        if (view.ParseFromString(req.sendmsgreq().data())) advert = adverts_.find(view.adtype());
        bool granted = false;
        protocol::DataChangeItem change;
        server.Update(userId, [&](GameServer::UserData& user) {
            // A type without a placement leaves `granted` false, so it ends as a refusal.
            if (advert == adverts_.end()) return std::vector<ws_proto::GeneralMsgData>{};
            auto data = Record(user, advert->first);
            if (!data->openState.Value() || data->cnt.Value() >= advert->second.dailyCnt)
                return std::vector<ws_proto::GeneralMsgData>{};
            // With dailyCnt 3 and cnt 2 this view is granted and cnt becomes 3; the next one finds
            // 3 >= 3 and is refused. The record is packed below, after the increment, so the
            // client gets the new count.
            data->cnt.SetValue(data->cnt.Value() + 1);
            change.set_pattern("advertise.advertiseInfo." + std::to_string(advert->first));
            const auto bytes = engine::MessagePackSerializer::Serialize(*data);
            change.set_value(std::string(bytes.begin(), bytes.end()));
            granted = true;
            return std::vector<ws_proto::GeneralMsgData>{};
        });
        {
            // Guards the two tallies, which Grants and Refusals read under the same lock.
            std::lock_guard lock(mutex_);
            ++(granted ? grants_ : refusals_);
        }
        if (!granted) {
            server.Push(userId, "advertise.view", "", kErrAdvertRefused);
            return;
        }
        // The record was already changed in the Update above, so no step is passed here, only the
        // packed value.
        server.Change(userId, nullptr, {change}, "advertise.view");
        pusher_->Grant(userId, advert->second.rewards, response::Show, "advertise.view");
    });
}

size_t AdvertScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

size_t AdvertScenario::Refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

}  // namespace sandbox::game
