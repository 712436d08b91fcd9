#pragma once
// One gained item on its way to a counter: the item (a copy; a queue adds counts into it), where
// its icons start and land (empty: the collector's start, the target's position), and the
// request's callbacks. Kinds of requests that carry more derive from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Vector3.h"
#include "proto/public/public.pb.h"

struct CollectCallbacks {
    std::function<void()> OnStart;
    std::function<void()> OnFirstArrived;
    std::function<void(int32_t index, bool last)> OnItemArrived;  // 1-based icon index
    std::function<void()> OnAllArrived;
    std::function<void()> OnTargetUpdated;  // handed to the target with the first icon
};

struct CollectRequest {
    public_::Item Item;
    std::optional<engine::Vector3> StartPosition;
    std::optional<engine::Vector3> EndPosition;
    std::shared_ptr<CollectCallbacks> Callbacks;

    CollectRequest() = default;
    CollectRequest(const CollectRequest&) = default;
    CollectRequest& operator=(const CollectRequest&) = default;
    virtual ~CollectRequest() = default;

    int32_t Key() const { return Item.type() + Item.id() * 100; }
    static std::shared_ptr<CollectRequest> Create(const public_::Item& item) {
        auto r = std::make_shared<CollectRequest>();
        r->Item = item;
        r->Callbacks = std::make_shared<CollectCallbacks>();
        return r;
    }
};
