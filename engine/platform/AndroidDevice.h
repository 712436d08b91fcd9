#pragma once
// A headless Android side built from a device profile (JSON): the app's six bridge classes with
// the profile's values, analytics calls written to a journal, the store carrier and the ad class.
// Profile keys (all optional): "package", "deviceId", "appId", "installTimeMs", "versionName",
// "versionCode", "httpHeader", "httpPowerByHeader", "socketHeader", "offlineNotifyToken",
// "playServices" (the availability result, 0 = available), "ledger" (the carrier's ledger file).
#include <string>
#include <vector>

namespace engine {

class AndroidDevice {
public:
    // FormatException for a profile that is not a JSON object of that shape.
    static void Install(const std::string& profileJson);
    static void InstallFile(const std::string& path);
    static void Uninstall();
    // "eventName paramsJson" lines of every analytics call, in order.
    static std::vector<std::string> AnalyticsJournal();
};

}  // namespace engine
