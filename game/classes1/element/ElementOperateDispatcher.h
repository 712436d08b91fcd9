/*
 * Collects operations in a pending list and turns them into one serialised batch, on a direct
 * Flush or on an OperateFlushEvent from the bus. Init subscribes to the bus; Shutdown flushes what
 * is left and then unsubscribes.
 */
#pragma once
// Sends element operations in batches (least form): operations queue until Flush, which sends
// one "element.operate.batch.v2" frame with every pending operation and nothing when none is
// pending. Sent frames are recorded.
#include <string>
#include <vector>

#include "foundation/eventbus/EngineEventBus.h"
#include "game/classes1/element/OperateFlushEvent.h"
#include "proto/game/request.pb.h"

class HomelandLogic;

class ElementOperateDispatcher {
public:
    struct Frame {
        std::string route;
        std::string body;  // serialised ElementOperateBatchReq
        int count;
    };
    virtual ~ElementOperateDispatcher() = default;
    void Init(HomelandLogic* world) {
        world_ = world;
        calls.push_back("Init");
        // Without a bus there is no subscription, and only direct calls flush.
        if (EventBus* bus = Bus()) {
            bus->Subscribe<OperateFlushEvent>(Handler());
            subscribed_ = bus;
        }
    }
    void Shutdown() {
        Flush();
        // The bus may have gone or been replaced since Init, so the stored pointer is used only if
        // it is still the current bus.
        if (subscribed_ && Bus() == subscribed_) subscribed_->Unsubscribe<OperateFlushEvent>(Handler());
        subscribed_ = nullptr;
        calls.push_back("Shutdown");
    }
    void Enqueue(const request::ElementOperateReq& op) { pending.push_back(op); }
    void Flush() {
        // Noted even when nothing is pending, so this log can hold more flushes than there are
        // frames.
        calls.push_back("Flush");
        if (pending.empty()) return;
        request::ElementOperateBatchReq batch;
        for (auto& op : pending) *batch.add_batchlist() = op;
        sent.push_back({"element.operate.batch.v2", batch.SerializeAsString(), static_cast<int>(pending.size())});
        pending.clear();
    }
    // Static, so it outlives each dispatcher and keeps growing until someone clears it.
    static inline std::vector<Frame> sent;  // every frame sent by any dispatcher
    std::vector<request::ElementOperateReq> pending;
    std::vector<std::string> calls;

private:
    static EventBus* Bus() {
        EventBusObj* o = EventBusObj::Instance();
        EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
        return e ? e->Bus() : nullptr;
    }
    void OnFlush(const OperateFlushEvent&) { Flush(); }
    // Subscribing and unsubscribing each build a new handler, so they are matched by object and
    // method and not by a stored handle.
    EventHandler<OperateFlushEvent> Handler() { return EventHandler<OperateFlushEvent>(this, &ElementOperateDispatcher::OnFlush); }
    HomelandLogic* world_ = nullptr;
    EventBus* subscribed_ = nullptr;
};
