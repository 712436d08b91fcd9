#pragma once
// The bridge off the phone: every call is logged and recorded, the app id and basic-info header
// come from the deployment settings record "PlatformSettings" (engine/assets/SettingsOverrides.h),
// the notification calls answer from fields the host can set, every other operation gives the
// fallback of an unbound Android class. The device id is the record's when it sets one, else the
// install's own: made at random once per persistent data folder and kept there in "device_id".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RecentRecord.h"
#include "engine/base/Reflection.h"
#include "platform/PlatformAPI.h"

namespace Com::Vantor::Platform {

struct PlatformSettings {
    static constexpr const char* kResourceName = "PlatformSettings";
    std::string appId;
    std::string basicInfo;  // Base64 of a JSON object
    std::string deviceId;  // empty: the install's own
};
ENGINE_REFLECT(PlatformSettings, ENGINE_FIELD(appId), ENGINE_FIELD(basicInfo), ENGINE_FIELD(deviceId))

struct PlatformCall {
    std::string name;
    std::vector<std::string> args;
};

class DesktopAPI final : public IPlatformAPI {
public:
    void Initialize() override;
    OptText GetHttpHeader() override;
    OptText GetHttpPowerByHeader() override;
    OptText GetSocketHeader() override;
    OptText GetDeviceId() override;
    std::string GetAppId() override;
    int64_t GetInstallTime() override;
    std::string GetVersionName() override;
    int32_t GetVersionCode() override;
    void PerformHapticFeedback() override;
    void ContactUs() override;
    void RateUs() override;
    bool IsAppInstalled(const std::string& appStoreId) override;
    bool OpenInMarket(const std::string& appStoreId) override;
    void PrintLog(const std::string& msg) override;
    void Vibrate(int32_t vibrateTime) override;
    void Vibrate(int32_t vibrateTime, int32_t effectType) override;
    OptText eud(const std::string& str) override;
    OptText eud(const std::vector<uint8_t>& bytes) override;
    OptText eudd(const std::string& str) override;
    void FollowSocialPlatform(const std::string& url) override;
    void SetLanguage(const std::string& language) override;
    void CopyToClipboard(const std::string& input) override;
    void ReportEvent(const OptText& category, const OptText& action, const OptText& label) override;
    void ReportRealTimeEvent(const OptText& category, const OptText& action, const OptText& label) override;
    void ReportBasicAnalytics(const std::string& type) override;
    void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) override;
    void RecordFbAppEvent(const std::string& name) override;
    void RecordFbAppEvent(const std::string& name, const OptText& valueToSumString, const OptText& paramsString) override;
    void RecordPurchaseSuccess(const OptText& valueToSumString, const OptText& paramsString) override;
    void SaveUserId(const std::string& userId) override;
    void SaveUserInfo(const std::string& userId, const std::string& token) override;
    void SetUserMetadata(const std::string& key, const std::string& value) override;
    void HidePlatformSplash() override;
    void RestartShowSplash() override;
    void EndPreLoadingAnim() override;
    void GetNotifyPermissionState() override;
    void CheckPermissionNotify() override;
    void UploadOfflineNotifyToken() override;
    OptText GetOfflineNotifyToken() override;
    OptText GetNotifyData() override;
    void ClearNotifyData() override;
    void OpenSettingNotify() override;
    void LoginGameCenter() override;
    bool GetFBClassicLoginEnable() override;
    void ShareImage(const std::string& filePath, const std::string& shareTitle) override;
    void ShareText(const std::string& shareContent, const std::string& shareTitle) override;

    // The latest calls, oldest first: a session makes calls without end (a vibration per hit),
    // so the record keeps the latest kKeptCalls of them.
    const engine::RecentRecord<PlatformCall>& Calls() const { return calls_; }
    static constexpr size_t kKeptCalls = 1024;
    // Calls of that name, in order.
    std::vector<PlatformCall> CallsNamed(const std::string& name) const;

    static constexpr const char* kDeviceIdFile = "device_id";

    std::string offlineNotifyToken;  // none while empty
    std::string notifyData;          // none while empty

private:
    // Logs "[PlatformAPI] name a, b" with the first `logged` arguments, records all of them. The
    // line and the record's slots are filled in place: once the record is full a call allocates
    // nothing here.
    void Record(std::string_view name, std::initializer_list<std::string_view> args = {}, size_t logged = SIZE_MAX);
    const PlatformSettings& Settings();
    std::shared_ptr<PlatformSettings> settings_;
    std::string deviceIdFolder_, deviceId_;  // the install's id, read or made for that folder
    engine::RecentRecord<PlatformCall> calls_{kKeptCalls};
    std::string line_;  // the last logged line, its room kept
};

}  // namespace Com::Vantor::Platform
