#pragma once
// The sandbox game server's rewarded adverts: per user and view type the server keeps its own
// count of adverts watched today and an open flag; "advertise.view" {adType} grants the
// placement's configured rewards into the bag record while that count is below `dailyCnt`, and
// pushes the advert record with the new count; otherwise it answers with an error code and
// changes nothing. A repeated operation is acted on once (the GameServer).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::Advertise {
struct AdvertiseCfgBundle;
}
namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class AdvertScenario {
public:
    using UserData = ::Core::Model::Base::UserData;
    static constexpr const char* kViewEvent = "advertise.view";
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNotAvailable = 40031;

    explicit AdvertScenario(std::shared_ptr<::Core::Model::Advertise::AdvertiseCfgBundle> config);

    // The advert records of every configured type (open, none watched) into the user's record.
    void Seed(UserData& user);
    std::vector<ws_proto::GeneralMsgData> Answer(UserData& user, const std::string& data);
    int32_t Grants() const;

    void Serve(GameServer& server, int32_t userId);

private:
    std::shared_ptr<::Core::Model::Advertise::AdvertiseCfgBundle> config_;
    mutable std::mutex mutex_;
    int32_t grants_ = 0;
};

}  // namespace sandbox::game
