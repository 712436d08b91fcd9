#pragma once
// Rewarded adverts: which view types may be watched now (open and below the day's count), the
// local count raised at once when one was watched, and the server told ("advertise.view"); the
// server grants the reward and resets the counts through its pushes.
#include <cstdint>
#include <memory>

namespace Core::Model::Advertise {
struct AdvertiseCfg;
struct AdvertiseCfgBundle;
struct AdvertiseData;
struct AdvertiseDataBundle;
}

class AdvertService {
public:
    static std::shared_ptr<::Core::Model::Advertise::AdvertiseCfgBundle> GetAdvertConfig();
    static std::shared_ptr<::Core::Model::Advertise::AdvertiseDataBundle> GetAdvertData();
    static bool TryGetAdvertConfig(int32_t viewType, std::shared_ptr<::Core::Model::Advertise::AdvertiseCfg>& config);
    static bool TryGetAdvertData(int32_t viewType, std::shared_ptr<::Core::Model::Advertise::AdvertiseData>& data);
    // Configured, with the player's data, open and below the day's count.
    static bool CanWatch(int32_t viewType);
    // One rewarded advert per configured view type.
    static void SetUpAdverts();
    // When CanWatch: the count raised and the server told; otherwise nothing.
    static void RecordWatched(int32_t viewType);
    static void SendAdvertViewed(int32_t viewType);
};
