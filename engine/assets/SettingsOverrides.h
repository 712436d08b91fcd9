#pragma once
// Deployment overrides of built-in settings records: the app and tests point service addresses
// at local servers without editing the packaged resources. A record "GameSettings_release" read
// through LoadRecord is the resource's JSON object with the override's members put over it.
// Thread-safe.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/ReflectJson.h"

namespace engine {

class SettingsOverrides {
public:
    // Members of `patch` (a JSON object) replace or add to those of the record `name`.
    static void Set(std::string name, nlohmann::ordered_json patch);
    static void Remove(std::string_view name);
    static void Clear();
    // The built-in resource as a JSON object with the override applied; nullopt when there is
    // neither. A resource that is not a JSON object is logged and read as empty.
    static std::optional<nlohmann::ordered_json> LoadRecord(std::string_view name);
};

// The record read into a new T (document mode: keys ignoring case), null when it is missing;
// a record that does not fit T is logged and gives null.
template <class T>
std::shared_ptr<T> LoadSettingsRecord(std::string_view name);

void LogSettingsRecordError(std::string_view name, const std::exception& e);

template <class T>
std::shared_ptr<T> LoadSettingsRecord(std::string_view name) {
    auto json = SettingsOverrides::LoadRecord(name);
    if (!json) return nullptr;
    auto value = std::make_shared<T>();
    try {
        FromJsonDocument(*json, *value);
    } catch (const std::exception& e) {
        LogSettingsRecordError(name, e);
        return nullptr;
    }
    return value;
}

}  // namespace engine
