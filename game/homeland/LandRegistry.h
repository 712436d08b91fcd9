#pragma once
// The server's land configuration tables (which land uses which configuration entry or segment),
// land ids resolved to their configuration, the current land of each land type, and the main
// scene reports to the game server. Static; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"

namespace ws_proto {
class GeneralMsgData;
}
namespace response {
class SegmentUrlInfo;
}
namespace Core::Model::WorldV2::Land {
struct LandPoolDataBundle;
struct LandPoolLocalDataBundle;
}  // namespace Core::Model::WorldV2::Land
namespace Core::Model::WorldV2::LandConfig {
struct MapAttrCfgBundle;
struct LandInfo;
}  // namespace Core::Model::WorldV2::LandConfig

enum class LandType : int32_t { None = 0, Adventure = 1, Homeland = 2, Activity = 3 };

class LandRegistry {
public:
    using LandInfo = ::Core::Model::WorldV2::LandConfig::LandInfo;

    static engine::Dictionary<int32_t, std::string> LandNames;
    static engine::Dictionary<int32_t, std::shared_ptr<response::SegmentUrlInfo>> LandSegments;

    // Null before a player is loaded.
    static ::Core::Model::WorldV2::Land::LandPoolDataBundle* LandPool();
    static ::Core::Model::WorldV2::Land::LandPoolLocalDataBundle* LocalLandPool();
    static ::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle* MapAttributes();

    // "game.land.config": the tables are replaced only when the message decodes.
    static void OnLandConfig(const ws_proto::GeneralMsgData& message);
    // "game.query.land.crop": answers with ReportLandCrop.
    static void OnQueryLandCrop(const ws_proto::GeneralMsgData& message);

    static void ReportEnterMainScene(int32_t landType, int32_t landId);
    static void ReportLeaveMainScene();
    static void ReportLandCrop(const std::vector<int32_t>& landIds);

    static int32_t CurrentLandId(int32_t landType);
    static int32_t LandTypeOf(int32_t landId);
    // By name first, else by segment; a segment not loaded yet is requested (one request per
    // module until it loads or the tables change) once the first configuration sync is done.
    static bool TryGetLandInfo(int32_t landId, std::shared_ptr<LandInfo>& info);
    // Producers of the land whose current stage can be harvested.
    static int32_t HarvestableCount(int32_t landId);

    // Back to no tables and no requests in flight (tests, a new run).
    static void Reset();

private:
    static engine::HashSet<std::string> requested_;
};
