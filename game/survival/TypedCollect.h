#pragma once
// Collectors and collect icons for one kind of request: the untyped call hands the request on as
// a T (none when it is another kind).
#include <memory>

#include "game/items/BaseCollectItem.h"
#include "game/items/CollectManager.h"

template <class T>
class TypedCollectHandler : public ItemFlightCollector {
public:
    bool Play(const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) final {
        return PlayTyped(std::dynamic_pointer_cast<T>(request), target);
    }

protected:
    // By default the plain flight of the request (none for another kind).
    virtual bool PlayTyped(const std::shared_ptr<T>& request, ICollectTargetUpdater* target) {
        return request && ItemFlightCollector::Play(request, target);
    }
};

template <class T>
class TypedCollectItem : public BaseCollectItem {
public:
    void Setup(std::shared_ptr<CollectRequest> request) final {
        auto typed = std::dynamic_pointer_cast<T>(request);
        BaseCollectItem::Setup(std::move(request));
        SetupTyped(typed);
    }

protected:
    virtual void SetupTyped(const std::shared_ptr<T>&) {}
};
