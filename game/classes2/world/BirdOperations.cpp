/*
 * Builds the bird requests and hands them on by two routes. Fright and photo reports go through
 * the local Send to BirdOperations::Sender, which must be installed beforehand, while a catch goes
 * through ElementDataExtensions as an ordinary element operation and does not depend on Sender.
 */
#include "game/classes2/world/BirdOperations.h"

#include "engine/core/Log.h"
#include "game/classes1/birds/HomelandBird.h"
#include "game/classes2/homeland/ElementDataExtensions.h"
#include "game/homeland/EleEntity.h"
#include "game/classes2/homeland/ModelAliases.h"
#include "model/Element.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace {
void Send(const char* event, const google::protobuf::MessageLite& req) {
    if (!BirdOperations::Sender) {
        engine::Log::Warning(std::string(event) + " dropped: no request sender");
        return;
    }
    BirdOperations::Sender(protocol::MakeEventRequest(event, req));
}
}  // namespace

void BirdOperations::SendBirdTerrify(int32_t count) {
    request::ElementBirdTerrifyReq req;
    req.set_terrifycnt(count);
    Send("element.bird.terrify", req);
}

void BirdOperations::BirdPhotoReport(const std::vector<std::pair<int32_t, float>>& entries,
                                     const std::map<int32_t, int64_t>& outputs) {
    request::GameplayBirdSettle req;
    for (const auto& [id, coeff] : entries) {
        auto* s = req.add_settlelist();
        s->set_birdid(id);
        s->set_coeff(coeff);
    }
    // Assigning by key fills the protobuf map in place; an empty outputs map leaves the field
    // empty.
    for (const auto& [key, n] : outputs) (*req.mutable_outputmap())[key] = n;
    Send("gameplay.bird.settle", req);
}

bool BirdCatch::Send(const HomelandBird& bird) {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    // The bird's ElementId names the crop element, so it serves both for finding the stage and as
    // the id in the request.
    if (!ElementDataExtensions::TryGetProductStage(bird.Data.ElementId, stage) || !stage) {
        engine::Log::Warning("bird " + std::to_string(bird.Data.ElementId) + ": no crop data; nothing collected");
        return false;
    }
    request::OperateElementInfo info;
    info.set_eleid(bird.Data.ElementId);
    for (const auto& [key, p] : stage->productInfoMap) {
        if (!p) continue;
        const int32_t left = p->allProductCnt.Value() - p->productCnt.Value();
        // With 5 in all and a count of 3, the entry is 2. Products with nothing left get no entry,
        // and the request is sent even if none remain.
        if (left > 0) (*info.mutable_influencemap())[key] = left;
    }
    info.set_state(stage->stage.Value());
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, EleEntity::PlayerId(), info, false);
    // True means the operation was passed on, not that it was accepted.
    return true;
}
