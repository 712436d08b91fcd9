#pragma once
// The sandbox homeland's checks of skin operations. A skin is owned when the server's stock holds
// its item (key = the skin id). "UnlockSkin" (7) buys a skin of the element's configured list
// that is not owned yet, paid in full from the server's stock at the skin's configured costs;
// "UpdateSkin" (6) dresses the element in a skin of its list that is owned. A request is checked
// whole first: a refusal (its code) changes nothing.
#include <cstdint>
#include <memory>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/HomelandSlots.h"

namespace Core::Model::WorldV2::ElementConfig {
struct ElementSkinCfgBundle;
}

namespace sandbox {

class HomelandSkins {
public:
    using Config = ::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle;

    static bool Handles(public_::ElementOperate behaviour) {
        return behaviour == public_::ElementOperateUpdateSkin || behaviour == public_::ElementOperateUnlockSkin;
    }
    // The skins the server sells: the packaged "element_skin_config" document unless set.
    static std::shared_ptr<Config> Skins();
    static void SetSkins(std::shared_ptr<Config> skins);

    // HomelandScenario's codes: 1 applied, 4004 an unknown element, 4005 the price not held,
    // 4006 not allowed (a skin not of the element, owned already, or not owned for an update).
    static int32_t Apply(::Core::Model::WorldV2::Land::LandDetailData& land, const Config& skins,
                         const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                         const HomelandSlots::Stock& stock, HomelandSlots::Records& records);
};

}  // namespace sandbox
