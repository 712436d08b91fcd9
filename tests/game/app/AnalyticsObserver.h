/*
 * Puts a hook on the process-wide analytics sender that unpacks an event's JSON parameters into
 * plain strings for a test. A new observer replaces the previous one and an empty one removes the
 * hook, which a test must do before the locals its observer refers to go out of scope.
 */
#pragma once
// Sees the analytics events as name, parameter ("ext") and extra ("info"), or stops seeing them.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsUtil.h"

using AnalyticsObserver = std::function<void(const std::string& name, const std::optional<std::string>& parameter,
                                             const std::optional<std::string>& extra)>;

inline void SetAnalyticsObserver(AnalyticsObserver observer) {
    using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;
    if (!observer) {
        AnalyticsUtil::EventSender = nullptr;
        return;
    }
    AnalyticsUtil::EventSender = [observer](const std::string& name, const std::string& params) {
        // Parsing without exceptions turns malformed text into a non-object, so the observer still
        // hears the event's name, with both values unset.
        auto json = nlohmann::json::parse(params, nullptr, false);
        std::optional<std::string> parameter, extra;
        if (json.is_object()) {
            if (auto it = json.find("ext"); it != json.end() && it->is_string()) parameter = it->get<std::string>();
            // An empty "info" counts as unset, whereas an empty "ext" is passed on as an empty
            // string.
            if (auto it = json.find("info"); it != json.end() && it->is_string() && !it->get<std::string>().empty())
                extra = it->get<std::string>();
        }
        observer(name, parameter, extra);
    };
}
