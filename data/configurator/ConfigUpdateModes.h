#pragma once
// The three ways a publication reaches the configuration manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/configurator/ConfigManager.h"

// No publication: the client runs on the download folder and the package.
class OfflineConfigUpdateMode final : public IConfigUpdateMode {
public:
    engine::Task<void> Initialize() override;
};

// The game hands publications over (received on its WebSocket).
class WsConfigUpdateMode final : public IConfigUpdateMode {
public:
    WsConfigUpdateMode(HttpRequestHandler customHttpHttpRequestHandler,
                       std::function<void(const std::vector<std::string>&)> notifyServerReceived);
    engine::Task<void> Initialize() override;
    static engine::Task<void> UpdateLocalConfig(std::shared_ptr<ConfigVersions> versions);

    std::function<void(const std::vector<std::string>&)> notifyServerReceived;
    HttpRequestHandler customHttpHttpRequestHandler;
};

// The manager fetches the publish result itself from the settings' URL.
class HttpConfigUpdateMode final : public IConfigUpdateMode {
public:
    HttpConfigUpdateMode(HttpRequestHandler customHttpHttpRequestHandler,
                         std::function<void(const std::string&)> configUpdatedCallback);
    engine::Task<void> Initialize() override;
    engine::Task<void> Initialize(std::shared_ptr<const ConfigSettings> settings) override;

    HttpRequestHandler customHttpHttpRequestHandler;
};
