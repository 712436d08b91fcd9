/*
 * Keeps the local side of rewarded adverts by joining two maps keyed by view type: the configured
 * limits and the player's state. The lookups feed CanWatch, which gates RecordWatched; that raises
 * the local count and then queues the request for the server. Nothing is cached here, so each call
 * reads the bundles GameData holds at that moment.
 */
#include "game/app/AdvertService.h"

#include <vector>

#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Animal.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "platform/ad/AppRewardAd.h"
#include "proto/game/request.pb.h"

namespace M = ::Core::Model::Advertise;

std::shared_ptr<M::AdvertiseCfgBundle> AdvertService::GetAdvertConfig() { return GameData::Config().advertise(); }

std::shared_ptr<M::AdvertiseDataBundle> AdvertService::GetAdvertData() { return GameData::User().advertise; }

// True guarantees a non-null config: a missing bundle, a missing entry and an entry holding null
// all give false.
bool AdvertService::TryGetAdvertConfig(int32_t viewType, std::shared_ptr<M::AdvertiseCfg>& config) {
    config = nullptr;
    auto bundle = GetAdvertConfig();
    if (!bundle) return false;
    if (const auto* found = bundle->advertiseMap.Find(viewType)) config = *found;
    return config != nullptr;
}

bool AdvertService::TryGetAdvertData(int32_t viewType, std::shared_ptr<M::AdvertiseData>& data) {
    data = nullptr;
    auto bundle = GetAdvertData();
    if (!bundle) return false;
    if (const auto* found = bundle->advertiseInfo.Find(viewType)) data = *found;
    return data != nullptr;
}

bool AdvertService::CanWatch(int32_t viewType) {
    std::shared_ptr<M::AdvertiseCfg> config;
    std::shared_ptr<M::AdvertiseData> data;
    if (!TryGetAdvertConfig(viewType, config) || !TryGetAdvertData(viewType, data)) return false;
    // The count must stay strictly below the limit: with dailyCnt 3, a cnt of 2 passes and a cnt
    // of 3 does not.
    return data->openState.Value() && data->cnt.Value() < config->dailyCnt;
}

void AdvertService::SetUpAdverts() {
    std::vector<int32_t> types;
    if (auto bundle = GetAdvertConfig())
        for (const auto& [type, config] : bundle->advertiseMap) types.push_back(type);
    Com::Vantor::TandemAd::AppRewardAd::SetUp(types);
}

// Checks CanWatch again, so a call at the limit neither raises the count nor sends anything.
void AdvertService::RecordWatched(int32_t viewType) {
    std::shared_ptr<M::AdvertiseData> data;
    if (!CanWatch(viewType) || !TryGetAdvertData(viewType, data)) return;
    data->cnt.SetValue(data->cnt.Value() + 1);
    SendAdvertViewed(viewType);
}

void AdvertService::SendAdvertViewed(int32_t viewType) {
    request::AdViewReq req;
    req.set_adtype(viewType);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("advertise.view", &req));
}
