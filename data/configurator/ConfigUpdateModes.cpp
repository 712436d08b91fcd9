#include "data/configurator/ConfigUpdateModes.h"

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigSettings.h"
#include "data/configurator/PublishConfigResult.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"

engine::Task<void> OfflineConfigUpdateMode::Initialize() { return engine::CompletedTask(); }

WsConfigUpdateMode::WsConfigUpdateMode(HttpRequestHandler handler,
                                       std::function<void(const std::vector<std::string>&)> notify)
    : notifyServerReceived(std::move(notify)), customHttpHttpRequestHandler(std::move(handler)) {}

engine::Task<void> WsConfigUpdateMode::Initialize() {
    if (notifyServerReceived) {
        ConfigManager::OnNotifySeverReceived = notifyServerReceived;
        ConfigManager::OnHttpRequestContent = customHttpHttpRequestHandler;
    } else {
        engine::Log::Error("WS notify server received handler is not provided.");
    }
    return engine::CompletedTask();
}

engine::Task<void> WsConfigUpdateMode::UpdateLocalConfig(std::shared_ptr<ConfigVersions> versions) {
    co_await ConfigManager::HandleConfigVersions(std::move(versions));
}

HttpConfigUpdateMode::HttpConfigUpdateMode(HttpRequestHandler handler, std::function<void(const std::string&)> callback)
    : customHttpHttpRequestHandler(std::move(handler)) {
    ConfigManager::OnHttpRequestContent = customHttpHttpRequestHandler;
    ConfigManager::OnConfigUpdated = std::move(callback);
}

engine::Task<void> HttpConfigUpdateMode::Initialize() {
    co_await Initialize(customHttpHttpRequestHandler ? ConfigSettings::GetDefaultSettings() : nullptr);
}

engine::Task<void> HttpConfigUpdateMode::Initialize(std::shared_ptr<const ConfigSettings> settings) {
    if (!customHttpHttpRequestHandler) {
        engine::Log::Error("HTTP request handler is not provided.");
        co_return;
    }
    if (!settings) settings = ConfigSettings::GetDefaultSettings();
    engine::Log::Info("RequestNewestConfig Start");
    std::string url = settings->debugMode ? settings->debugConfigVersionUrl : settings->configVersionUrl.value_or("");
    auto request = engine::WebRequest::Get(std::move(url));
    request->SetMaxResponseBytes(ConfigLoader::kMaxContentBytes);
    co_await request->Send();
    if (request->Result() != engine::WebRequestResult::Success)
        throw engine::InvalidOperationException("Request failed: " + request->Error());
    engine::Log::Info("RequestNewestConfig Get Publish Config Success");
    auto result = PublishConfigResult::Parse(request->DownloadedText());
    co_await ConfigManager::HandleConfigVersions(std::move(result).ConvertToLocalConfigVersions());
}
