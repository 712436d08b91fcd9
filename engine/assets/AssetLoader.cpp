/*
 * Maps asset addresses to files and reads text and JSON through that map. InitializeVersions lists
 * the packaged files, from a build manifest or by walking the resources folder, then queues the
 * entries of the local manifest. The manager component drains that queue through Pump, where an
 * entry that passes Verify can replace the packaged one. All of this works on the single State
 * returned by S(). Find answers null until initialisation has finished, so loads have to wait for
 * it.
 */
#include "engine/assets/AssetLoader.h"

#include <deque>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "engine/base/Hash.h"
#include "engine/base/JsonParse.h"
#include "engine/base/ReflectJson.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/tasks/Waits.h"

namespace engine {
namespace {

struct State {
    VerifyMode verifyMode = VerifyMode::Size;
    bool autoUpdate = true;
    bool loggable = false;
    bool initialized = false;
    // The transparent comparator lets Find look up a string_view without building a string.
    std::map<std::string, AssetEntry, std::less<>> entries;
    std::deque<AssetEntry> pending;  // local entries waiting for their check
    AssetInitReport report;
    Ref<AssetLoaderManager> manager;
};

State& S() {
    static State s;
    return s;
}

void Info(const std::string& text) {
    if (S().loggable) Log::Info("[AssetLoader] " + text);
}

// Drops the last extension and uses forward slashes on every platform: "ui/icon.png" becomes
// "ui/icon", "a.b.txt" becomes "a.b".
std::string AddressOf(const std::filesystem::path& relative) {
    std::filesystem::path p = relative;
    p.replace_extension();
    return p.generic_string();
}

// The manifest made at build for the checkout's assets folder; false when it does not apply.
bool ReadBuildManifest() {
#if defined(CLIENT_ASSET_MANIFEST_DEFAULT) && defined(CLIENT_ASSETS_DIR_DEFAULT)
    std::error_code ec;
    std::filesystem::path root(Paths::ResourcesPath());
    // The manifest describes one particular folder, so it counts only if the resources path is
    // that same folder on disk; a path that cannot be checked falls back to the scan.
    if (!std::filesystem::equivalent(root, CLIENT_ASSETS_DIR_DEFAULT, ec) || ec) return false;
    if (!File::Exists(CLIENT_ASSET_MANIFEST_DEFAULT)) return false;
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object test below.
    auto json = nlohmann::json::parse(File::ReadAllText(CLIENT_ASSET_MANIFEST_DEFAULT), nullptr, false);
    if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array()) return false;
    for (const auto& j : json["entries"]) {
        try {
            AssetEntry e;
            e.address = j.at("address").get<std::string>();
            e.path = Paths::ResolveUnder(root.string(), j.at("file").get<std::string>());
            e.size = j.at("size").get<int64_t>();
            e.sha256 = j.value("sha256", std::string());
            e.version = j.value("version", 0);
            if (!File::Exists(e.path)) continue;  // removed since the build
            if (File::Length(e.path) != e.size) {  // changed since the build
                e.size = File::Length(e.path);
                // The recorded hash belongs to the old content, so it is dropped along with the
                // old size.
                e.sha256.clear();
            }
            S().entries.emplace(e.address, std::move(e));
            ++S().report.packagedEntries;
        } catch (const std::exception& ex) {
            Log::Warning(std::string("[AssetLoader] build manifest entry ignored: ") + ex.what());
        }
    }
    S().report.fromBuildManifest = true;
    return true;
#else
    return false;
#endif
}

void ScanPackaged() {
    if (ReadBuildManifest()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root(Paths::ResourcesPath());
    // A folder that cannot be opened, or a failed step, ends the loop without throwing and keeps
    // the entries found so far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        AssetEntry e;
        e.address = AddressOf(fs::relative(it->path(), root, ec));
        e.path = it->path().string();
        e.size = int64_t(it->file_size(ec));
        // Tests the start of the whole address, so ".git/config" is skipped while "ui/.hidden" is
        // kept.
        if (e.address.empty() || e.address[0] == '.') continue;
        // The first file of an address wins (the same name with two extensions).
        S().entries.emplace(e.address, std::move(e));
        ++S().report.packagedEntries;
    }
}

// A missing manifest is normal and a malformed one throws, but a bad entry costs only itself. Good
// entries go to pending rather than entries, so Find cannot return them before Pump has checked
// them.
void ReadLocalManifest() {
    std::string folder = AssetLoader::LocalFolder();
    std::string path = folder + "/" + AssetLoader::kLocalManifest;
    if (!File::Exists(path)) return;
    auto json = nlohmann::json::parse(File::ReadAllText(path), nullptr, false);
    if (!json.is_object() || !json.contains("entries") || !json["entries"].is_array())
        throw FormatException("local asset manifest is not {\"entries\":[...]}: " + path);
    for (const auto& j : json["entries"]) {
        // Counted before parsing, so the report includes entries that are then ignored.
        ++S().report.localEntries;
        AssetEntry e;
        e.local = true;
        try {
            e.address = j.at("address").get<std::string>();
            std::string file = j.at("file").get<std::string>();
            e.path = Paths::ResolveUnder(folder, file);
            e.size = j.at("size").get<int64_t>();
            e.sha256 = j.value("sha256", std::string());
            e.version = j.value("version", 0);
        } catch (const std::exception& ex) {
            Log::Warning(std::string("[AssetLoader] local manifest entry ignored: ") + ex.what());
            continue;
        }
        S().pending.push_back(std::move(e));
    }
}

// Checks run from cheap to costly: existence, size, then the hash, which needs the whole file
// read. The first two apply in every mode; `why` is set only on failure.
bool Verify(const AssetEntry& e, std::string& why) {
    if (!File::Exists(e.path)) {
        why = "file missing";
        return false;
    }
    if (File::Length(e.path) != e.size) {
        why = "size " + std::to_string(File::Length(e.path)) + " != " + std::to_string(e.size);
        return false;
    }
    if (S().verifyMode == VerifyMode::Hash) {
        auto bytes = File::ReadAllText(e.path);
        if (Sha256Hex(bytes) != e.sha256) {
            why = "SHA-256 differs";
            return false;
        }
    }
    return true;
}

}  // namespace

void AssetLoader::SetVerifyMode(VerifyMode mode) { S().verifyMode = mode; }
VerifyMode AssetLoader::GetVerifyMode() { return S().verifyMode; }
void AssetLoader::SetAutoUpdate(bool on) { S().autoUpdate = on; }
bool AssetLoader::AutoUpdate() { return S().autoUpdate; }
void AssetLoader::SetLoggable(bool on) { S().loggable = on; }
bool AssetLoader::Loggable() { return S().loggable; }
bool AssetLoader::IsInitialized() { return S().initialized; }
const AssetInitReport& AssetLoader::LastReport() { return S().report; }

std::string AssetLoader::LocalFolder() { return Paths::PersistentDataPath() + "/" + kLocalFolder; }

// Puts the settings back to their defaults as well as emptying the entries. The manager is carried
// over because only its Awake registers it; without that, the next initialisation would create a
// second one.
void AssetLoader::Reset() {
    Ref<AssetLoaderManager> manager = S().manager;
    S() = State{};
    S().manager = manager;
}

Task<void> AssetLoader::InitializeVersions() {
    // Cleared first, so if the local manifest throws, the loader stays uninitialised and Find
    // keeps answering null.
    S().initialized = false;
    S().entries.clear();
    S().pending.clear();
    S().report = {};
    const int64_t startFrame = Time::FrameCount();
    ScanPackaged();
    ReadLocalManifest();
    // Its Update calls Pump, which empties the queue awaited below.
    if (!S().manager) GameObject::Create("AssetLoaderManager")->AddComponent<AssetLoaderManager>();
    Info("version init: " + std::to_string(S().report.packagedEntries) + " packaged" +
         (S().report.fromBuildManifest ? " (build manifest), " : ", ") +
         std::to_string(S().report.localEntries) + " local entries");
    while (!S().pending.empty()) co_await NextFrame(PlayerLoopTiming::LateUpdate);
    // Zero when no local entry was queued, since the wait is then skipped.
    S().report.frames = Time::FrameCount() - startFrame;
    S().initialized = true;
    Info("versions ready: " + std::to_string(S().entries.size()) + " entries in " +
         std::to_string(S().report.frames) + " frames");
}

// Rejected entries use up budget too: five queued entries with a budget of 2 take three calls,
// handling 2, 2 and 1. A budget of zero or less does nothing.
void AssetLoader::Pump(int32_t budget) {
    while (!S().pending.empty() && budget-- > 0) {
        AssetEntry e = std::move(S().pending.front());
        S().pending.pop_front();
        std::string why;
        if (!Verify(e, why)) {
            Log::Warning("[AssetLoader] local bundle \"" + e.address + "\" ignored: " + why);
            continue;
        }
        ++S().report.localAccepted;
        // With auto-update off, an entry is still checked and counted as accepted, but the
        // packaged one stays in use.
        if (!S().autoUpdate) continue;
        auto it = S().entries.find(e.address);
        // Only a strictly higher version replaces an entry: over a packaged version 3, a local 3
        // is dropped and a local 4 wins. An address not yet known is always added.
        if (it == S().entries.end() || it->second.version < e.version) {
            Info("local bundle \"" + e.address + "\" version " + std::to_string(e.version));
            S().entries[e.address] = std::move(e);
        }
    }
}

// The pointer leads into the shared map. InitializeVersions and Reset invalidate it, so it should
// not be kept across them.
const AssetEntry* AssetLoader::Find(std::string_view address) {
    if (!S().initialized) return nullptr;
    auto it = S().entries.find(address);
    return it == S().entries.end() ? nullptr : &it->second;
}

bool AssetLoader::Exists(std::string_view address) { return Find(address) != nullptr; }

// Reads the file again on each call; nothing is cached here.
std::optional<TextAsset> AssetLoader::LoadTextAsset(std::string_view address) {
    const AssetEntry* e = Find(address);
    if (!e) return std::nullopt;
    return TextAsset{File::ReadAllText(e->path)};
}

// The read happens during the call itself, and the task only carries the finished result.
Task<std::optional<TextAsset>> AssetLoader::LoadTextAssetAsync(std::string_view address) {
    return Task<std::optional<TextAsset>>::FromResult(LoadTextAsset(address));
}

// An unknown address returns false silently, while content that does not parse or fit the type
// also logs a warning.
bool detail::ReadJsonAsset(std::string_view address, void* out, const TypeDescriptor& type) {
    auto asset = AssetLoader::LoadTextAsset(address);
    if (!asset) return false;
    try {
        FromJsonDocument(ParseOrderedJson(asset->text), out, type);
        return true;
    } catch (const std::exception& e) {
        Log::Warning("[AssetLoader] \"" + std::string(address) + "\" does not read as " + type.Name() + ": " + e.what());
        return false;
    }
}

AssetLoaderManager* AssetLoaderManager::Current() { return S().manager.Get(); }

void AssetLoaderManager::Awake() { S().manager = Ref<AssetLoaderManager>(this); }

void AssetLoaderManager::OnDestroy() {
    // A manager that woke later may have taken the slot, and destroying the earlier one must not
    // clear it.
    if (S().manager.Get() == this) S().manager = {};
}

void AssetLoaderManager::Update() {
    // Without time slicing the budget is effectively unlimited, so the whole queue is checked in
    // one frame.
    AssetLoader::Pump(AssetUpdater::AutoTimeSlicing ? AssetUpdater::MaxVerifyPerFrame : INT32_MAX);
}

}  // namespace engine
