#pragma once
// The one entry through which game code reports an analytics event: the event name and a JSON
// object of text members {"info","local_time","app_runtime"[,"ext"]} go to EventSender.
#include <cstdint>
#include <functional>
#include <string>

namespace Vantor::Framework::FireBaseBundles::Basic {

class AnalyticsUtil {
public:
    static inline std::function<std::string()> BasicInfoGetter;
    static inline std::function<int64_t()> ServerTimeGetter;
    static inline std::function<void(const std::string& eventName, const std::string& paramsJson)> EventSender;

    static void SendEvent(const std::string& eventName, const std::string& ext = {}, const std::string& info = {});
    static void SendEventBasicInfo(const std::string& eventName, const std::string& str);
    // The JSON text SendEvent sends.
    static std::string BuildParams(const std::string& ext, const std::string& info);
};

}  // namespace Vantor::Framework::FireBaseBundles::Basic
