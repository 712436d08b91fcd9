#pragma once
// The one bridge from game code to the phone's side: PlatformAPI::API() is the current
// IPlatformAPI. AndroidAPI forwards each operation to a static Java method of one of six bound
// classes; an unbound class gives the operation's fallback (none, "0", 0, false or nothing).
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AndroidJavaClass;
}

namespace Com::Vantor::Platform {

using OptText = std::optional<std::string>;

class IPlatformAPI {
public:
    virtual ~IPlatformAPI() = default;
    virtual void Initialize() = 0;
    virtual OptText GetHttpHeader() = 0;
    virtual OptText GetHttpPowerByHeader() = 0;
    virtual OptText GetSocketHeader() = 0;
    virtual OptText GetDeviceId() = 0;
    virtual std::string GetAppId() = 0;
    virtual int64_t GetInstallTime() = 0;
    virtual std::string GetVersionName() = 0;
    virtual int32_t GetVersionCode() = 0;
    virtual void PerformHapticFeedback() = 0;
    virtual void ContactUs() = 0;
    virtual void RateUs() = 0;
    virtual bool IsAppInstalled(const std::string& appStoreId) = 0;
    virtual bool OpenInMarket(const std::string& appStoreId) = 0;
    virtual void PrintLog(const std::string& msg) = 0;
    virtual void Vibrate(int32_t vibrateTime) = 0;
    virtual void Vibrate(int32_t vibrateTime, int32_t effectType) = 0;
    virtual OptText eud(const std::string& str) = 0;
    virtual OptText eud(const std::vector<uint8_t>& bytes) = 0;
    virtual OptText eudd(const std::string& str) = 0;
    virtual void FollowSocialPlatform(const std::string& url) = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    virtual void CopyToClipboard(const std::string& input) = 0;
    // action and label in their text form; none passes as null.
    virtual void ReportEvent(const OptText& category, const OptText& action, const OptText& label) = 0;
    virtual void ReportRealTimeEvent(const OptText& category, const OptText& action, const OptText& label) = 0;
    virtual void ReportBasicAnalytics(const std::string& type) = 0;
    virtual void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) = 0;
    virtual void RecordFbAppEvent(const std::string& name) = 0;
    virtual void RecordFbAppEvent(const std::string& name, const OptText& valueToSumString, const OptText& paramsString) = 0;
    virtual void RecordPurchaseSuccess(const OptText& valueToSumString, const OptText& paramsString) = 0;
    virtual void SaveUserId(const std::string& userId) = 0;
    virtual void SaveUserInfo(const std::string& userId, const std::string& token) = 0;
    virtual void SetUserMetadata(const std::string& key, const std::string& value) = 0;
    virtual void HidePlatformSplash() = 0;
    virtual void RestartShowSplash() = 0;
    virtual void EndPreLoadingAnim() = 0;
    virtual void GetNotifyPermissionState() = 0;
    virtual void CheckPermissionNotify() = 0;
    virtual void UploadOfflineNotifyToken() = 0;
    virtual OptText GetOfflineNotifyToken() = 0;
    virtual OptText GetNotifyData() = 0;
    virtual void ClearNotifyData() = 0;
    virtual void OpenSettingNotify() = 0;
    virtual void LoginGameCenter() = 0;
    virtual bool GetFBClassicLoginEnable() = 0;
    virtual void ShareImage(const std::string& filePath, const std::string& shareTitle) = 0;
    virtual void ShareText(const std::string& shareContent, const std::string& shareTitle) = 0;
};

class PlatformAPI {
public:
    static inline std::string BuildNo;
    // What the first read takes when none is set; while null, an AndroidAPI when the phone's
    // activity class is bound, else a DesktopAPI (platform/DesktopAPI.h).
    static inline std::shared_ptr<IPlatformAPI> DefaultAPI;
    static IPlatformAPI& API();
    static void SetAPI(std::shared_ptr<IPlatformAPI> api);
    static std::shared_ptr<IPlatformAPI> APIPtr();
};

class AndroidAPI : public IPlatformAPI {
public:
    AndroidAPI();
    ~AndroidAPI() override;

    // "{package}.{relative}".
    static std::string GetJavaClassName(const std::string& relative);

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

    // The activity class's relative name.
    static constexpr const char* kActivityClass = "PlayerActivity";

private:
    std::unique_ptr<engine::AndroidJavaClass> activityClass, androidUtility, bridgeClass, analyticsHelperClass,
        notificationUtil, firebaseAnalyticsHelperClass;
};

}  // namespace Com::Vantor::Platform
