#pragma once
// Builds a land scene's LandDetail (the land's data, configuration profiles and indices) and its
// entity store from the land's type, id and map. Game modes subclass it and override
// CreateLandDetail.
#include <cstdint>
#include <memory>

#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"

class MapEntity;
namespace Core::Model::WorldV2::LandConfig {
struct LandInfo;
struct MapAttrCfgBundle;
}  // namespace Core::Model::WorldV2::LandConfig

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
    // The profile step: a profile per tile and element not yet in the detail (attributes from
    // `attrs`, none when absent), then scale, groups, regions, theme, environment and rule.
    static void FillProfiles(LandDetail& detail, const ::Core::Model::WorldV2::LandConfig::LandInfo& info,
                             const ::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle* attrs);
    const LandLoadArgs& Args() const { return args_; }
    // The land's stored record, local record and the user's bundles, where they exist.
    LandDetail::Parts StoredParts() const;

private:
    LandLoadArgs args_;
};

// The homeland's builder: resource clusters are not shown.
class HomelandLandDetailBuilder : public LandDetailBuilder {
public:
    using LandDetailBuilder::LandDetailBuilder;
    std::shared_ptr<LandDetail> CreateLandDetail() override;
};
