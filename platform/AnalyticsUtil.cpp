#include "platform/AnalyticsUtil.h"

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vantor::Framework::FireBaseBundles::Basic {

std::string AnalyticsUtil::BuildParams(const std::string& ext, const std::string& info) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["info"] = info;
    map["local_time"] = std::to_string(ServerTimeGetter ? ServerTimeGetter() : 0);
    map["app_runtime"] = engine::Format("{0}", float(engine::Time::RealtimeSinceStartup()));
    if (!ext.empty()) map["ext"] = ext;
    return map.dump();
}

void AnalyticsUtil::SendEvent(const std::string& eventName, const std::string& ext, const std::string& info) {
    if (!EventSender) {
        engine::Log::Error("EventSender is null, please set it first!");
        return;
    }
    EventSender(eventName, BuildParams(ext, info));
}

void AnalyticsUtil::SendEventBasicInfo(const std::string& eventName, const std::string& str) {
    SendEvent(eventName, str, BasicInfoGetter ? BasicInfoGetter() : std::string());
}

}  // namespace Vantor::Framework::FireBaseBundles::Basic
