/*
 * Answers the platform calls on a desktop, where many have nothing to act on and get a fixed
 * reply. The calls go through Record, which writes a log line and keeps the name and arguments for
 * CallsNamed to look up. Values that do exist come from a settings record loaded on first use or,
 * for the device id, from a file in the persistent data folder. Record's last argument limits how
 * many arguments reach the log, so a call that carries private text must pass it.
 */
#include "platform/DesktopAPI.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/SettingsOverrides.h"
#include "engine/base/Guid.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/JavaBridge.h"

namespace Com::Vantor::Platform {

namespace {

// An absent text becomes the word null, so the log and the record cannot tell it from a text that
// says null.
std::string Text(const OptText& t) { return t ? *t : "null"; }

constexpr size_t kMaxDeviceIdBytes = 128;

// Accepts 1 to 128 bytes of printable ASCII without spaces, so an empty file or one with control
// bytes yields no id.
bool PlainId(const std::string& id) {
    if (id.empty() || id.size() > kMaxDeviceIdBytes) return false;
    for (unsigned char c : id)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

// The id kept in `file`; empty when there is none or it is not a plain id.
std::string ReadDeviceId(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit: an id of 129 characters is seen as too long, and one of 128
    // still has room for its newline.
    std::string id(kMaxDeviceIdBytes + 1, '\0');
    in.read(id.data(), std::streamsize(id.size()));
    id.resize(size_t(in.gcount()));
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return PlainId(id) ? id : std::string();
}

// The install's device id in `folder`: read, or made and kept (0600). A new id is written whole
// to a file of its own first and then linked into place, so two clients starting on one folder
// at once end with the same id and a reader never sees half of one. Empty when it cannot be kept.
std::string InstallDeviceId(const std::string& folder) {
    const std::string file = folder + "/" + DesktopAPI::kDeviceIdFile;
    if (std::string id = ReadDeviceId(file); !id.empty()) return id;
    // No plain id was read, so a file found here is taken to hold something else. link refuses an
    // existing name, hence the rename below for this case.
    const bool unreadable = std::filesystem::exists(file);
    const std::string id = "desktop-" + engine::Guid::NewGuid().ToString("N");
    const std::string temp = file + "." + engine::Guid::NewGuid().ToString("N") + ".tmp";
    // O_EXCL and O_NOFOLLOW make the open fail if the temporary name already exists, even as a
    // symbolic link, so no other file is written over.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::Log::Error("[PlatformAPI] the device id cannot be kept in '" + file + "': " + std::strerror(errno));
        return {};
    }
    const std::string line = id + "\n";
    // Flushed before it gets its final name, so a crash should not leave that name on unwritten
    // data; a short write counts as failure.
    const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A kept file that is not a plain id is replaced; otherwise the first one linked wins.
    const bool placed = written && (unreadable ? ::rename(temp.c_str(), file.c_str()) == 0
                                               : ::link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST);
    // Saved at once, because unlink may change errno before it is logged.
    const int error = errno;
    ::unlink(temp.c_str());
    if (!placed) {
        engine::Log::Error("[PlatformAPI] the device id cannot be kept in '" + file + "': " + std::strerror(error));
        return {};
    }
    if (unreadable) engine::Log::Warning("[PlatformAPI] '" + file + "' held no device id; a new one replaces it");
    // Read back instead of returning id: if link met EEXIST, the file holds the id of the client
    // that came first.
    return ReadDeviceId(file);
}
OptText NoneIfEmpty(const std::string& s) { return s.empty() ? OptText() : OptText(s); }

}  // namespace

// Logs the first `logged` arguments but keeps them all: SaveUserInfo passes 1, so the user id is
// logged and the token only recorded. The views are copied before returning, because callers pass
// temporaries such as std::to_string results.
void DesktopAPI::Record(std::string_view name, std::initializer_list<std::string_view> args, size_t logged) {
    line_.assign("[PlatformAPI] ").append(name);
    size_t i = 0;
    for (std::string_view arg : args) {
        if (i == logged) break;
        line_.append(i++ ? ", " : " ").append(arg);
    }
    engine::Log::Info(line_);
    PlatformCall& call = calls_.Next();
    call.name.assign(name);
    call.args.resize(args.size());
    i = 0;
    for (std::string_view arg : args) call.args[i++].assign(arg);
}

// Returns copies, so the result stays valid while more calls are recorded.
std::vector<PlatformCall> DesktopAPI::CallsNamed(const std::string& name) const {
    std::vector<PlatformCall> out;
    for (const auto& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

// Loaded once and kept; default settings stand in when no record is found, so callers need no null
// check. The reference must not be held across Initialize, which drops the record and loads it
// anew.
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
// The header and the device id are credentials of sorts: logged by name only.
OptText DesktopAPI::GetHttpHeader() {
    Record("GetHttpHeader");
    return Settings().basicInfo;
}
OptText DesktopAPI::GetHttpPowerByHeader() {
    Record("GetHttpPowerByHeader");
    return std::nullopt;
}
OptText DesktopAPI::GetSocketHeader() {
    Record("GetSocketHeader");
    return std::nullopt;
}
OptText DesktopAPI::GetDeviceId() {
    Record("GetDeviceId");
    // An id in the settings wins over the file. Otherwise the result is cached per folder: a
    // changed folder is read again, and after a failure each call tries again and yields none
    // until an id can be kept.
    if (!Settings().deviceId.empty()) return Settings().deviceId;
    const std::string folder = engine::Paths::PersistentDataPath();
    if (deviceId_.empty() || folder != deviceIdFolder_) {
        deviceIdFolder_ = folder;
        deviceId_ = InstallDeviceId(folder);
    }
    return NoneIfEmpty(deviceId_);
}
std::string DesktopAPI::GetAppId() {
    Record("GetAppId");
    return Settings().appId;
}
int64_t DesktopAPI::GetInstallTime() {
    Record("GetInstallTime");
    return 0;
}
std::string DesktopAPI::GetVersionName() {
    Record("GetVersionName");
    // Version 1.2 with build 34 gives 1.2-34.
    return engine::Application::Info().version + "-" + PlatformAPI::BuildNo;
}
int32_t DesktopAPI::GetVersionCode() {
    Record("GetVersionCode");
    return 0;
}
void DesktopAPI::PerformHapticFeedback() { Record("PerformHapticFeedback"); }
void DesktopAPI::ContactUs() { Record("ContactUs"); }
void DesktopAPI::RateUs() { Record("RateUs"); }
bool DesktopAPI::IsAppInstalled(const std::string& id) {
    Record("IsAppInstalled", {id});
    return false;
}
bool DesktopAPI::OpenInMarket(const std::string& id) {
    Record("OpenInMarket", {id});
    return false;
}
void DesktopAPI::PrintLog(const std::string& msg) { Record("PrintLog", {msg}); }
void DesktopAPI::Vibrate(int32_t t) { Record("Vibrate", {std::to_string(t)}); }
void DesktopAPI::Vibrate(int32_t t, int32_t effect) { Record("Vibrate", {std::to_string(t), std::to_string(effect)}); }
// Ciphers of stored data: the texts are never logged.
OptText DesktopAPI::eud(const std::string& str) {
    // No argument is logged, yet the text stays in the call record. The result is always none, so
    // callers must cope without one.
    Record("eud", {str}, 0);
    return std::nullopt;
}
OptText DesktopAPI::eud(const std::vector<uint8_t>& bytes) {
    // Built from the range, so zero bytes inside the data are kept.
    Record("eud", {std::string(bytes.begin(), bytes.end())}, 0);
    return std::nullopt;
}
OptText DesktopAPI::eudd(const std::string& str) {
    Record("eudd", {str}, 0);
    return std::nullopt;
}
void DesktopAPI::FollowSocialPlatform(const std::string& url) { Record("FollowSocialPlatform", {url}); }
void DesktopAPI::SetLanguage(const std::string& language) { Record("SetLanguage", {language}); }
void DesktopAPI::CopyToClipboard(const std::string& input) { Record("CopyToClipboard", {input}); }
void DesktopAPI::ReportEvent(const OptText& category, const OptText& action, const OptText& label) {
    Record("ReportEvent", {Text(category), Text(action), Text(label)});
}
void DesktopAPI::ReportRealTimeEvent(const OptText& category, const OptText& action, const OptText& label) {
    Record("ReportRealTimeEvent", {Text(category), Text(action), Text(label)});
}
void DesktopAPI::ReportBasicAnalytics(const std::string& type) { Record("ReportBasicAnalytics", {type}); }
void DesktopAPI::ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) {
    Record("ReportEventByFireBase", {eventName, paramsJson});
}
void DesktopAPI::RecordFbAppEvent(const std::string& name) { Record("RecordFbAppEvent", {name}); }
void DesktopAPI::RecordFbAppEvent(const std::string& name, const OptText& value, const OptText& params) {
    Record("RecordFbAppEvent", {name, Text(value), Text(params)});
}
void DesktopAPI::RecordPurchaseSuccess(const OptText& value, const OptText& params) {
    Record("RecordPurchaseSuccess", {Text(value), Text(params)});
}
void DesktopAPI::SaveUserId(const std::string& userId) {
    engine::CrashReport::SetUserMetadata("userId", userId);
    Record("SaveUserId", {userId});
}
// The token is recorded, never logged.
void DesktopAPI::SaveUserInfo(const std::string& userId, const std::string& token) {
    // Only the user id goes to the crash reports; the token is left out of them.
    engine::CrashReport::SetUserMetadata("userId", userId);
    Record("SaveUserInfo", {userId, token}, 1);
}
void DesktopAPI::SetUserMetadata(const std::string& key, const std::string& value) {
    engine::CrashReport::SetUserMetadata(key, value);
    Record("SetUserMetadata", {key, value});
}
void DesktopAPI::HidePlatformSplash() { Record("HidePlatformSplash"); }
void DesktopAPI::RestartShowSplash() { Record("RestartShowSplash"); }
void DesktopAPI::EndPreLoadingAnim() { Record("EndPreLoadingAnim"); }
void DesktopAPI::GetNotifyPermissionState() { Record("GetNotifyPermissionState"); }
void DesktopAPI::CheckPermissionNotify() { Record("CheckPermissionNotify"); }
void DesktopAPI::UploadOfflineNotifyToken() { Record("UploadOfflineNotifyToken"); }
OptText DesktopAPI::GetOfflineNotifyToken() {
    // Record sees arguments, not results, so the returned token appears in neither the log nor the
    // record.
    Record("GetOfflineNotifyToken", {}, 0);
    return NoneIfEmpty(offlineNotifyToken);
}
OptText DesktopAPI::GetNotifyData() {
    Record("GetNotifyData");
    // Reading leaves the data in place, so it is returned again until ClearNotifyData empties it
    // or it is replaced.
    return NoneIfEmpty(notifyData);
}
void DesktopAPI::ClearNotifyData() {
    Record("ClearNotifyData");
    notifyData.clear();
}
void DesktopAPI::OpenSettingNotify() { Record("OpenSettingNotify"); }
void DesktopAPI::LoginGameCenter() { Record("LoginGameCenter"); }
bool DesktopAPI::GetFBClassicLoginEnable() {
    Record("GetFBClassicLoginEnable");
    return true;
}
// The path is recorded as given and the file is not opened, so it need not exist.
void DesktopAPI::ShareImage(const std::string& filePath, const std::string& shareTitle) {
    Record("ShareImage", {filePath, shareTitle});
}
void DesktopAPI::ShareText(const std::string& shareContent, const std::string& shareTitle) {
    Record("ShareText", {shareContent, shareTitle});
}

}  // namespace Com::Vantor::Platform
