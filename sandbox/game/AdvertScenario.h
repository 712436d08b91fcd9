#pragma once
// The sandbox's rewarded adverts: "advertise.view" grants the type's configured rewards (pushed
// as a numbered item change with the server's balances) and raises the server's own `cnt`, only
// while that count is below `dailyCnt` and `openState` is set; otherwise it answers
// "advertise.view" with kErrAdvertRefused and grants nothing. Each operation is acted on once
// (the server's acknowledgement layer).
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "sandbox/game/ItemChangePusher.h"

namespace Core::Model::Advertise {
struct AdvertiseCfgBundle;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class AdvertScenario {
public:
    static constexpr int32_t kErrAdvertRefused = 43001;
    struct Advert {
        int32_t dailyCnt = 0;
        ItemChangePusher::Gains rewards;
        bool open = true;
        int32_t cnt = 0;  // watched today
    };

    // Seeds the user's advert records on the server (pushed with the next login) and serves
    // "advertise.view". The scenario and the server must outlive the connection.
    void Serve(GameServer& server, int32_t userId, std::map<int32_t, Advert> adverts);
    // The placements of an advert table, open and unwatched (rewards without a positive count
    // are left out).
    static std::map<int32_t, Advert> FromTable(const ::Core::Model::Advertise::AdvertiseCfgBundle& table);
    size_t Grants() const;
    size_t Refusals() const;

private:
    std::map<int32_t, Advert> adverts_;
    std::unique_ptr<ItemChangePusher> pusher_;
    mutable std::mutex mutex_;
    size_t grants_ = 0, refusals_ = 0;
};

}  // namespace sandbox::game
