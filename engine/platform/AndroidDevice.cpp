/*
 * Turns a JSON profile into registered Java classes: profile values become methods that return
 * constants, and analytics methods append lines to a journal. Install first updates the
 * Application info, because the resulting package id prefixes the app's class names and is handed
 * on to AdNetwork. The list of class names is kept between calls so that Uninstall can remove what
 * Install defined.
 */
#include "engine/platform/AndroidDevice.h"

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "engine/io/File.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/StoreCarrier.h"

namespace engine {

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
std::vector<std::string>& Classes() {
    static std::vector<std::string> c;
    return c;
}

// Only strings keep their content in the journal; a number, boolean or byte array is written as
// "null", just like a Java null.
std::string Text(const JavaValue& v) {
    auto p = std::get_if<std::string>(&v);
    return p ? *p : std::string("null");
}

}  // namespace

void AndroidDevice::Install(const std::string& profileJson) {
    nlohmann::json p;
    try {
        p = nlohmann::json::parse(profileJson);
    } catch (const std::exception& e) {
        throw FormatException(std::string("device profile is not JSON: ") + e.what());
    }
    if (!p.is_object()) throw FormatException("device profile is not a JSON object");
    // A missing key and a JSON null both give a Java null; any other kind that is not a string
    // throws.
    auto text = [&p](const char* key) -> JavaValue {
        auto it = p.find(key);
        if (it == p.end() || it->is_null()) return std::monostate{};
        if (!it->is_string()) throw FormatException(std::string("device profile \"") + key + "\" is not a text");
        return it->get<std::string>();
    };
    // A missing key gives 0, but unlike in the text helper an explicit null throws, and so does a
    // fraction such as 1.0.
    auto number = [&p](const char* key) -> int64_t {
        auto it = p.find(key);
        if (it == p.end()) return 0;
        if (!it->is_number_integer()) throw FormatException(std::string("device profile \"") + key + "\" is not a number");
        return it->get<int64_t>();
    };
    // Works on a copy of the current info, so a profile without "package" or "versionName" keeps
    // the value set before, including one left by an earlier profile.
    ApplicationInfo info = Application::Info();
    info.isAndroid = true;
    if (auto pkg = text("package"); std::holds_alternative<std::string>(pkg)) info.identifier = std::get<std::string>(pkg);
    if (auto v = text("versionName"); std::holds_alternative<std::string>(v)) info.version = std::get<std::string>(v);
    Application::SetInfo(info);
    const std::string pkg = info.identifier + ".";
    Journal().clear();
    // The code below picks classes by position, so inserting or reordering names here means
    // changing those indexes too.
    Classes() = {pkg + "PlayerActivity",
                 pkg + "util.Utility",
                 pkg + "engineInterface.EngineBridge",
                 pkg + "analytics.AnalyticsHelper",
                 pkg + "notification.NotificationUtil",
                 pkg + "analytics.FirebaseAnalyticsHelper",
                 "com.google.android.gms.common.GoogleApiAvailability"};
    // Classes are lenient by default: a method not defined below returns null. That is how every
    // EngineBridge call is answered, as it gets no methods here.
    for (const auto& c : Classes()) JavaClassRegistry::DefineClass(c);
    const std::string& activity = Classes()[0];
    const std::string& utility = Classes()[1];
    // The value is captured by copy, so the method can still return it after the parsed profile is
    // gone.
    auto constant = [](JavaValue v) { return [v](const std::vector<JavaValue>&) { return v; }; };
    JavaClassRegistry::DefineMethod(activity, "getVersionName", constant(text("versionName")));
    JavaClassRegistry::DefineMethod(utility, "getDeviceId", constant(text("deviceId")));
    JavaClassRegistry::DefineMethod(utility, "getAppId", constant(text("appId")));
    JavaClassRegistry::DefineMethod(utility, "getHttpHeader", constant(text("httpHeader")));
    JavaClassRegistry::DefineMethod(utility, "getHttpPowerByHeader", constant(text("httpPowerByHeader")));
    JavaClassRegistry::DefineMethod(utility, "getSocketHeader", constant(text("socketHeader")));
    JavaClassRegistry::DefineMethod(utility, "getInstallTime", constant(JavaValue(number("installTimeMs"))));
    // Passed as a Java int, while the install time above stays a long. The width matters to
    // readers: AndroidJavaClass::As widens an int to a long but refuses a long where an int is
    // asked for.
    JavaClassRegistry::DefineMethod(utility, "getVersionCode", constant(JavaValue(int32_t(number("versionCode")))));
    JavaClassRegistry::DefineMethod(utility, "isAppInstalled", constant(JavaValue(false)));
    JavaClassRegistry::DefineMethod(utility, "openInMarket", constant(JavaValue(true)));
    JavaClassRegistry::DefineMethod(Classes()[4], "getOfflineNotifyToken", constant(text("offlineNotifyToken")));
    JavaClassRegistry::DefineMethod(Classes()[6], "isGooglePlayServicesAvailable",
                                    constant(JavaValue(int32_t(number("playServices")))));
    // Builds a method that logs its tag and arguments, so sendEvent("login", "{}") adds "firebase
    // login {}". Only the pointer to the tag is captured, so tags must be string literals or live
    // as long as the method.
    auto journal = [](const char* name) {
        return [name](const std::vector<JavaValue>& a) {
            std::string line = name;
            for (const auto& v : a) line += " " + Text(v);
            Journal().push_back(line);
            return JavaValue{};
        };
    };
    JavaClassRegistry::DefineMethod(Classes()[5], "sendEvent", journal("firebase"));
    JavaClassRegistry::DefineMethod(Classes()[3], "sendEvents", journal("events"));
    JavaClassRegistry::DefineMethod(Classes()[3], "sendRealTimeEvents", journal("realtime"));
    JavaClassRegistry::DefineMethod(Classes()[3], "sendBasicEvents", journal("basic"));
    if (auto ledger = text("ledger"); std::holds_alternative<std::string>(ledger))
        StoreCarrier::Install(std::get<std::string>(ledger));
    AdNetwork::Install(info.identifier);
}

void AndroidDevice::InstallFile(const std::string& path) { Install(File::ReadAllText(path)); }

void AndroidDevice::Uninstall() {
    // The names must be walked before the list is cleared. The journal and the Application info
    // stay as they are; the journal is emptied by the next Install.
    for (const auto& c : Classes()) JavaClassRegistry::RemoveClass(c);
    Classes().clear();
    StoreCarrier::Uninstall();
    AdNetwork::Uninstall();
}

std::vector<std::string> AndroidDevice::AnalyticsJournal() { return Journal(); }

}  // namespace engine
