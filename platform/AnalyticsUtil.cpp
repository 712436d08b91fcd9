#include "platform/AnalyticsUtil.h"

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vantor::Framework::FireBaseBundles::Basic {

std::string AnalyticsUtil::BuildParams(const std::optional<std::string>& ext, const std::optional<std::string>& info) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["info"] = info && !info->empty() ? *info : std::string();
    j["local_time"] = ServerTimeGetter ? std::to_string(ServerTimeGetter()) : std::string("0");
    j["app_runtime"] = engine::ToString(float(engine::Time::RealtimeSinceStartup()));
    if (ext && !ext->empty()) j["ext"] = *ext;
    return j.dump(-1, ' ', true);
}

void AnalyticsUtil::SendEvent(const std::string& eventName, const std::optional<std::string>& ext,
                              const std::optional<std::string>& info) {
    if (!EventSender) {
        engine::Log::Error("EventSender is null, please set it first!");
        return;
    }
    EventSender(eventName, BuildParams(ext, info));
}

void AnalyticsUtil::SendEventBasicInfo(const std::string& eventName, const std::optional<std::string>& str) {
    SendEvent(eventName, str, BasicInfoGetter ? BasicInfoGetter() : std::string());
}

}  // namespace Vantor::Framework::FireBaseBundles::Basic
