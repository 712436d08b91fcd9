#pragma once
// The sandbox homeland's checks of slot operations. "SlotUnlock" (13) unlocks only the element's
// next locked slot (slotIndex = unlockSlotCnt), paid from the server's stock at the configured
// price of that slot. "SlotUpdate" (14) sets the occupants of an element's unlocked slots: at most
// unlockSlotCnt of them, each 0 or an animal the user owns, none twice in the request, none that
// stays placed in an element the request leaves out (a swap names both elements). A request is
// checked whole first: a refusal (its code) changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace Core::Model::WorldV2::Land {
struct LandDetailData;
}
namespace Core::Model::WorldV2::LandConfig {
struct MapAttrCfgBundle;
}
namespace Core::Model::Animal {
struct AnimalDataBundle;
}

namespace sandbox {

class HomelandSlots {
public:
    static constexpr int32_t kLandId = 1001;
    // The server's stock: what is held of an item key, and setting it (the change is recorded).
    struct Stock {
        std::function<int64_t(int32_t key)> Held;
        std::function<void(int32_t key, int64_t count)> Set;
    };
    // Changed record paths and their MessagePack values (empty: the record is deleted).
    using Records = std::map<std::string, std::string>;

    static bool Handles(public_::ElementOperate behaviour) {
        return behaviour == public_::ElementOperateSlotUnlock || behaviour == public_::ElementOperateSlotUpdate;
    }
    // HomelandScenario's codes: 1 applied, 4004 an unknown element or slot, 4005 the price not
    // held, 4006 not allowed (wrong index, too many occupants, an animal not owned or twice).
    static int32_t Apply(::Core::Model::WorldV2::Land::LandDetailData& land, const ::Core::Model::Animal::AnimalDataBundle* animals,
                         const ::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle& attrs, const request::ElementOperateReq& req,
                         response::ElementOperateResp& resp, const Stock& stock, Records& records);
};

}  // namespace sandbox
