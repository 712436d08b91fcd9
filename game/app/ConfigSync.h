#pragma once
// The configuration versions the server pushes at login ("game.config.sync"), handed to the
// configuration manager: completes when every module the server marks as required has arrived.
// Syncs may overlap (a reconnect pushes again): each one completes when its own required modules
// have arrived, whichever sync's publication brought them, and the versions file keeps the
// entries of both.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace ws_proto {
class GeneralMsgData;
}
struct ConfigVersions;

class ConfigSync {
public:
    // Modules a sync lists beyond this are refused (logged), the sync fails.
    static constexpr size_t kMaxModules = 1024;

    // Fails (FormatException) when the message's data is not a ConfigSyncData or lists too many
    // modules.
    static engine::Task<void> HandleConfigSync(const ws_proto::GeneralMsgData& message,
                                               engine::CancellationToken cancellation = {});
    static engine::Task<void> HandleConfigSync(std::shared_ptr<ConfigVersions> versions, std::set<std::string> required,
                                               engine::CancellationToken cancellation = {});

    // GET `url` with the headers "basic-info" (the platform's header, unchanged) and "appid";
    // calls onSuccess on the main thread with a non-empty body, nothing otherwise.
    static void ReqConfigByHttp(const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess);
};

// The name of the configuration environment, kept in the stored setting "key_nacos" ("al-env-0"
// until one is set); read once, then cached.
class NacosEnvironment {
public:
    static constexpr const char* kPrefKey = "key_nacos";
    static constexpr const char* kDefault = "al-env-0";
    static const std::string& Get();
    static void Set(const std::string& name);
    // Forgets the cached name (tests, a new store).
    static void Reset();
};
