/*
 * Reads the optional id and ext of an entity's exposure, giving empty text when the data or the
 * field is missing.
 */
#include "game/exposure/ExposureEntity.h"

#include "model/Social.h"

const std::string& ExposureEntity::ExposureId() const {
    static const std::string none;
    return Data && Data->exposureId ? *Data->exposureId : none;
}

std::string_view ExposureExtOf(const ExposureEntity& entity) {
    return entity.Data && entity.Data->ext ? std::string_view(*entity.Data->ext) : std::string_view();
}
