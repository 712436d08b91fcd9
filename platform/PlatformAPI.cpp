#include "platform/PlatformAPI.h"

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "platform/DesktopAPI.h"

namespace Com::Vantor::Platform {

using engine::AndroidJavaClass;
using engine::JavaValue;

namespace {

std::shared_ptr<IPlatformAPI>& Current() {
    static std::shared_ptr<IPlatformAPI> api;
    return api;
}

JavaValue Arg(const OptText& t) { return t ? JavaValue(*t) : JavaValue(std::monostate{}); }

OptText Utf8(const JavaValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    return engine::FromJavaBytes(AndroidJavaClass::As<engine::JavaBytes>(v));
}

}  // namespace

IPlatformAPI& PlatformAPI::API() { return *APIPtr(); }

std::shared_ptr<IPlatformAPI> PlatformAPI::APIPtr() {
    auto& api = Current();
    if (api) return api;
    if (DefaultAPI)
        api = DefaultAPI;
    else if (engine::JavaClassRegistry::HasClass(AndroidAPI::GetJavaClassName(AndroidAPI::kActivityClass)))
        api = std::make_shared<AndroidAPI>();
    else
        api = std::make_shared<DesktopAPI>();  // off the phone
    return api;
}

void PlatformAPI::SetAPI(std::shared_ptr<IPlatformAPI> api) { Current() = std::move(api); }

AndroidAPI::AndroidAPI() = default;
AndroidAPI::~AndroidAPI() = default;

std::string AndroidAPI::GetJavaClassName(const std::string& relative) {
    return engine::Application::Info().identifier + "." + relative;
}

void AndroidAPI::Initialize() {
    engine::JavaClassRegistry::SetDebug(false);
    try {
        activityClass = std::make_unique<AndroidJavaClass>(GetJavaClassName(kActivityClass));
        androidUtility = std::make_unique<AndroidJavaClass>(GetJavaClassName("util.Utility"));
        bridgeClass = std::make_unique<AndroidJavaClass>(GetJavaClassName("engineInterface.EngineBridge"));
        analyticsHelperClass = std::make_unique<AndroidJavaClass>(GetJavaClassName("analytics.AnalyticsHelper"));
        notificationUtil = std::make_unique<AndroidJavaClass>(GetJavaClassName("notification.NotificationUtil"));
        firebaseAnalyticsHelperClass =
            std::make_unique<AndroidJavaClass>(GetJavaClassName("analytics.FirebaseAnalyticsHelper"));
    } catch (const engine::JavaException&) {
        engine::Log::Info("API initialize failed!");
    }
}

OptText AndroidAPI::GetHttpHeader() { return androidUtility ? androidUtility->CallStaticString("getHttpHeader") : std::nullopt; }
OptText AndroidAPI::GetHttpPowerByHeader() {
    return androidUtility ? androidUtility->CallStaticString("getHttpPowerByHeader") : std::nullopt;
}
OptText AndroidAPI::GetSocketHeader() { return androidUtility ? androidUtility->CallStaticString("getSocketHeader") : std::nullopt; }
OptText AndroidAPI::GetDeviceId() { return androidUtility ? androidUtility->CallStaticString("getDeviceId") : std::nullopt; }
std::string AndroidAPI::GetAppId() {
    if (!androidUtility) return "0";
    return androidUtility->CallStaticString("getAppId").value_or("");
}
int64_t AndroidAPI::GetInstallTime() {
    return androidUtility ? androidUtility->CallStaticAs<int64_t>("getInstallTime") / 1000 : 0;
}
std::string AndroidAPI::GetVersionName() {
    std::string name = activityClass ? activityClass->CallStaticString("getVersionName").value_or("")
                                     : engine::Application::Info().version;
    return name + "-" + PlatformAPI::BuildNo;
}
int32_t AndroidAPI::GetVersionCode() { return androidUtility ? androidUtility->CallStaticAs<int32_t>("getVersionCode") : 0; }
void AndroidAPI::PerformHapticFeedback() {
    if (activityClass) activityClass->CallStatic("performHapticFeedback");
}
void AndroidAPI::ContactUs() {
    if (bridgeClass) bridgeClass->CallStatic("sendFeedback");
}
void AndroidAPI::RateUs() {
    if (activityClass) activityClass->CallStatic("rateUs");
}
bool AndroidAPI::IsAppInstalled(const std::string& id) {
    return androidUtility && androidUtility->CallStaticAs<bool>("isAppInstalled", id);
}
bool AndroidAPI::OpenInMarket(const std::string& id) {
    return androidUtility && androidUtility->CallStaticAs<bool>("openInMarket", id);
}
void AndroidAPI::PrintLog(const std::string& msg) {
    if (activityClass) activityClass->CallStatic("logMsg", msg);
}
void AndroidAPI::Vibrate(int32_t t) {
    if (activityClass) activityClass->CallStatic("vibrate", t);
}
void AndroidAPI::Vibrate(int32_t t, int32_t effect) {
    if (activityClass) activityClass->CallStatic("vibrate", t, effect);
}
OptText AndroidAPI::eud(const std::string& str) {
    if (!activityClass) return std::nullopt;
    return Utf8(activityClass->CallStatic("EUD", engine::ToJavaBytes(engine::Base64::Decode(str))));
}
OptText AndroidAPI::eud(const std::vector<uint8_t>& bytes) {
    if (!activityClass) return std::nullopt;
    return Utf8(activityClass->CallStatic(
        "EUD", engine::ToJavaBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))));
}
OptText AndroidAPI::eudd(const std::string& str) {
    if (!activityClass) return std::nullopt;
    return Utf8(activityClass->CallStatic("EUDD", engine::ToJavaBytes(str)));
}
void AndroidAPI::FollowSocialPlatform(const std::string& url) {
    if (activityClass) activityClass->CallStatic("followSocialPlatform", url);
}
void AndroidAPI::SetLanguage(const std::string& language) {
    if (activityClass) activityClass->CallStatic("setLanguage", language);
}
void AndroidAPI::CopyToClipboard(const std::string& input) {
    if (androidUtility) androidUtility->CallStatic("copyToClipboard", input);
}
void AndroidAPI::ReportEvent(const OptText& category, const OptText& action, const OptText& label) {
    if (analyticsHelperClass) analyticsHelperClass->CallStatic("sendEvents", Arg(category), Arg(action), Arg(label));
}
void AndroidAPI::ReportRealTimeEvent(const OptText& category, const OptText& action, const OptText& label) {
    if (analyticsHelperClass) analyticsHelperClass->CallStatic("sendRealTimeEvents", Arg(category), Arg(action), Arg(label));
}
void AndroidAPI::ReportBasicAnalytics(const std::string& type) {
    if (analyticsHelperClass) analyticsHelperClass->CallStatic("sendBasicEvents", type);
}
void AndroidAPI::ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) {
    if (firebaseAnalyticsHelperClass) firebaseAnalyticsHelperClass->CallStatic("sendEvent", eventName, paramsJson);
}
void AndroidAPI::RecordFbAppEvent(const std::string& name) {
    if (activityClass) activityClass->CallStatic("logEvent", name);
}
void AndroidAPI::RecordFbAppEvent(const std::string& name, const OptText& value, const OptText& params) {
    if (activityClass) activityClass->CallStatic("logEvent", name, Arg(value), Arg(params));
}
void AndroidAPI::RecordPurchaseSuccess(const OptText& value, const OptText& params) {
    if (activityClass) activityClass->CallStatic("purchaseSuccess", Arg(value), Arg(params));
}
void AndroidAPI::SaveUserId(const std::string& userId) {
    engine::CrashReport::SetUserMetadata("userId", userId);
    if (engine::Application::Info().isAndroid && activityClass) activityClass->CallStatic("saveUserId", userId);
}
void AndroidAPI::SaveUserInfo(const std::string& userId, const std::string& token) {
    engine::CrashReport::SetUserMetadata("userId", userId);
    if (engine::Application::Info().isAndroid && activityClass) activityClass->CallStatic("saveUserInfo", userId, token);
}
void AndroidAPI::SetUserMetadata(const std::string& key, const std::string& value) {
    engine::CrashReport::SetUserMetadata(key, value);
    if (engine::Application::Info().isAndroid && activityClass) activityClass->CallStatic("setUserMetadata", key, value);
}
void AndroidAPI::HidePlatformSplash() {
    if (activityClass) activityClass->CallStatic("hideAndroidSplash");
}
void AndroidAPI::RestartShowSplash() {
    if (activityClass) activityClass->CallStatic("restartShowSplash");
}
void AndroidAPI::EndPreLoadingAnim() {
    if (activityClass) activityClass->CallStatic("endPreLoadingAnim");
}
void AndroidAPI::GetNotifyPermissionState() {
    if (notificationUtil) notificationUtil->CallStatic("getNotifyPermissionState");
}
void AndroidAPI::CheckPermissionNotify() {
    if (notificationUtil) notificationUtil->CallStatic("checkPermissionToNotify");
}
void AndroidAPI::UploadOfflineNotifyToken() {
    if (notificationUtil) notificationUtil->CallStatic("uploadOfflineNotifyToken");
}
OptText AndroidAPI::GetOfflineNotifyToken() {
    return notificationUtil ? notificationUtil->CallStaticString("getOfflineNotifyToken") : std::nullopt;
}
OptText AndroidAPI::GetNotifyData() {
    return notificationUtil ? notificationUtil->CallStaticString("getOfflineNotifyData") : std::nullopt;
}
void AndroidAPI::ClearNotifyData() {
    if (notificationUtil) notificationUtil->CallStatic("clearNotifyData");
}
void AndroidAPI::OpenSettingNotify() {
    if (notificationUtil) notificationUtil->CallStatic("openSettingNotify");
}
void AndroidAPI::LoginGameCenter() {}
bool AndroidAPI::GetFBClassicLoginEnable() { return true; }
void AndroidAPI::ShareImage(const std::string& filePath, const std::string& shareTitle) {
    if (activityClass) activityClass->CallStatic("shareImage", filePath, shareTitle);
}
void AndroidAPI::ShareText(const std::string& shareContent, const std::string& shareTitle) {
    if (activityClass) activityClass->CallStatic("shareText", shareContent, shareTitle);
}

}  // namespace Com::Vantor::Platform
