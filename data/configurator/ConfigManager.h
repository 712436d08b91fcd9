#pragma once
// Keeps the downloaded configuration in step with the server's publications. Static state on
// the main thread; the request handler calls its success callback on the main thread.
//
// Beyond the plain algorithm: server-supplied model names are checked before they become paths
// and download URLs other than http(s) are not requested (both logged, the model stays pending);
// a model's version is recorded only after its file was written; an empty publication completes
// at once; loads of the versions record that overlap keep the first record in place, and a load
// while a versions write is pending reads what that write holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/configurator/ConfigVersions.h"
#include "engine/base/HashSet.h"
#include "engine/tasks/Task.h"

// Fetches `url`; calls onSuccess with the content when it has it, nothing on failure.
using HttpRequestHandler =
    std::function<void(const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess)>;

struct ConfigSettings;

class IConfigUpdateMode {
public:
    virtual ~IConfigUpdateMode() = default;
    virtual engine::Task<void> Initialize() = 0;
    // The same with the settings record the manager's initialisation read (one read for it all).
    virtual engine::Task<void> Initialize(std::shared_ptr<const ConfigSettings> settings) { return Initialize(); }
};

class ConfigManager {
public:
    static HttpRequestHandler OnHttpRequestContent;
    static std::function<void(const std::vector<std::string>&)> OnNotifySeverReceived;
    static std::function<void(const std::string&)> OnConfigUpdated;
    static std::function<void()> OnAllSyncDone;
    static bool IsAllSyncDone() { return isAllSyncDone_; }

    static engine::Task<void> Initialize(std::shared_ptr<IConfigUpdateMode> mode);
    static engine::Task<void> HandleConfigVersions(std::shared_ptr<ConfigVersions> configControllerPush);

    // Names of the current publication's models not finished yet, in set order.
    static std::vector<std::string> PendingModels();
    static size_t PendingCount() { return size_t(needSyncConfigs.Count()); }
    // Forgets every handler and the state (tests, a new run).
    static void Reset();

private:
    // Loads the versions record unless one is in place when the load ends.
    static engine::Task<void> LoadVersions();
    static bool CheckLocalConfigMeta(const ConfigVersion& configMeta);
    // `meta` lies in `publication`, which the request keeps (nothing changes a handed-over record).
    static void RequestConfigContent(const std::shared_ptr<const ConfigVersions>& publication, const ConfigVersion& meta);
    static engine::Task<void> OnRequestConfigContentSuccess(std::shared_ptr<const ConfigVersions> publication,
                                                            const ConfigVersion& configMeta, std::vector<uint8_t> content);
    static void AddConfigFinish(const std::vector<std::string>& configNames);
    static void AddConfigFinish(const std::string& configName);
    // Logs what is still pending, or completes the synchronisation.
    static void ContinueAfterFinish();
    static void DispatchConfigUpdate(const std::string& name);
    static void Complete();

    static inline std::shared_ptr<ConfigVersions> versions;
    static inline engine::HashSet<std::string> needSyncConfigs;
    static inline bool isAllSyncDone_ = false;
    static inline uint64_t completions_ = 0;  // versions records written and dropped
};
