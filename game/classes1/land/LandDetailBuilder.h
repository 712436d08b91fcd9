#pragma once
// Builds a land scene's LandDetail (the land's data, configuration profiles and indices) and its
// entity store from the land's type, id and map. Game modes subclass it and override
// CreateLandDetail.
#include <cstdint>
#include <memory>

#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"

class MapEntity;

struct LandLoadArgs {
    int32_t LandType = 0;
    int32_t LandId = 0;
    MapEntity* Map = nullptr;  // the scene's map entity
};

class ILandDataFactory {
public:
    virtual ~ILandDataFactory() = default;
    virtual std::shared_ptr<LandDetail> BuildLandDetail() = 0;
    virtual std::shared_ptr<MapEntityStore> BuildEntityStore() = 0;
};

class LandDetailBuilder : public ILandDataFactory {
public:
    explicit LandDetailBuilder(LandLoadArgs args) : args_(args) {}
    std::shared_ptr<LandDetail> BuildLandDetail() override;
    std::shared_ptr<MapEntityStore> BuildEntityStore() override;
    virtual std::shared_ptr<LandDetail> CreateLandDetail();
    virtual void FillLandDetail(LandDetail& detail);
    const LandLoadArgs& Args() const { return args_; }

private:
    LandLoadArgs args_;
};

// The homeland's builder: resource clusters are not shown.
class HomelandLandDetailBuilder : public LandDetailBuilder {
public:
    using LandDetailBuilder::LandDetailBuilder;
    std::shared_ptr<LandDetail> CreateLandDetail() override;
};
