#include "data/configurator/ConfigStore.h"

#include <algorithm>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "engine/core/Log.h"
#include "model/LandConfig.h"

bool ConfigStore::TryGetLandInfo(const std::string& dataId, std::shared_ptr<LandInfo>& info) {
    if (dataId.empty()) return false;
    info = ConfigLoader::LoadConfig<LandInfo>(dataId);
    return info != nullptr;
}

bool ConfigStore::TryGetSegmentLands(const std::string& module, std::shared_ptr<SegmentLands>& lands) {
    if (module.empty()) return false;
    lands = ConfigLoader::LoadConfig<SegmentLands>(module);
    return lands != nullptr;
}

void ConfigDownloader::Sync(const ConfigVersions& versions, const std::vector<std::string>& names) {
    if (!versions.data) return;
    for (const ConfigVersion& v : *versions.data) {
        if (!v.modelName || std::find(names.begin(), names.end(), *v.modelName) == names.end()) continue;
        const std::string url = v.downloadUrl.value_or("");
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            engine::Log::Warning("Config module " + *v.modelName + " has no http(s) download url; not requested.");
            continue;
        }
        if (!ConfigManager::OnHttpRequestContent) {
            engine::Log::Warning("No config request handler; module " + *v.modelName + " not requested.");
            continue;
        }
        const std::string module = *v.modelName;
        ConfigManager::OnHttpRequestContent(url, [module](std::vector<uint8_t> content) {
            try {
                ConfigLoader::WriteNewestConfig(module, content);
                ConfigLoader::RemoveCache(module);
            } catch (const std::exception& e) {
                engine::Log::Warning("Config module " + module + " not stored: " + e.what());
            }
        });
    }
}
