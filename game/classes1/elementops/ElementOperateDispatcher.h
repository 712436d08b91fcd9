#pragma once
// Applies element operations to the local rules and queues them for the server. This is the
// entry point the submit helpers use; the land scene attaches the rule modules.
#include <cstdint>
#include <vector>

#include "proto/game/request.pb.h"

class ElementOperateDispatcher {
public:
    virtual ~ElementOperateDispatcher() = default;
    // Takes one request; `order` lists the element ids of its operateMap in the order they were
    // added (a protobuf map keeps none).
    virtual void Submit(const request::ElementOperateReq& req, const std::vector<int32_t>& order) {
        (void)req;
        (void)order;
    }
};
