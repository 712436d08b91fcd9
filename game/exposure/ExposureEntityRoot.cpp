/*
 * Stores the exposure, its spot and the removal callback inside the base class's Init, which
 * decides whether the storing step runs.
 */
#include "game/exposure/ExposureEntityRoot.h"

void ExposureEntityRoot::Init(int32_t virtualPointId, std::shared_ptr<::Core::Model::Exposure::ExposureData> data,
                              std::function<void()> destroyEntity) {
    LifecycleBehaviour::Init([&] {
        VirtualPointId = virtualPointId;
        Data = std::move(data);
        DestroyEntity = std::move(destroyEntity);
    });
}
