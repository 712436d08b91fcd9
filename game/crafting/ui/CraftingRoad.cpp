/*
 * Drives one workshop's crafting through the client's request path and reports the steps as lines
 * of text. Plant and ClaimAll build an operation that Send submits to the dispatcher; the
 * subscribed handler writes a line when the answer arrives, and Poll hands the collected lines to
 * the caller. The caller has to keep polling, as the acknowledgement is noticed nowhere else.
 * Queue, Ready and Bag read the local data and send nothing.
 */
#include "game/crafting/ui/CraftingRoad.h"

#include "engine/base/Format.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/RequestSender.h"
#include "model/Element.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"

// Held by shared pointer so that the message handler can keep a weak one: a message that arrives
// after the CraftingRoad is gone finds no state and is dropped.
struct CraftingRoad::State {
    int32_t actor = 0, elementId = 0;
    std::string verb = "plant";
    int sent = 0, answered = 0;
    bool awaitingAck = false;
    int32_t lastCode = 0;
    uint64_t subscription = 0;
    std::vector<std::string> lines;
};

CraftingRoad::CraftingRoad(int32_t actor, int32_t elementId) : state_(std::make_shared<State>()) {
    state_->actor = actor;
    state_->elementId = elementId;
    std::weak_ptr<State> weak = state_;
    state_->subscription = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [weak](const ws_proto::GeneralMsgData& m) {
        auto s = weak.lock();
        // An answer counts while a request sent from here is open. With 1 sent and 1 answered a
        // further message on this route is ignored, so answered does not pass sent.
        if (!s || s->answered >= s->sent) return;
        ++s->answered;
        s->lastCode = m.errcode();
        std::string paths;
        protocol::UserDataSync sync;
        // Lists the paths of the data pushed with the answer; with none, or with data that does
        // not parse, the line says "nothing".
        if (!m.datachange().empty() && sync.ParseFromString(m.datachange()))
            for (const auto& item : sync.data_change_list()) paths += (paths.empty() ? "" : ", ") + item.pattern();
        s->lines.push_back(engine::Format("{0} {1}: answer {2}, pushed {3}", s->verb, s->elementId, m.errcode(),
                                          paths.empty() ? "nothing" : paths));
    });
}

CraftingRoad::~CraftingRoad() { GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", state_->subscription); }

std::string CraftingRoad::Send(int32_t behaviourValue, const request::OperateElementInfo& info) {
    State& s = *state_;
    const auto behaviour = static_cast<public_::ElementOperate>(behaviourValue);
    const auto& dispatcher = HomelandContext::Dispatcher;
    // Returns before the counters move, so a refused send leaves Answered() as it was.
    if (!dispatcher || !dispatcher->Attached()) return engine::Format("{0} {1}: the homeland is not entered", s.verb, s.elementId);
    request::ElementOperateReq r;
    r.set_behavior(behaviour);
    r.set_operatefromid(s.actor);
    r.set_landid(HomelandContext::LandDetail ? HomelandContext::LandDetail->LandId : 0);
    (*r.mutable_operatemap())[s.elementId] = info;
    dispatcher->Submit(r, {s.elementId});
    dispatcher->Flush();
    ++s.sent;
    s.awaitingAck = true;
    return engine::Format("{0} {1}: sent {2}({1})", s.verb, s.elementId, public_::ElementOperate_Name(behaviour));
}

std::string CraftingRoad::Plant(int32_t recipeId, int64_t count) {
    state_->verb = "plant";
    request::OperateElementInfo info;
    info.set_eleid(state_->elementId);
    info.set_recipeid(recipeId);
    info.set_recipecnt(count);
    std::string line = Send(public_::ElementOperateCrafting, info);
    // Success is recognised by the text from Send, so its ": sent " must stay. Element 7 with
    // recipe 3 twice reads "plant 7: sent ElementOperateCrafting(7) recipe 3 x2".
    if (line.find(": sent ") != std::string::npos) line += engine::Format(" recipe {0} x{1}", recipeId, count);
    return line;
}

std::string CraftingRoad::ClaimAll() {
    state_->verb = "claim";
    request::OperateElementInfo info;
    info.set_eleid(state_->elementId);
    return Send(public_::ElementOperateCraftingClaimAll, info);
}

std::vector<std::string> CraftingRoad::Poll() {
    // Acknowledged: the sender's queue no longer holds the request (it is sent one at a time).
    if (state_->awaitingAck && RequestSender::Instance().QueueLength() == 0) {
        state_->awaitingAck = false;
        // Put in front, since the answer's line may already be waiting when the poll notices the
        // acknowledgement.
        state_->lines.insert(state_->lines.begin(), engine::Format("{0} {1}: acknowledged", state_->verb, state_->elementId));
    }
    std::vector<std::string> out;
    out.swap(state_->lines);
    return out;
}

// Also true before the first send, as 0 >= 0.
bool CraftingRoad::Answered() const { return state_->answered >= state_->sent; }
int32_t CraftingRoad::LastCode() const { return state_->lastCode; }

namespace {
std::shared_ptr<homeland_model::ElementCraftingData> QueueOf(int32_t id) {
    std::shared_ptr<homeland_model::ElementCraftingData> data;
    return ElementQuery::TryGetCrafting(id, data) ? data : nullptr;
}
}  // namespace

std::string CraftingRoad::Queue() const {
    const auto data = QueueOf(state_->elementId);
    // Just the first entry is reported; a queue whose first entry is null reads as empty too.
    if (!data || data->slotQueue.Count() == 0 || !data->slotQueue[0]) return engine::Format("queue {0}: empty", state_->elementId);
    const auto& entry = *data->slotQueue[0];
    const int32_t st = entry.state.Value();
    std::string what = st == 2 ? "finished" : st == 1 ? engine::Format("crafting, {0} s left", std::max<int64_t>(0, entry.endTs - TimeKit::GetServerTime()))
                                                      : "waiting";
    return engine::Format("queue {0}: recipe {1} x{2} {3}", state_->elementId, entry.recipeId, entry.count, what);
}

bool CraftingRoad::Ready() const {
    const auto data = QueueOf(state_->elementId);
    // Goes by the stored state: a first entry whose time has run out does not count until its
    // state is 2.
    return data && data->slotQueue.Count() > 0 && data->slotQueue[0] && data->slotQueue[0]->state.Value() == 2;
}

std::string CraftingRoad::Bag(int32_t itemKey) {
    return engine::Format("bag {0}: {1}", itemKey, ItemStorageAccess::GetTotalCount(itemKey));
}
