#pragma once
// The configuration versions the server pushes at login ("game.config.sync"): completes when
// every module the server marks as required has been received.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "proto/general_proto_msg.pb.h"

struct ConfigVersion {
    std::string modelName;
    std::string downloadUrl;
    int32_t latestVersion = 0;
};

class ConfigSync {
public:
    // Fetches one module; calls `onSuccess` with the module's bytes when it arrived. Set by the
    // configuration manager (absent: required modules never arrive).
    using Downloader = std::function<void(const std::string& url, std::function<void(const std::string&)> onSuccess)>;
    static inline Downloader ReqConfigByHttp;
    // Modules a sync lists beyond this are refused (logged), the sync fails.
    static constexpr size_t kMaxModules = 1024;

    // Fails (FormatException) when the message's data is not a ConfigSyncData or lists too many
    // modules; modules with an address that is not http(s) are skipped with a warning.
    static engine::Task<void> HandleConfigSync(const ws_proto::GeneralMsgData& message,
                                               engine::CancellationToken cancellation = {});
    static engine::Task<void> HandleConfigSync(std::vector<ConfigVersion> versions, std::set<std::string> required,
                                               engine::CancellationToken cancellation = {});
};
