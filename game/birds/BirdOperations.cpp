/*
 * Builds the bird requests from local crop data and sends them. The terrify and photo requests
 * pass through the local Send, which picks the sender, while both crop updates leave through
 * ElementDataExtensions::SendOperate and so do not reach Sender from here. Photo settlement comes
 * in two forms: by group, with the bird named from its element's product and outputs rolled, or
 * plain, with the configured id and no outputs.
 */
#include "game/birds/BirdOperations.h"

#include <map>

#include "game/birds/HomelandBird.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/DynamicOutputCalculator.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LocalOutputEvent.h"
#include "game/homeland/ModelAliases.h"
#include "game/app/RequestSender.h"
#include "game/homeland/EleEntity.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "model/Element.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace {
// Wraps the message under its event name. A set Sender replaces the queue entirely; the request
// never goes to both.
void Send(const char* event, const google::protobuf::MessageLite& req) {
    auto envelope = protocol::MakeEventRequest(event, req);
    if (BirdOperations::Sender) return BirdOperations::Sender(std::move(envelope));
    RequestSender::Instance().Enqueue(std::move(envelope));
}
}  // namespace

void BirdOperations::SendBirdTerrify(int32_t count) {
    request::ElementBirdTerrifyReq req;
    req.set_terrifycnt(count);
    Send("element.bird.terrify", req);
}

void BirdOperations::SendBirdCropUpdate(int32_t elementId) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    std::shared_ptr<homeland_model::ProductStageData> stage;
    // Without stage data the update still goes out, carrying only the element id. BirdCatch::Send
    // differs here: it sends nothing and returns false.
    if (ElementDataExtensions::TryGetProductStage(elementId, stage) && stage) {
        info.set_state(stage->stage.Value());
        for (const auto& [key, p] : stage->productInfoMap) {
            // What is still to come is the total less the count so far: 5 in all with 2 counted
            // gives 3. A null entry or a remainder of zero or less is left out of the map.
            const int32_t rest = p ? p->allProductCnt.Value() - p->productCnt.Value() : 0;
            if (rest > 0) (*info.mutable_influencemap())[key] = rest;
        }
    }
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, CraftingQueueActions::PlayerId(), info, false);
}

void BirdOperations::SettlePhotoByGroup(const std::vector<PhotoEntry>& birds) {
    std::vector<int32_t> order;
    std::map<int32_t, std::vector<PhotoEntry>> groups;
    for (const auto& b : birds) {
        auto& g = groups[b.groupId];
        // The map sorts by group id, so first-seen order is kept apart: an empty group means its
        // id is new. Birds of groups 7, 3, 7 give the order 7, 3, and group 7 is settled with two
        // birds. An empty list sends nothing.
        if (g.empty()) order.push_back(b.groupId);
        g.push_back(b);
    }
    for (int32_t id : order) SettlePhotoGroup(groups[id]);
}

void BirdOperations::SettlePhotoGroup(const std::vector<PhotoEntry>& birds) {
    request::GameplayBirdSettle req;
    const auto land = ElementDataExtensions::LandDetail();
    // Land type 0 is used when no land is loaded.
    const int32_t landType = land ? land->LandType : 0;
    for (const auto& b : birds) {
        auto* s = req.add_settlelist();
        std::shared_ptr<homeland_model::ProductStageData> stage;
        if (ElementDataExtensions::TryGetProductStage(b.elementId, stage) && stage)
            for (const auto& [key, p] : stage->productInfoMap) {
                if (p) s->set_birdid(p->resId);
                // Stops after the first map entry, even a null one; the bird id then keeps its
                // default of 0.
                break;
            }
        s->set_coeff(b.coeff);
        // Uses the bird id set just above, so it has to follow the product lookup. The birds of
        // the group all add to the one output map of the request.
        DynamicOutputCalculator::AddOutputForKey("game_bird_photo", landType, s->birdid(), 1, *req.mutable_outputmap());
    }
    // The event holds a pointer into req, which lives only until this function returns, so a
    // listener must copy whatever it wants to keep.
    if (EventBusObj* o = EventBusObj::Instance())
        if (EngineEventBus* bus = o->MyEventBus.Get()) bus->Publish(LocalOutputEvent{&req.outputmap()});
    Send("gameplay.bird.settle", req);
}

// All birds go into a single request, whatever their groups.
void BirdOperations::SettlePhotoPlain(const std::vector<PhotoEntry>& birds) {
    request::GameplayBirdSettle req;
    for (const auto& b : birds) {
        auto* s = req.add_settlelist();
        s->set_birdid(b.birdCfgId);
        s->set_coeff(b.coeff);
    }
    Send("gameplay.bird.settle", req);
}

bool BirdCatch::Send(const HomelandBird& bird) {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    // Checked first so that a bird without crop data causes no request; the caller learns this
    // from the false result.
    if (!ElementDataExtensions::TryGetProductStage(bird.Data.ElementId, stage) || !stage) {
        engine::Log::Warning("bird " + std::to_string(bird.Data.ElementId) + ": no crop data; nothing collected");
        return false;
    }
    request::OperateElementInfo info;
    info.set_eleid(bird.Data.ElementId);
    for (const auto& [key, p] : stage->productInfoMap) {
        if (!p) continue;
        const int32_t left = p->allProductCnt.Value() - p->productCnt.Value();
        if (left > 0) (*info.mutable_influencemap())[key] = left;
    }
    info.set_state(stage->stage.Value());
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, EleEntity::PlayerId(), info, false);
    return true;
}
