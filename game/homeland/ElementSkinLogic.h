#pragma once
// Skins (alternative looks) of elements: owning a skin is holding its item. Free skins are
// granted, others bought; ElementSlotInitializer gives an element with a slot attribute its slot
// data the first time it is needed.
#include <cstdint>
#include <functional>
#include <vector>

#include "proto/public/public.pb.h"

namespace Core::Model::WorldV2::Element {
struct ElementData;
}

class ElementSkinLogic {
public:
    using Change = std::function<void(int32_t owner, int32_t key, int64_t count)>;
    void SetCallbacks(Change grant, Change pay);

    void GrantFreeSkins(int32_t owner, ::Core::Model::WorldV2::Element::ElementData& data);
    bool SetSkin(int32_t elementId, int32_t skinId);
    bool TryUnlockSkin(int32_t owner, int32_t skinId, std::vector<public_::Item>& costs);

private:
    Change grant_;
    Change pay_;
};

class ElementSlotInitializer {
public:
    void InitElement(int32_t elementId);
};
