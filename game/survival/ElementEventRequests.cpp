/*
 * Fills one protobuf message per kind of world event and queues it through Send under that event's
 * route. Nothing is kept between calls, and no result comes back to the caller.
 */
#include "game/survival/ElementEventRequests.h"

#include <map>

#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetail.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "model/Element.h"
#include "proto/game/request.pb.h"

namespace {
void Send(const char* route, const google::protobuf::MessageLite& message) {
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(route, &message));
}
// Gives 0 when no land detail is loaded, so a crash report is still sent then.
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

// Shares its message type with the element crash, so the character's id travels in the element id
// list and the land id stays unset.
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
