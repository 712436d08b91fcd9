/*
 * Decides whether an advert may be watched by joining two sources: the configured limits and the
 * player's own advert record. The lookups feed CanWatch, and RecordWatched asks CanWatch again
 * before it raises the count and queues the request to the server.
 */
#include "game/classes3/services/AdvertService.h"

#include <vector>

#include "game/classes3/ConfigTables.h"
#include "game/classes3/services/EventRequestFactory.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/RequestSender.h"
#include "model/Animal.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "platform/ad/AppRewardAd.h"
#include "proto/game/request.pb.h"

using Core::Model::Advertise::AdvertiseCfg;
using Core::Model::Advertise::AdvertiseCfgBundle;
using Core::Model::Advertise::AdvertiseData;
using Core::Model::Advertise::AdvertiseDataBundle;

std::shared_ptr<AdvertiseCfgBundle> AdvertService::GetAdvertConfig() { return GameData::Config().advertise(); }

// Dereferences the record's advert bundle, so it must exist; TryGetAdvertData tests for that
// before it calls this.
AdvertiseDataBundle& AdvertService::GetAdvertData() { return *GameData::User().advertise; }

bool AdvertService::TryGetAdvertConfig(int32_t viewType, std::shared_ptr<AdvertiseCfg>& config) {
    const auto bundle = GetAdvertConfig();
    const auto* found = bundle ? bundle->advertiseMap.Find(viewType) : nullptr;
    // A missing bundle, a missing type and a null entry all end as a null config and false.
    config = found ? *found : nullptr;
    return config != nullptr;
}

bool AdvertService::TryGetAdvertData(int32_t viewType, std::shared_ptr<AdvertiseData>& data) {
    data = nullptr;
    if (!GameData::User().advertise) return false;
    GetAdvertData().advertiseInfo.TryGetValue(viewType, data);
    return data != nullptr;
}

// With dailyCnt 3, a count of 2 still allows a view; at 3 it returns false.
bool AdvertService::CanWatch(int32_t viewType) {
    std::shared_ptr<AdvertiseCfg> config;
    std::shared_ptr<AdvertiseData> data;
    if (!TryGetAdvertConfig(viewType, config) || !TryGetAdvertData(viewType, data)) return false;
    return data->openState.Value() && data->cnt.Value() < config->dailyCnt;
}

void AdvertService::SetUpAdverts() {
    std::vector<int32_t> types;
    if (const auto bundle = GetAdvertConfig())
        for (const auto& [type, config] : bundle->advertiseMap) types.push_back(type);
    // Runs even without a configuration, then with an empty list.
    Com::Vantor::TandemAd::AppRewardAd::SetUp(types);
}

void AdvertService::RecordWatched(int32_t viewType) {
    std::shared_ptr<AdvertiseData> data;
    if (!CanWatch(viewType) || !TryGetAdvertData(viewType, data)) return;
    // The count goes up before the request is queued, so the next CanWatch already includes this
    // view.
    data->cnt.SetValue(data->cnt.Value() + 1);
    SendAdvertViewed(viewType);
}

void AdvertService::SendAdvertViewed(int32_t viewType) {
    request::AdViewReq req;
    req.set_adtype(viewType);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kViewEvent, &req));
}
