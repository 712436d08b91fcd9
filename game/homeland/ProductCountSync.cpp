/*
 * Keeps the current land in line with the server's count of producing elements. Start subscribes,
 * and each push that decodes goes to Apply, which sorts the matching elements into lists first and
 * only then asks HomelandLogic's products to switch some, so nothing changes while the element map
 * is walked.
 */
#include "game/homeland/ProductCountSync.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "foundation/kit/CollectionKit.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/app/GameMessageRouter.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

// The handler captures `this`, so the subscription must not outlive the object.
ProductCountSync::~ProductCountSync() { Stop(); }

void ProductCountSync::Start(HomelandLogic* logic) {
    logic_ = logic;
    // A second Start only swaps `logic_`; the handler reads the member at each push, so it needs
    // no new subscription.
    if (subscription_) return;
    subscription_ = GameMessageRouter::Instance().Subscribe("game.res.product.change", [this](const ws_proto::GeneralMsgData& m) {
        response::ResProductResp resp;
        if (!resp.ParseFromString(m.data())) {
            engine::Log::Error("products: " + m.event() + " does not decode; nothing applied");
            return;
        }
        Apply(resp.landresproduct());
    });
}

void ProductCountSync::Stop() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe("game.res.product.change", subscription_);
    subscription_ = 0;
    logic_ = nullptr;
}

ProductCountSync::Result ProductCountSync::Apply(const response::LandResProduct& p) {
    Result r;
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land || !land->Data || p.landid() != land->LandId) return r;
    r.applied = true;
    for (const auto& [id, element] : land->Data->elementMap) {
        if (!element || !element->levelStage || element->levelStage->lv.Value() <= 0) continue;
        std::shared_ptr<homeland_model::ProductStageData> stage;
        std::shared_ptr<homeland_model::ElementInfoProfile> profile;
        if (!ElementDataExtensions::TryGetProductStage(id, stage) || !stage ||
            !ElementDataExtensions::TryGetProfile(id, profile) || !profile || !profile->attr)
            continue;
        const auto& tags = profile->attr->tags;
        // One shared tag is enough; a push without tags matches no element.
        if (std::none_of(p.producttags().begin(), p.producttags().end(), [&](const std::string& t) { return tags.Contains(t); }))
            continue;
        if (!ConditionService::AreAllMet(profile->attr->interactCondList)) {
            ++r.blocked;
            continue;
        }
        (ElementProductLogic::CanHarvest(stage.get(), profile.get()) ? r.producing : r.idle).push_back(id);
    }
    // With 5 from the server and 2 blocked the target is 3; if 1 element produces now, two idle
    // ones are to start.
    r.target = std::max(0, p.nowproductcnt() - r.blocked);
    const auto producing = static_cast<int32_t>(r.producing.size());
    const int32_t d = std::abs(producing - r.target);
    r.start = r.target >= producing;
    std::vector<int32_t> order = r.start ? r.idle : r.producing;
    Com::Vantor::EngineBase::CollectionKit::Shuffle(&order);
    for (int32_t id : order) {
        // A refused switch does not raise `moved`, so the next element is tried. Without `logic_`
        // nothing moves and the whole order ends up in `asked`.
        if (r.moved >= d) break;
        r.asked.push_back(id);
        if (!logic_) continue;
        auto& products = logic_->Products();
        if (r.start ? products.TryStartProducing(id) : products.TryStopProducing(id)) ++r.moved;
    }
    return r;
}
