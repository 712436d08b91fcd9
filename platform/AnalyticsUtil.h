#pragma once
// The one entry for analytics events: stamps each with the game clock and the app's running time
// and hands (eventName, JSON of string values) to the installed sender. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vantor::Framework::FireBaseBundles::Basic {

class AnalyticsUtil {
public:
    static inline std::function<std::string()> BasicInfoGetter;
    static inline std::function<int64_t()> ServerTimeGetter;
    static inline std::function<void(const std::string& eventName, const std::string& paramsJson)> EventSender;

    static void SendEvent(const std::string& eventName, const std::optional<std::string>& ext = std::nullopt,
                          const std::optional<std::string>& info = std::nullopt);
    static void SendEventBasicInfo(const std::string& eventName, const std::optional<std::string>& str);
    // The JSON text SendEvent sends.
    static std::string BuildParams(const std::optional<std::string>& ext, const std::optional<std::string>& info);
};

}  // namespace Vantor::Framework::FireBaseBundles::Basic
