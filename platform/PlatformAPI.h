#pragma once
// The current platform bridge. Off the phone it is a DesktopAPI: every call is logged and
// recorded, the app id, basic-info header and device id come from the deployment settings
// record "PlatformSettings" (engine/assets/SettingsOverrides.h), the notification calls answer
// from fields the host can set.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Reflection.h"
#include "platform/IPlatformAPI.h"

namespace Com::Vantor::Platform {

struct PlatformSettings {
    static constexpr const char* kResourceName = "PlatformSettings";
    std::string appId;
    std::string basicInfo;  // Base64 of a JSON object
    std::string deviceId;
};
ENGINE_REFLECT(PlatformSettings, ENGINE_FIELD(appId), ENGINE_FIELD(basicInfo), ENGINE_FIELD(deviceId))

struct PlatformCall {
    std::string name;
    std::vector<std::string> args;
};

class DesktopAPI final : public IPlatformAPI {
public:
    void Initialize() override;
    std::string GetHttpHeader() override;
    std::string GetDeviceId() override;
    std::string GetAppId() override;
    void CopyToClipboard(const std::string& input) override;
    void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) override;
    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void HidePlatformSplash() override;
    void GetNotifyPermissionState() override;
    void UploadOfflineNotifyToken() override;
    std::string GetOfflineNotifyToken() override;
    std::string GetNotifyData() override;
    void ClearNotifyData() override;

    const std::vector<PlatformCall>& Calls() const { return calls_; }
    // Calls of that name, in order.
    std::vector<PlatformCall> CallsNamed(const std::string& name) const;

    std::string offlineNotifyToken;
    std::string notifyData;

private:
    void Record(std::string name, std::vector<std::string> args = {});
    const PlatformSettings& Settings();
    std::shared_ptr<PlatformSettings> settings_;
    std::vector<PlatformCall> calls_;
};

class PlatformAPI {
public:
    static inline std::string BuildNo;
    // The current bridge; a DesktopAPI until one is set.
    static IPlatformAPI* API();
    // The same bridge as a shared handle, for callers that keep it.
    static std::shared_ptr<IPlatformAPI> SharedAPI();
    static void SetAPI(std::shared_ptr<IPlatformAPI> api);
    static inline std::shared_ptr<IPlatformAPI> DefaultAPI;

private:
    static inline std::shared_ptr<IPlatformAPI> api_;
};

}  // namespace Com::Vantor::Platform
