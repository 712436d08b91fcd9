#pragma once
// Game configuration by model name: a downloaded file in the download folder first, else the
// packaged asset "localConfig_" + name; typed records (JSON, keys matched exactly, else
// ignoring case) kept in a cache until the manager replaces the model.
//
// Threads: the cache and the static state belong to the main thread. File reads, JSON reading
// of LoadConfigAsync and the versions-file write run on the task library's pool.
// Safety: model names become paths only through Paths::ResolveUnder; content above
// kMaxContentBytes and JSON nested deeper than 128 is refused; files are written atomically.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "data/configurator/ConfigSettings.h"
#include "data/configurator/ConfigVersions.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Reflection.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"

namespace configurator_detail {
using Bytes = std::vector<uint8_t>;
// Parses `data` as JSON (bounded) and reads it into `out`; throws on any fault.
void ReadDocument(const Bytes& data, void* out, const engine::TypeDescriptor& type);
void LogDeserializeFailure(const std::exception& e);
// False when brackets outside strings nest deeper than 128 (checked before parsing, so the
// parser never recurses that deep).
bool WithinDepth(std::string_view json);
}  // namespace configurator_detail

class ConfigLoader {
public:
    using Bytes = std::vector<uint8_t>;
    using FileLoader = std::function<std::optional<Bytes>(const std::string&)>;
    using AsyncFileLoader = std::function<engine::Task<std::optional<Bytes>>(const std::string&)>;

    static constexpr const char* FilePrefix = "localConfig_";
    static constexpr const char* ConfigVersions = "config_versions";
    static constexpr int64_t kMaxContentBytes = 64ll << 20;

    static FileLoader AssetFileLoader;
    static AsyncFileLoader AssetFileAsyncLoader;
    static std::string DownloadPath;

    // The settings record "ConfigSettings", loaded on every read.
    static std::shared_ptr<::ConfigSettings> ConfigSettings();

    static void Init();
    // The same with the settings record already read.
    static void Init(const ::ConfigSettings& settings);

    template <class T>
    static std::shared_ptr<T> LoadConfig(const std::string& modelName);
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadConfigAsync(std::string modelName);
    template <class T>
    static engine::Task<void> PreloadConfig(std::string modelName);

    static std::optional<Bytes> LoadFileContent(const std::string& modelName);
    static engine::Task<std::optional<Bytes>> LoadFileContentAsync(std::string modelName);

    // Writes atomically; a null content does nothing. Throws ArgumentException for a name that
    // would leave the download folder, IOException for a failed write.
    static void WriteNewestConfig(const std::string& moduleName, const std::optional<Bytes>& content);

    static engine::Task<std::shared_ptr<::ConfigVersions>> LoadVersionsAsync();
    // Serialises now, writes on the pool; a write never replaces a newer one.
    static void WriteVersions(const ::ConfigVersions& versions);
    // The stored form of the versions file (compact JSON).
    static std::string SerializeVersions(const ::ConfigVersions& versions);
    // Versions writes started and not yet finished.
    static int32_t PendingVersionWrites();

    static void RemoveCache(const std::string& modelName);
    static void ClearCache();
    static bool IsCached(const std::string& modelName);

    // The JSON read shared by the typed loads; null on any fault (logged at information level).
    template <class T>
    static std::shared_ptr<T> Deserialize(const Bytes& data);

private:
    struct CacheEntry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> value;
    };
    static engine::Dictionary<std::string, CacheEntry>& ConfigCache();
    static void SetDefaultCachePath();
    static void SetDefaultCachePath(const ::ConfigSettings& settings);
    static std::optional<std::string> ModelPath(const std::string& modelName);
    static std::optional<Bytes> LoadFileContent(const std::optional<std::string>& downloadPath, const std::string& name);
    static engine::Task<std::optional<Bytes>> LoadFileContentAsync(std::optional<std::string> downloadPath,
                                                                   std::string name);
    template <class T>
    static std::shared_ptr<T> FromCache(const std::string& modelName, bool& found);
    static void Store(const std::string& modelName, std::type_index type, std::shared_ptr<void> value);
};

template <class T>
std::shared_ptr<T> ConfigLoader::Deserialize(const Bytes& data) {
    try {
        auto value = std::make_shared<T>();
        configurator_detail::ReadDocument(data, value.get(), engine::TypeOf<T>());
        return value;
    } catch (const std::exception& e) {
        configurator_detail::LogDeserializeFailure(e);
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> ConfigLoader::FromCache(const std::string& modelName, bool& found) {
    auto& cache = ConfigCache();
    if (const CacheEntry* e = cache.Find(modelName)) {
        found = true;
        if (e->type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(e->value);
    }
    found = false;
    return nullptr;
}

template <class T>
std::shared_ptr<T> ConfigLoader::LoadConfig(const std::string& modelName) {
    bool found = false;
    if (auto cached = FromCache<T>(modelName, found); found) return cached;
    auto content = LoadFileContent(modelName);
    if (!content) return nullptr;
    auto value = Deserialize<T>(*content);
    if (value) Store(modelName, typeid(T), value);
    return value;
}

template <class T>
engine::Task<std::shared_ptr<T>> ConfigLoader::LoadConfigAsync(std::string modelName) {
    bool found = false;
    if (auto cached = FromCache<T>(modelName, found); found) co_return cached;
    auto content = co_await LoadFileContentAsync(modelName);
    if (!content) co_return nullptr;
    // The work is made outside the co_await expression: GCC 12 destroys a capturing temporary
    // of an awaited full-expression twice.
    auto work = engine::RunOnThreadPool([data = std::move(*content)] { return Deserialize<T>(data); });
    auto value = co_await std::move(work);
    if (value) Store(modelName, typeid(T), value);
    co_return value;
}

template <class T>
engine::Task<void> ConfigLoader::PreloadConfig(std::string modelName) {
    co_await LoadConfigAsync<T>(std::move(modelName));
}
