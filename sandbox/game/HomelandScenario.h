#pragma once
// The server's side of the homeland (land type 2, land 1001): its land and element configuration
// are the packaged documents ("land_1001", "element_attr_config", "role_config",
// "basic_resource_cfg"), the land's data and the player's stock live in the GameServer's UserData.
//
// Each "element.operate.batch.v2" batch (at most 256 requests, 64 KiB) is checked against that
// record: the land, a player role as `operateFromId`, the element and tile ids. Upgrades
// (investments up to the configured cost, the upgrade started when it is paid, finished by this
// server's clock), time skips, tile unlocks and stores are recomputed from the server's stock
// (each opened tile raises the land's progress `pgCnt` by one);
// crafting (recipe, costs, slots and workers from the configuration, end times on this server's
// clock; a fill pays what is missing at the configured conversion), its cancels, speed-ups (the
// configured price of the time left) and claims (outputs from the recipe), idle rewards (the
// warehouse's bag on this clock) and exchanges are recomputed from the server's copy and tables,
// never the client's claims. A crop
// update's claimed outputs are cut to what the server's own product stage of each element offers:
// the configured products of a producing stage, at most the highest roll per stage (or less, by
// the scenario's allowance); other behaviours are acknowledged unchanged.
// The GameServer acknowledges each request (a repeat is acted on once); then one numbered push
// "element.operate.batch.v2" carries an ElementOperateBatchResp (one entry per request, in order)
// and, as its data change, the records of every path the batch changed and, for a refused request,
// the server's values of the paths the client will have changed. A refused request leaves its
// entry empty; the push's errCode is the first refusal's code and errMsg lists the refusals as
// "<index>:<behaviour>:<code>" (the answer message has no error field).
// Public calls are thread-safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/public/public.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::WorldV2::LandConfig {
struct LandInfo;
struct MapAttrCfgBundle;
}  // namespace Core::Model::WorldV2::LandConfig
namespace Core::Model::WorldV2::RoleConfig {
struct RoleCfgBundle;
}
namespace Core::Model::WorldV2::Resource {
struct ResCfgBundle;
}
namespace ws_proto {
class GeneralMsgData;
}

namespace sandbox {

class GameServer;

class HomelandScenario {
public:
    using UserData = ::Core::Model::Base::UserData;
    static constexpr int32_t kLandType = 2;
    static constexpr int32_t kLandId = 1001;
    static constexpr int32_t kTileItem = 1004;  // the land's progress, not a bag item
    static constexpr int kMaxRequests = 256;
    static constexpr size_t kMaxBatchBytes = 64 * 1024;
    // Refusal codes (the push's errCode).
    enum Code : int32_t {
        kOk = 1,
        kRefusedByCommand = 4001,
        kOtherLand = 4002,
        kNotAPlayer = 4003,
        kUnknownId = 4004,
        kNotEnough = 4005,
        kNotAllowed = 4006,  // a negative amount, an item the cost does not name, a wrong state
    };

    // Loads the documents from the built-in resources folder.
    HomelandScenario();
    ~HomelandScenario();

    // The land's record as the server first holds it: the document's elements (initial level, 1
    // for an element without one), its tiles (unlocked where no unlock cost is configured), the
    // land as the current homeland; `stock` (item key -> count) in the player's base storage.
    void Seed(UserData& user, const std::map<int32_t, int64_t>& stock) const;
    // Seeds each new user's record with `stock` (call before the user's token is accepted) and
    // answers the user's batches as pushes.
    void Serve(GameServer& server, int32_t userId, std::map<int32_t, int64_t> stock = {});
    // Answers the user's batches only (the records seeded by the caller).
    void ServeBatches(GameServer& server, int32_t userId);

    // Whether Serve answers the batch: one naming none of this land (of another land's scenario
    // on the same server) is left alone; one that does not decode is answered (ignored by Answer).
    static bool NamesLand(const std::string& data);
    // The push for one encoded ElementOperateBatchReq against `user` (changed in place); none for
    // bytes that do not decode or break the limits.
    std::vector<ws_proto::GeneralMsgData> Answer(UserData& user, const std::string& data);

    // Commands.
    void Refuse(public_::ElementOperate behaviour, bool refuse = true);
    // The stock of an item in the server's record, pushed to the client as a data change.
    void SetStock(GameServer& server, int32_t userId, int32_t itemKey, int64_t count);
    // Raises the stock to `atLeast` when it holds less (pushed as SetStock does); the stock after.
    int64_t TopUpStock(GameServer& server, int32_t userId, int32_t itemKey, int64_t atLeast);
    // Units a crop update may still take from an element, within what its product stage offers
    // (default for elements not set: 100).
    void SetCropAllowance(int32_t elementId, int64_t units);
    void SetDefaultCropAllowance(int64_t units);
    void WithholdPush(bool withhold);
    void DuplicatePush(bool duplicate);
    // The server's clock (seconds); moving it finishes the upgrades and crafting due, each pushed
    // as a data change. Starts at 1,700,000,000.
    void SetNow(GameServer& server, int32_t userId, int64_t seconds);
    int64_t Now() const;

    // Observations.
    size_t Batches() const;
    std::vector<response::ElementOperateBatchResp> Answers() const;
    std::vector<int32_t> ErrCodes() const;  // per push

    const ::Core::Model::WorldV2::LandConfig::LandInfo& Land() const { return *land_; }
    // The server's element configuration (a test may add entries before the first batch).
    ::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle& ElementConfig() { return *attrs_; }

    // Answers the crop updates it claims first: a code (kOk or a refusal), 0 when not its own;
    // fills the answer and the changed item keys. Called with this scenario's lock held.
    std::function<int32_t(UserData&, const request::ElementOperateReq&, response::ElementOperateResp&, std::set<int32_t>&)> cropHook;

private:
    struct Diff;
    int32_t Apply(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t Upgrade(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t ReduceTs(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t UnlockTile(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t Store(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t CropUpdate(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t Crafting(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t CancelCrafting(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t SpeedCrafting(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t ClaimCrafting(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t CraftingClaimAll(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t ClaimIdleReward(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    int32_t Exchange(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp, Diff& diff);
    // Finishes the due entries of every crafting queue and starts the next; the changed queues.
    std::set<int32_t> AdvanceCrafting(UserData& user);
    // The paths a client that applied `req` locally will have changed.
    static void Touched(const request::ElementOperateReq& req, Diff& diff);
    std::vector<ws_proto::GeneralMsgData> FinishUpgrades(UserData& user);

    std::shared_ptr<::Core::Model::WorldV2::LandConfig::LandInfo> land_;
    std::shared_ptr<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle> attrs_;
    std::shared_ptr<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle> roles_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> res_;

    mutable std::mutex mutex_;
    std::set<public_::ElementOperate> refused_;
    std::map<int32_t, int64_t> allowance_;
    // The server's product stage of each producing element, from the first crop update on.
    struct Producing {
        int32_t stage = 0;
        int64_t endTime = 0;
        int64_t taken = 0;  // units taken in this stage
    };
    std::map<int32_t, Producing> producing_;
    int64_t defaultAllowance_ = 100;
    bool withhold_ = false, duplicate_ = false;
    int64_t now_ = 1'700'000'000;
    size_t batches_ = 0;
    std::vector<response::ElementOperateBatchResp> answers_;
    std::vector<int32_t> codes_;
};

}  // namespace sandbox
