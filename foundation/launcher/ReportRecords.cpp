/*
 * Reads the notification payload through size, depth, syntax and field checks, each ending in
 * nullopt, and writes the analytics value.
 */
#include "foundation/launcher/ReportRecords.h"

#include <nlohmann/json.hpp>

#include "engine/base/ReflectJson.h"

namespace {

// The platform's payload is small and flat: refuse deep nesting before the recursive parser.
bool Shallow(std::string_view json) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // 32 open levels pass; the 33rd refuses the text.
            if (++depth > 32) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<NotifyData> NotifyData::FromJson(std::string_view json) {
    if (json.size() > (64u << 10) || !Shallow(json)) return std::nullopt;
    // The false turns parse exceptions off: bad text comes back as a discarded value.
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
