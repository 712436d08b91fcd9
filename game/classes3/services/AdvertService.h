#pragma once
// Rewarded adverts by view type: whether one may be watched now (configured, open, and fewer
// watched today than `dailyCnt`), the local count raised when one was watched, and the server's
// "advertise.view", which grants the reward through its pushes. Main thread only.
#include <cstdint>
#include <memory>

namespace Core::Model::Advertise {
struct AdvertiseCfg;
struct AdvertiseCfgBundle;
struct AdvertiseData;
struct AdvertiseDataBundle;
}  // namespace Core::Model::Advertise

class AdvertService {
public:
    static constexpr const char* kViewEvent = "advertise.view";

    static std::shared_ptr<::Core::Model::Advertise::AdvertiseCfgBundle> GetAdvertConfig();
    static ::Core::Model::Advertise::AdvertiseDataBundle& GetAdvertData();
    static bool TryGetAdvertConfig(int32_t viewType, std::shared_ptr<::Core::Model::Advertise::AdvertiseCfg>& config);
    static bool TryGetAdvertData(int32_t viewType, std::shared_ptr<::Core::Model::Advertise::AdvertiseData>& data);
    static bool CanWatch(int32_t viewType);
    // Registers every configured view type with the advert kit.
    static void SetUpAdverts();
    // After a watched advert: the local count up by one and the server told, when CanWatch holds.
    static void RecordWatched(int32_t viewType);
    static void SendAdvertViewed(int32_t viewType);
};
