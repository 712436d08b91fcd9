#pragma once
// The mini-map's configuration, made from the land in play at each call: one cell per shown tile
// (its grid cell, background colour, icon and blink condition, by the kind of element, resource
// cluster or ground on it; the first to claim a tile keeps it) and per region the columns it spans
// and its exchange elements. Nothing is cached.
#include <cstdint>
#include <memory>

class LandDetail;
namespace Core::Model::WorldV2::LandConfig {
struct MiniMapCfg;
}

class MiniMapConfigBuilder {
public:
    using MiniMapCfg = ::Core::Model::WorldV2::LandConfig::MiniMapCfg;
    // Cells this far from the origin (in columns or rows) or further are skipped, warned.
    static constexpr int32_t kMaxCellIndex = 10000;

    // From the current land (HomelandContext::LandDetail); an empty configuration without one.
    static std::shared_ptr<MiniMapCfg> Build(bool includeResourceClusters);
    static std::shared_ptr<MiniMapCfg> Build(const LandDetail& land, bool includeResourceClusters);
};
