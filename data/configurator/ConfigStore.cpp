#include "data/configurator/ConfigStore.h"

#include <algorithm>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Log.h"
#include "model/LandConfig.h"
#include "protocol/model/json/DocumentText.h"

namespace {
engine::Dictionary<std::string, std::shared_ptr<void>>& Cache() {
    static engine::Dictionary<std::string, std::shared_ptr<void>> cache;
    return cache;
}
// The model's document read into a new T (the documents' own key names); null while the model
// is not there or when it does not read.
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const auto* hit = Cache().Find(name)) return std::static_pointer_cast<T>(*hit);
    auto content = ConfigLoader::LoadFileContent(name);
    if (!content) return nullptr;
    const std::string_view text(reinterpret_cast<const char*>(content->data()), content->size());
    if (!configurator_detail::WithinDepth(text)) {
        engine::Log::Warning("Config " + name + " nests too deep; not read.");
        return nullptr;
    }
    try {
        auto value = std::make_shared<T>();
        protocol::ReadDocumentText(text, value.get(), engine::TypeOf<T>());
        Cache().Set(name, value);
        return value;
    } catch (const std::exception& e) {
        engine::Log::Warning("Config " + name + " does not read: " + e.what());
        return nullptr;
    }
}
}  // namespace

bool ConfigStore::TryGetLandInfo(const std::string& dataId, std::shared_ptr<LandInfo>& info) {
    info = Load<LandInfo>(dataId);
    return info != nullptr;
}

bool ConfigStore::TryGetSegmentLands(const std::string& module, std::shared_ptr<SegmentLands>& lands) {
    lands = Load<SegmentLands>(module);
    return lands != nullptr;
}

void ConfigStore::Forget(const std::string& name) { Cache().Remove(name); }
void ConfigStore::Clear() { Cache().Clear(); }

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
                ConfigStore::Forget(module);
            } catch (const std::exception& e) {
                engine::Log::Warning("Config module " + module + " not stored: " + e.what());
            }
        });
    }
}
