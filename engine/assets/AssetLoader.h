#pragma once
// The asset loader: addresses (file names without extension) of the packaged resources and of
// downloaded bundles in the persistent folder, with their version manifests.
//
// - Packaged manifest: for the checkout's assets folder the manifest made at build
//   (cmake/AssetManifest.cmake: address, size, SHA-256, version 0); for any other resources
//   folder every file found there (without hashes).
// - Local manifest: "<persistent>/AssetBundles/manifest.json",
//   {"entries":[{"address","file","size","sha256","version"}]}; each entry is verified (by size
//   or by SHA-256, VerifyMode) and, with automatic update on, serves its address in place of the
//   packaged file when its version is higher. An entry that fails its check is ignored (logged).
// - InitializeVersions runs on the main thread; the AssetLoaderManager component verifies the
//   queued entries in its Update: all at once, or at most AssetUpdater::MaxVerifyPerFrame per
//   frame while AssetUpdater::AutoTimeSlicing is on.
// Reads before InitializeVersions completes find nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace engine {

enum class VerifyMode { Size, Hash };

struct TextAsset {
    std::string text;  // the file's bytes
    std::vector<uint8_t> bytes() const { return {text.begin(), text.end()}; }
};

struct AssetEntry {
    std::string address;
    std::string path;  // absolute file path
    int64_t size = 0;
    std::string sha256;  // lower-case hex; empty for packaged entries until asked
    int32_t version = 0;
    bool local = false;
};

struct AssetInitReport {
    int32_t packagedEntries = 0;
    int32_t localEntries = 0;   // listed in the local manifest
    int32_t localAccepted = 0;  // passed their check
    int64_t frames = 0;         // frames the initialisation took
    bool fromBuildManifest = false;  // packaged entries from the manifest made at build
};

class AssetUpdater {
public:
    static inline bool AutoTimeSlicing = true;
    static inline int32_t MaxVerifyPerFrame = 4;
};

class AssetLoader {
public:
    static constexpr const char* kLocalFolder = "AssetBundles";
    static constexpr const char* kLocalManifest = "manifest.json";

    static void SetVerifyMode(VerifyMode mode);
    static VerifyMode GetVerifyMode();
    static void SetAutoUpdate(bool on);
    static bool AutoUpdate();
    static void SetLoggable(bool on);
    static bool Loggable();

    // Reads both manifests and waits until the manager has verified the local entries. Creates
    // an object with an AssetLoaderManager when none exists. Throws IOException / FormatException
    // for an unreadable local manifest.
    static Task<void> InitializeVersions();
    static bool IsInitialized();
    static const AssetInitReport& LastReport();

    static bool Exists(std::string_view address);
    static const AssetEntry* Find(std::string_view address);
    static std::optional<TextAsset> LoadTextAsset(std::string_view address);
    // Completed at once (files are local).
    static Task<std::optional<TextAsset>> LoadTextAssetAsync(std::string_view address);
    // A JSON asset read into a new T (keys exactly, else ignoring case); null when it is missing,
    // not JSON or does not fit T (logged).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view address);

    // The folder of downloaded bundles.
    static std::string LocalFolder();
    // Forgets manifests and settings (tests, a new run).
    static void Reset();

    // Verifies up to `budget` queued entries; the manager's per-frame work.
    static void Pump(int32_t budget);
};

namespace detail {
// Parses the text asset into `out`; false (logged) on any fault.
bool ReadJsonAsset(std::string_view address, void* out, const TypeDescriptor& type);
}  // namespace detail

template <class T>
std::shared_ptr<T> AssetLoader::Load(std::string_view address) {
    auto value = std::make_shared<T>();
    return detail::ReadJsonAsset(address, value.get(), TypeOf<T>()) ? value : nullptr;
}

class AssetLoaderManager : public Behaviour {
public:
    static AssetLoaderManager* Current();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace engine
