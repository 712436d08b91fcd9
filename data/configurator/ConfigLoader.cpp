/*
 * Reads configuration bytes from the download folder or, when no such file exists there, through
 * an assignable asset loader, and turns JSON into records for the typed loads in the header.
 * Content passes a size check and a nesting check before it is parsed. A model's file is written
 * on the calling thread, while the versions record is serialised at once and written on the pool,
 * its text kept in memory so that a load meanwhile sees it. Loads look for downloaded files once
 * DownloadPath is set; the write methods set it themselves if it is empty.
 */
#include "data/configurator/ConfigLoader.h"

#include <atomic>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "protocol/model/json/DocumentText.h"

namespace configurator_detail {
namespace {
constexpr int kMaxDepth = 128;
}  // namespace

// One pass that counts open brackets outside strings: the 128th still passes, the 129th is
// refused. Depth is all it judges; unbalanced brackets or an unclosed string are left for the
// parse that follows.
bool WithinDepth(std::string_view data) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string: in "a\"[" the bracket stays text and is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

void ReadDocument(const Bytes& data, void* out, const engine::TypeDescriptor& type) {
    // Exactly 64 MiB (67108864 bytes) is accepted, one byte more is refused. Both checks throw,
    // and Deserialize turns that into a logged null.
    if (int64_t(data.size()) > ConfigLoader::kMaxContentBytes)
        throw engine::FormatException("configuration content is larger than 64 MiB");
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!WithinDepth(text)) throw engine::FormatException("JSON nesting is deeper than 128.");
    // The documents' reader: sets, protocol messages and JSON key names as the records declare.
    protocol::ReadDocumentText(text, out, type);
}

void LogDeserializeFailure(const std::exception& e) { engine::Log::Info(e.what()); }

}  // namespace configurator_detail

ConfigLoader::FileLoader ConfigLoader::AssetFileLoader;
ConfigLoader::AsyncFileLoader ConfigLoader::AssetFileAsyncLoader;
// Empty means not set yet: ModelPath then gives no path and loads go straight to the asset.
std::string ConfigLoader::DownloadPath;

namespace {

// Versions writes are ordered by a sequence number: a write finds a newer one done and skips.
std::mutex versionsWriteMutex;
uint64_t versionsWriteSeq = 0;      // main thread
uint64_t versionsWrittenSeq = 0;    // under the mutex
int32_t pendingVersionWrites = 0;  // main thread
// The path and text of the latest versions write while any is pending (main thread): a load of
// that path reads it, not the file the pool has yet to replace.
struct PendingVersions {
    std::string path, text;
};
std::optional<PendingVersions> pendingVersions;

// Counted down on the main thread once the pool has handed the finished write back.
engine::Task<void> WriteVersionsOnPool(std::string path, std::string text, uint64_t seq) {
    auto write = engine::RunOnThreadPool([path = std::move(path), text = std::move(text), seq] {
        try {
            std::lock_guard lock(versionsWriteMutex);
            // With writes 1 and 2 started, the pool may run 2 first; it records 2, and write 1
            // then fails 1 > 2 and leaves the newer file alone.
            if (seq > versionsWrittenSeq) {
                engine::File::WriteAllTextAtomic(path, text);
                // Recorded after the write, so a write that throws leaves the number as it was and
                // an older one still waiting can go through.
                versionsWrittenSeq = seq;
            }
        } catch (const std::exception& e) {
            // Caught here rather than passed to the await, so that the count below also falls
            // after a failed write.
            engine::Log::Error(std::string("[ConfigLoader] writing the versions file failed: ") + e.what());
        }
    });
    co_await std::move(write);
    // With two writes pending, the first to finish takes the count from 2 to 1 and the newest text
    // stays readable; the last one drops it, and loads go back to the file.
    if (--pendingVersionWrites == 0) pendingVersions.reset();
}

std::optional<ConfigLoader::Bytes> ReadBounded(const std::string& path) {
    if (engine::File::Length(path) > ConfigLoader::kMaxContentBytes)
        throw engine::IOException("'" + path + "' is larger than 64 MiB");
    return engine::File::ReadAllBytes(path);
}

}  // namespace

engine::Dictionary<std::string, ConfigLoader::CacheEntry>& ConfigLoader::ConfigCache() {
    static engine::Dictionary<std::string, CacheEntry> cache;
    return cache;
}

std::shared_ptr<::ConfigSettings> ConfigLoader::ConfigSettings() { return ::ConfigSettings::GetDefaultSettings(); }

std::shared_ptr<::ConfigSettings> ConfigSettings::GetDefaultSettings() {
    auto settings = engine::LoadSettingsRecord<::ConfigSettings>(kResourceName);
    // A missing record gives a default one, so callers can dereference the result without a test.
    return settings ? settings : std::make_shared<::ConfigSettings>();
}

void ConfigLoader::SetDefaultCachePath() { SetDefaultCachePath(*ConfigSettings()); }

void ConfigLoader::SetDefaultCachePath(const ::ConfigSettings& settings) {
    DownloadPath = engine::Paths::PersistentDataPath() + "/" + settings.downloadSavePath;
}

void ConfigLoader::Init() { Init(*ConfigSettings()); }

void ConfigLoader::Init(const ::ConfigSettings& settings) {
    SetDefaultCachePath(settings);
    if (!engine::Directory::Exists(DownloadPath)) engine::Directory::Create(DownloadPath);
}

std::optional<std::string> ConfigLoader::ModelPath(const std::string& modelName) {
    // No folder set is an absent path, not an error; a name that would leave the folder makes
    // ResolveUnder throw, which both public LoadFileContent forms catch.
    if (DownloadPath.empty()) return std::nullopt;
    return engine::Paths::ResolveUnder(DownloadPath, modelName);
}

namespace {
// The downloaded file when there is one, else the packaged asset prefix + name (a name made
// only then).
std::optional<ConfigLoader::Bytes> ReadModel(const std::optional<std::string>& downloadPath, std::string_view prefix,
                                             std::string_view name) {
    try {
        // A downloaded file that exists is decisive: if reading it throws, the result is null and
        // the asset is not tried.
        if (downloadPath && engine::File::Exists(*downloadPath)) return ReadBounded(*downloadPath);
        if (ConfigLoader::AssetFileLoader) {
            std::string asset;
            asset.reserve(prefix.size() + name.size());
            return ConfigLoader::AssetFileLoader(asset.append(prefix).append(name));
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Failed to load file content: ") + e.what());
        return std::nullopt;
    }
}
}  // namespace

std::optional<ConfigLoader::Bytes> ConfigLoader::LoadFileContent(const std::optional<std::string>& downloadPath,
                                                                 const std::string& name) {
    return ReadModel(downloadPath, {}, name);
}

engine::Task<std::optional<ConfigLoader::Bytes>> ConfigLoader::LoadFileContentAsync(
    std::optional<std::string> downloadPath, std::string name) {
    try {
        if (downloadPath && engine::File::Exists(*downloadPath)) {
            auto read = engine::RunOnThreadPool([path = *downloadPath] { return ReadBounded(path); });
            co_return co_await std::move(read);
        }
        // The name is a by-value parameter and lives in the coroutine frame, so the reference
        // given to the loader holds until the await ends.
        if (AssetFileAsyncLoader) co_return co_await AssetFileAsyncLoader(name);
        co_return std::nullopt;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Failed to load file content: ") + e.what());
        co_return std::nullopt;
    }
}

std::optional<ConfigLoader::Bytes> ConfigLoader::LoadFileContent(const std::string& modelName) {
    std::optional<std::string> path;
    try {
        path = ModelPath(modelName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Failed to load file content: ") + e.what());
        return std::nullopt;
    }
    return ReadModel(path, FilePrefix, modelName);
}

engine::Task<std::optional<ConfigLoader::Bytes>> ConfigLoader::LoadFileContentAsync(std::string modelName) {
    std::optional<std::string> path;
    try {
        path = ModelPath(modelName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Failed to load file content: ") + e.what());
        co_return std::nullopt;
    }
    co_return co_await LoadFileContentAsync(std::move(path), FilePrefix + modelName);
}

void ConfigLoader::WriteNewestConfig(const std::string& moduleName, const std::optional<Bytes>& content) {
    if (!content) return;
    if (DownloadPath.empty()) SetDefaultCachePath();
    std::string path = engine::Paths::ResolveUnder(DownloadPath, moduleName);
    if (!engine::Directory::Exists(DownloadPath)) engine::Directory::Create(DownloadPath);
    engine::File::WriteAllBytesAtomic(path, *content);
}

engine::Task<std::shared_ptr<::ConfigVersions>> ConfigLoader::LoadVersionsAsync() {
    std::optional<std::string> path;
    if (!DownloadPath.empty()) path = DownloadPath + "/" + ConfigVersions;
    // With no folder the path is null, which equals no string, so the load falls through to the
    // asset. The pending text is parsed without a suspension, so the reference to it stays valid.
    if (pendingVersions && path == pendingVersions->path) {
        const std::string& text = pendingVersions->text;
        co_return Deserialize<::ConfigVersions>(Bytes(text.begin(), text.end()));
    }
    auto bytes = co_await LoadFileContentAsync(std::move(path), ConfigVersions);
    if (!bytes || bytes->empty()) co_return nullptr;
    co_return Deserialize<::ConfigVersions>(*bytes);
}

namespace {

// A text as the JSON library writes it; one that needs more than the plain escapes goes
// through the library (its \u escapes and its refusal of invalid UTF-8).
void AppendJsonText(std::string& out, const std::optional<std::string>& text) {
    if (!text) {
        out += "null";
        return;
    }
    // One byte outside 0x20 to 0x7F sends the whole text to the library; otherwise quote and
    // backslash are the two characters left to escape, so a"b comes out as "a\"b".
    for (const char c : *text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) {
            out += nlohmann::json(*text).dump();
            return;
        }
    out += '"';
    for (const char c : *text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string ConfigLoader::SerializeVersions(const ::ConfigVersions& versions) {
    // The compact JSON of the record, members in declaration order, written without a tree.
    std::string out;
    out.reserve(64 + (versions.data ? versions.data->size() * 160 : 0));
    out += "{\"data\":";
    if (!versions.data) {
        out += "null";
    } else {
        out += '[';
        for (size_t i = 0; i < versions.data->size(); ++i) {
            const ConfigVersion& v = (*versions.data)[i];
            if (i) out += ',';
            // Names are written by hand here: a member added to ConfigVersion is missing from the
            // stored file until it is added below too.
            out += "{\"modelName\":";
            AppendJsonText(out, v.modelName);
            out += ",\"latestVersion\":";
            out += std::to_string(v.latestVersion);
            out += ",\"minVersion\":";
            out += std::to_string(v.minVersion);
            out += ",\"downloadUrl\":";
            AppendJsonText(out, v.downloadUrl);
            out += ",\"urlType\":";
            out += std::to_string(v.urlType);
            out += ",\"priority\":";
            out += std::to_string(v.priority);
            out += '}';
        }
        out += ']';
    }
    out += ",\"controllerVersion\":";
    AppendJsonText(out, versions.controllerVersion);
    out += '}';
    return out;
}

void ConfigLoader::WriteVersions(const ::ConfigVersions& versions) {
    if (DownloadPath.empty()) SetDefaultCachePath();
    if (!engine::Directory::Exists(DownloadPath)) engine::Directory::Create(DownloadPath);
    // Serialised before any counter changes: invalid UTF-8 makes this throw, and a write counted
    // but never started would keep PendingVersionWrites above zero.
    std::string text = SerializeVersions(versions);
    std::string path = DownloadPath + "/" + ConfigVersions;
    uint64_t seq = ++versionsWriteSeq;
    ++pendingVersionWrites;
    // Set before the write starts, so a load right after this call already finds the text. Path
    // and text are copied because the next line moves them away.
    pendingVersions = PendingVersions{path, text};
    WriteVersionsOnPool(std::move(path), std::move(text), seq).Forget();
}

int32_t ConfigLoader::PendingVersionWrites() { return pendingVersionWrites; }

void ConfigLoader::RemoveCache(const std::string& modelName) { ConfigCache().Remove(modelName); }

void ConfigLoader::ClearCache() {
    if (ConfigCache().Count() > 0) ConfigCache().Clear();
}

// True whatever type is stored: a typed load that asks for another type still gets null.
bool ConfigLoader::IsCached(const std::string& modelName) { return ConfigCache().ContainsKey(modelName); }

void ConfigLoader::Store(const std::string& modelName, std::type_index type, std::shared_ptr<void> value) {
    // A shared_ptr<void> loses the static type, so the type index goes with it; FromCache compares
    // it before casting back.
    ConfigCache().Set(modelName, CacheEntry{type, std::move(value)});
}
