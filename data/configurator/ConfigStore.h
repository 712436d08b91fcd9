#pragma once
// Typed access to the land configurations by their model names: one land's LandInfo by its data
// id, a segment's list of SegmentLandInfo by its module. The value of a model is loaded on first
// use (ConfigLoader's file, the documents' key names); none while it is not downloaded.
#include <memory>
#include <string>
#include <vector>

namespace Core::Model::WorldV2::LandConfig {
struct LandInfo;
struct SegmentLandInfo;
}  // namespace Core::Model::WorldV2::LandConfig

class ConfigStore {
public:
    using LandInfo = ::Core::Model::WorldV2::LandConfig::LandInfo;
    using SegmentLands = std::vector<std::shared_ptr<::Core::Model::WorldV2::LandConfig::SegmentLandInfo>>;

    static bool TryGetLandInfo(const std::string& dataId, std::shared_ptr<LandInfo>& info);
    static bool TryGetSegmentLands(const std::string& module, std::shared_ptr<SegmentLands>& lands);
    // Drops what was read of a model (a newer one was stored) / of every model.
    static void Forget(const std::string& name);
    static void Clear();
};

// Fetches configuration modules outside a publication (land segments): each named module of the
// versions is requested through ConfigManager's request handler and written to the download
// folder; the caller does not wait.
struct ConfigVersions;
class ConfigDownloader {
public:
    static void Sync(const ConfigVersions& versions, const std::vector<std::string>& names);
};
