/*
 * Packs each world event into a request message and queues it under its route name through the
 * request sender. Equip crashes carry a list of element ids even for a single target, and the
 * element variant also reads the current land. The bird operations look up an element's product
 * stage first, to report what is left to produce or to name a photographed bird.
 */
#include "game/classes2/world/ElementEventRequests.h"

#include <map>

#include "game/classes2/homeland/CraftingQueueActions.h"
#include "game/classes2/homeland/ElementDataExtensions.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes3/services/EventRequestFactory.h"
#include "game/classes3/services/RequestSender.h"
#include "model/Element.h"
#include "proto/game/request.pb.h"

namespace {
void Send(const char* route, const google::protobuf::MessageLite& message) {
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(route, &message));
}
// Falls back to 0 when there is no current land, so the crash request still goes out.
int32_t LandId() {
    auto land = ElementDataExtensions::LandDetail();
    return land ? land->LandId : 0;
}
}  // namespace

void ElementEventRequests::SendEquipCrash(int32_t elementId, int32_t equipId) {
    request::ElementUseEquipCrashReq req;
    req.set_equipid(equipId);
    req.add_elementids(elementId);
    req.set_landid(LandId());
    Send("element.use.equip.crash", req);
}

void ElementEventRequests::SendEquipCrashNpc(int32_t characterId, int32_t equipId) {
    request::ElementUseEquipCrashReq req;
    req.set_equipid(equipId);
    req.add_elementids(characterId);
    Send("element.use.equip.crash.npc", req);
}

void ElementEventRequests::SendDecorateInteract(int32_t operatorId, int32_t elementId) {
    request::ElementDecorateInteractReq req;
    req.set_operatefromid(operatorId);
    req.set_eleid(elementId);
    Send("element.decorate.interact", req);
}

void ElementEventRequests::SendBirdTerrify(int32_t count) {
    request::ElementBirdTerrifyReq req;
    req.set_terrifycnt(count);
    Send("element.bird.terrify", req);
}

void BirdOperations::SendBirdCropUpdate(int32_t elementId) {
    request::OperateElementInfo info;
    info.set_eleid(elementId);
    std::shared_ptr<homeland_model::ProductStageData> stage;
    // Without a product stage the update is still sent, carrying only the element id, with state
    // and influence map left unset.
    if (ElementDataExtensions::TryGetProductStage(elementId, stage) && stage) {
        info.set_state(stage->stage.Value());
        for (const auto& [key, p] : stage->productInfoMap) {
            // With 5 products in total and 2 already produced, 3 is sent for that key; finished
            // products and null entries are left out of the map.
            const int32_t rest = p ? p->allProductCnt.Value() - p->productCnt.Value() : 0;
            if (rest > 0) (*info.mutable_influencemap())[key] = rest;
        }
    }
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, CraftingQueueActions::PlayerId(), info, false);
}

void BirdOperations::SettlePhotoByGroup(const std::vector<PhotoEntry>& birds) {
    // The map iterates by group id, so the first-seen order has to be kept apart. Birds of groups
    // 7, 3, 7 settle as group 7 with two birds, then group 3 with one.
    std::vector<int32_t> order;
    std::map<int32_t, std::vector<PhotoEntry>> groups;
    for (const auto& b : birds) {
        auto& g = groups[b.groupId];
        // Must be tested before the push: an empty list is what marks a group as new.
        if (g.empty()) order.push_back(b.groupId);
        g.push_back(b);
    }
    for (int32_t id : order) SettlePhotoGroup(groups[id]);
}

void BirdOperations::SettlePhotoGroup(const std::vector<PhotoEntry>& birds) {
    request::GameplayBirdSettle req;
    for (const auto& b : birds) {
        auto* s = req.add_settlelist();
        std::shared_ptr<homeland_model::ProductStageData> stage;
        if (ElementDataExtensions::TryGetProductStage(b.elementId, stage) && stage)
            for (const auto& [key, p] : stage->productInfoMap) {
                // The break leaves after the first map entry, null or not. A bird with no usable
                // entry keeps its place in the list with its coefficient but without a bird id.
                if (p) s->set_birdid(p->resId);
                break;
            }
        s->set_coeff(b.coeff);
    }
    Send("gameplay.bird.settle", req);
}

void BirdOperations::SettlePhotoPlain(const std::vector<PhotoEntry>& birds) {
    request::GameplayBirdSettle req;
    for (const auto& b : birds) {
        auto* s = req.add_settlelist();
        s->set_birdid(b.birdCfgId);
        s->set_coeff(b.coeff);
    }
    Send("gameplay.bird.settle", req);
}
