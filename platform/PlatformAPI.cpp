#include "platform/PlatformAPI.h"

#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Log.h"

namespace Com::Vantor::Platform {

IPlatformAPI* PlatformAPI::API() {
    if (!api_) api_ = std::make_shared<DesktopAPI>();
    return api_.get();
}

std::shared_ptr<IPlatformAPI> PlatformAPI::SharedAPI() {
    API();
    return api_;
}

void PlatformAPI::SetAPI(std::shared_ptr<IPlatformAPI> api) { api_ = std::move(api); }

void DesktopAPI::Record(std::string name, std::vector<std::string> args) {
    std::string line = "[PlatformAPI] " + name;
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : " ") + args[i];
    engine::Log::Info(line);
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<PlatformCall> DesktopAPI::CallsNamed(const std::string& name) const {
    std::vector<PlatformCall> out;
    for (const auto& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

const PlatformSettings& DesktopAPI::Settings() {
    if (!settings_) {
        settings_ = engine::LoadSettingsRecord<PlatformSettings>(PlatformSettings::kResourceName);
        if (!settings_) settings_ = std::make_shared<PlatformSettings>();
    }
    return *settings_;
}

void DesktopAPI::Initialize() {
    settings_.reset();
    Settings();
    Record("Initialize");
}
// The header is a credential of sorts: recorded, never logged with its value.
std::string DesktopAPI::GetHttpHeader() {
    calls_.push_back({"GetHttpHeader", {}});
    return Settings().basicInfo;
}
std::string DesktopAPI::GetDeviceId() {
    calls_.push_back({"GetDeviceId", {}});
    return Settings().deviceId;
}
std::string DesktopAPI::GetAppId() {
    calls_.push_back({"GetAppId", {}});
    return Settings().appId;
}
void DesktopAPI::CopyToClipboard(const std::string& input) { Record("CopyToClipboard", {input}); }
void DesktopAPI::ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) {
    Record("ReportEventByFireBase", {eventName, paramsJson});
}
void DesktopAPI::SetUserMetadata(const std::string& key, const std::string& value) {
    Record("SetUserMetadata", {key, value});
}
void DesktopAPI::HidePlatformSplash() { Record("HidePlatformSplash"); }
void DesktopAPI::GetNotifyPermissionState() { Record("GetNotifyPermissionState"); }
void DesktopAPI::UploadOfflineNotifyToken() { Record("UploadOfflineNotifyToken"); }
std::string DesktopAPI::GetOfflineNotifyToken() {
    calls_.push_back({"GetOfflineNotifyToken", {}});
    return offlineNotifyToken;
}
std::string DesktopAPI::GetNotifyData() {
    Record("GetNotifyData");
    return notifyData;
}
void DesktopAPI::ClearNotifyData() {
    Record("ClearNotifyData");
    notifyData.clear();
}

}  // namespace Com::Vantor::Platform
