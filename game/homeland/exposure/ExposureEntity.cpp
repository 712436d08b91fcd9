/*
 * Stores an exposure's values as part of opening its entity and reads its optional strings without
 * failing on absent data.
 */
#include "game/homeland/exposure/ExposureEntity.h"

#include "model/Social.h"

void ExposureEntity::Init(int32_t virtualPointId, std::shared_ptr<::Core::Model::Exposure::ExposureData> data,
                          std::function<void()> destroyEntity) {
    LifecycleBehaviour::Init([&] {
        // The values are set inside the callback so that they change only when the base accepts
        // the initialisation.
        VirtualPointId = virtualPointId;
        Data = std::move(data);
        DestroyEntity = std::move(destroyEntity);
    });
}

const std::string& ExposureEntity::ExposureId() const {
    // A static empty string gives the returned reference something lasting to refer to when there
    // is no id.
    static const std::string none;
    return Data && Data->exposureId ? *Data->exposureId : none;
}

std::string_view ExposureExtOf(const ExposureEntity& entity) {
    // The view borrows the entity's ext string and must not outlive it or a change to it.
    return entity.Data && entity.Data->ext ? std::string_view(*entity.Data->ext) : std::string_view();
}
