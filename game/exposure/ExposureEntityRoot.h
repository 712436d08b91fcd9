#pragma once
// What the exposure manager hands an exposure entity when it makes it: the exposure, the spot it
// stands on and how to remove it. Init keeps them once; a second Init changes nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/kit/LifecycleBehaviour.h"

namespace Core::Model::Exposure {
struct ExposureData;
}

class ExposureEntityRoot : public LifecycleBehaviour {
public:
    std::shared_ptr<::Core::Model::Exposure::ExposureData> Data;
    int32_t VirtualPointId = 0;  // the spot element
    std::function<void()> DestroyEntity;

    void Init(int32_t virtualPointId, std::shared_ptr<::Core::Model::Exposure::ExposureData> data,
              std::function<void()> destroyEntity);
};
