#pragma once
// Makes a scene's land data and entity registry from a land descriptor (least form).
#include <cstdint>
#include <memory>

#include "game/classes2/homeland/LandDetail.h"
#include "game/classes2/homeland/HomelandContext.h"

class MapEntity;

class ILandDataFactory {
public:
    virtual ~ILandDataFactory() = default;
    virtual std::shared_ptr<LandDetail> CreateLandData() = 0;
    virtual std::shared_ptr<MapEntityStore> CreateEntityRegistry() = 0;
};

class LandDetailBuilder : public ILandDataFactory {
public:
    LandDetailBuilder(int32_t landType, int32_t landId, MapEntity* map) : type_(landType), id_(landId), map_(map) {}
    std::shared_ptr<LandDetail> CreateLandData() override {
        auto land = std::make_shared<LandDetail>();
        land->LandType = type_;
        land->LandId = id_;
        return land;
    }
    std::shared_ptr<MapEntityStore> CreateEntityRegistry() override { return std::make_shared<MapEntityStore>(); }
    MapEntity* Map() const { return map_; }

private:
    int32_t type_;
    int32_t id_;
    MapEntity* map_;
};
