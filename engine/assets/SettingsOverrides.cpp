#include "engine/assets/SettingsOverrides.h"

#include <map>
#include <mutex>

#include "engine/base/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, nlohmann::ordered_json, std::less<>>& Table() {
    static std::map<std::string, nlohmann::ordered_json, std::less<>> t;
    return t;
}

}  // namespace

void SettingsOverrides::Set(std::string name, nlohmann::ordered_json patch) {
    std::lock_guard lock(Mutex());
    Table()[std::move(name)] = std::move(patch);
}

void SettingsOverrides::Remove(std::string_view name) {
    std::lock_guard lock(Mutex());
    if (auto it = Table().find(name); it != Table().end()) Table().erase(it);
}

void SettingsOverrides::Clear() {
    std::lock_guard lock(Mutex());
    Table().clear();
}

std::optional<nlohmann::ordered_json> SettingsOverrides::LoadRecord(std::string_view name) {
    std::optional<nlohmann::ordered_json> patch;
    {
        std::lock_guard lock(Mutex());
        if (auto it = Table().find(name); it != Table().end()) patch = it->second;
    }
    auto text = Resources::LoadText(name);
    if (!text && !patch) return std::nullopt;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    if (text) {
        auto parsed = engine::TryParseOrderedJson(*text);
        if (parsed.is_object()) {
            record = std::move(parsed);
        } else {
            Log::Error("[Settings] built-in record \"" + std::string(name) + "\" is not a JSON object");
        }
    }
    if (patch && patch->is_object())
        for (auto it = patch->begin(); it != patch->end(); ++it) record[it.key()] = it.value();
    return record;
}

void LogSettingsRecordError(std::string_view name, const std::exception& e) {
    Log::Error("[Settings] record \"" + std::string(name) + "\" does not fit: " + e.what());
}

}  // namespace engine
