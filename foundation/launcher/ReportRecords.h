#pragma once
// Plain records of the application instance: the payload of a tapped notification (read from
// JSON) and the analytics value payload (written as {"value":n}).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Reflection.h"

struct NotifyData {
    int32_t notifyTemplateType = 0;
    // Nothing for text that is not such a JSON object.
    static std::optional<NotifyData> FromJson(std::string_view json);
};
ENGINE_REFLECT(NotifyData, ENGINE_FIELD(notifyTemplateType))

struct ReportData {
    double value = 0;
    std::string ToJson() const;
};
ENGINE_REFLECT(ReportData, ENGINE_FIELD(value))
