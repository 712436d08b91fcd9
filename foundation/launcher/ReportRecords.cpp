#include "foundation/launcher/ReportRecords.h"

#include <nlohmann/json.hpp>

#include "engine/base/ReflectJson.h"

std::optional<NotifyData> NotifyData::FromJson(std::string_view json) {
    auto j = nlohmann::ordered_json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    NotifyData data;
    try {
        engine::FromJsonDocument(j, data);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return data;
}

std::string ReportData::ToJson() const { return engine::ToJson(*this).dump(); }
