#pragma once
// Applies element operations to the local rules and queues them for the server. This is the
// entry point the submit helpers use; the land scene attaches the rule modules.
//
// Queued operations leave on Flush (or an OperateFlushEvent on the client's bus) as one
// "element.operate.batch.v2" frame with every pending operation; nothing leaves when none is
// pending. Sent frames are recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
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
    // Takes one request; `order` lists the element ids of its operateMap in the order they were
    // added (a protobuf map keeps none).
    virtual void Submit(const request::ElementOperateReq& req, const std::vector<int32_t>& order) {
        (void)req;
        (void)order;
    }

    void Init(HomelandLogic* world) {
        world_ = world;
        calls.push_back("Init");
        if (EventBus* bus = Bus()) {
            bus->Subscribe<OperateFlushEvent>(Handler());
            subscribed_ = bus;
        }
    }
    void Shutdown() {
        Flush();
        if (subscribed_ && Bus() == subscribed_) subscribed_->Unsubscribe<OperateFlushEvent>(Handler());
        subscribed_ = nullptr;
        calls.push_back("Shutdown");
    }
    void Enqueue(const request::ElementOperateReq& op) { pending.push_back(op); }
    void Flush() {
        calls.push_back("Flush");
        if (pending.empty()) return;
        request::ElementOperateBatchReq batch;
        for (auto& op : pending) *batch.add_batchlist() = op;
        sent.push_back({"element.operate.batch.v2", batch.SerializeAsString(), static_cast<int>(pending.size())});
        pending.clear();
    }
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
    EventHandler<OperateFlushEvent> Handler() { return EventHandler<OperateFlushEvent>(this, &ElementOperateDispatcher::OnFlush); }
    HomelandLogic* world_ = nullptr;
    EventBus* subscribed_ = nullptr;
};
