#pragma once
// The server's side of the homeland's birds and pond (land 1001), beside HomelandScenario:
//  - "gameplay.bird.settle": coins per entry = the configured priceCnt of the bird x its
//    coefficient clamped to [0, 4] at one decimal (halves to even, kept as a float as the client
//    does), cut to an integer, at most 99999, into item 101; the answer "gameplay.bird.settle" (GameplayBirdSettleResp with the coins)
//    carries the coin record as its data change. A settle naming an unknown bird, a NaN, infinite
//    or negative coefficient, no entries or more than 100 is refused with an error code and grants
//    nothing. A repeated operation is acted on once.
//  - "element.bird.terrify": the fright counts are recorded.
//  - crop updates of the bird crops and the pond (through HomelandScenario's crop hook): each takes
//    units from what the server's record leaves (the configured product count), never more; a
//    request past the units left is refused whole. The product granted is the server's own (the
//    element's configured item, converted by the resource table's product conversion).
// Public calls are thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::WorldV2::BirdConfig {
struct BirdCfgBundle;
}
namespace Core::Model::WorldV2::Resource {
struct ResCfgBundle;
}

namespace sandbox {

class GameServer;
class HomelandScenario;

class BirdScenario {
public:
    using UserData = ::Core::Model::Base::UserData;
    static constexpr int32_t kCoinKey = 101;
    static constexpr int64_t kMaxEntryCoins = 99999;
    static constexpr int kMaxEntries = 100;
    static constexpr size_t kMaxSettleBytes = 16 * 1024;
    static constexpr int32_t kPond = 420;
    enum Code : int32_t { kOk = 1, kUnknownBird = 41001, kBadCoefficient = 41002, kBadSettle = 41003 };

    // Loads "bird_config", "basic_resource_cfg", "element_attr_config" and "land_1001" from the
    // built-in resources; the bird crops and ponds are the land's elements whose configured product
    // is a bird of the bird table or whose attribute is tagged "pond".
    BirdScenario();
    ~BirdScenario();

    // Coins of one entry (0 for a NaN or negative coefficient: those settles are refused first).
    static int64_t EntryCoins(int32_t priceCnt, float coeff);
    // The settle's coins, or its refusal code.
    struct Priced {
        int32_t code = kOk;
        int64_t total = 0;
        std::vector<int64_t> entries;
    };
    Priced Price(const request::GameplayBirdSettle& settle) const;
    // The answer to "gameplay.bird.settle" for `user` (changed in place); none for an operation
    // answered before.
    std::vector<ws_proto::GeneralMsgData> Settle(UserData& user, const std::string& operation, const std::string& data);
    void Terrify(const std::string& data);

    // A crop update of these elements: HomelandScenario's code (its kOk on success), 0 when the
    // request names none of them. `items` gets the item keys whose records changed.
    int32_t CropUpdate(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                       std::set<int32_t>& items);

    // Serves `userId` on `server` beside `homeland` (its crop hook is taken).
    void Serve(GameServer& server, HomelandScenario& homeland, int32_t userId);

    // The bird table as the configuration server should publish it ("bird_config").
    static std::string ConfigDocument();

    // Observations.
    bool IsBirdCrop(int32_t elementId) const;
    int64_t UnitsLeft(int32_t elementId) const;
    int32_t Terrified() const;
    size_t Settles() const;
    std::vector<int32_t> SettleCodes() const;
    std::vector<int32_t> BirdCrops() const;

private:
    int64_t Held(UserData& user, int32_t key) const;
    void SetHeld(UserData& user, int32_t key, int64_t count) const;
    std::shared_ptr<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle> birds_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> res_;
    struct Crop {
        int32_t itemKey = 0;  // the configured product
        int64_t units = 0;    // left
        bool pond = false;
        int64_t most = 0;     // what a new session finds
    };
    mutable std::mutex mutex_;
    std::map<int32_t, Crop> crops_;
    std::set<std::string> operations_;
    int32_t terrified_ = 0;
    std::vector<int32_t> codes_;
};

}  // namespace sandbox
