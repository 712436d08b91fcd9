/*
 * Reads small JSON tables into maps of plain records. A Load method fetches the text and passes it
 * to the matching Parse method, which gives ParseTable a lambda that fills one record through the
 * Read overloads. Errors are logged where they occur and never thrown by the checks here, so
 * callers see them only as missing rows or an empty map. No table is cached: each Load call reads
 * and parses again.
 */
#include "game/harvestbattle/CsvDataModelLoader.h"

#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
using Json = nlohmann::json;

// A property by name into `out`; false when present with the wrong kind.
bool Read(const Json& row, const char* name, int32_t& out) {
    // Absent and null both return true and leave out untouched, which is how a record keeps its
    // default. False is reserved for a value that is present but unusable.
    auto it = row.find(name);
    if (it == row.end() || it->is_null()) return true;
    // A number written with a fraction is refused even when it is whole, so 3.0 fails where 3
    // passes.
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    // The value is read as 64 bits first so that the range can be tested before narrowing:
    // 2147483648 is refused instead of turning negative.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}
bool Read(const Json& row, const char* name, float& out) {
    auto it = row.find(name);
    if (it == row.end() || it->is_null()) return true;
    // Integers are accepted here as well, so 5 is read as 5.0.
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}
bool Read(const Json& row, const char* name, std::string& out) {
    auto it = row.find(name);
    if (it == row.end() || it->is_null()) return true;
    // Numbers are not converted to text; an id list with a single entry must still be quoted, as
    // "61".
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

template <class T>
std::map<int32_t, T> ParseTable(std::string_view text, std::string_view resource, const std::function<bool(const Json&, T&)>& fill) {
    std::map<int32_t, T> out;
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next test catches together with a top-level list.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("table " + std::string(resource) + ": not a JSON object");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        int32_t id = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // The whole key must be consumed: "12a" stops at the "a" and is refused, as are an empty
        // key and one too large for 32 bits. "-3" is accepted.
        if (ec != std::errc{} || end != key.data() + key.size()) {
            engine::Log::Error("table " + std::string(resource) + ": key \"" + key + "\" is not an integer");
            continue;
        }
        T record{};
        // The object test must come first. On any other kind of value find() reports every
        // property as absent, so a row such as 5 would pass as a record full of defaults.
        if (!it->is_object() || !fill(*it, record)) {
            engine::Log::Error("table " + std::string(resource) + ": row " + key + " refused");
            continue;
        }
        // The row is stored under its key, and the record's own id property is not compared with
        // it. Keys that parse to the same number, such as "07" and "7", share one slot and the
        // later one replaces the earlier.
        out[id] = std::move(record);
    }
    return out;
}

template <class T>
std::map<int32_t, T> LoadTable(const std::string& path, std::map<int32_t, T> (*parse)(std::string_view, std::string_view)) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        // The empty map returned here looks the same to the caller as a table without rows; only
        // the log tells them apart.
        engine::Log::Error("table " + path + ": missing");
        return {};
    }
    return parse(*text, path);
}
}  // namespace

// Map 3 gives "CsvDataModel/HarvestMap_3".
std::string CsvDataModelLoader::HarvestMapPath(int32_t mapId) { return "CsvDataModel/HarvestMap_" + std::to_string(mapId); }

std::map<int32_t, CharacterModel> CsvDataModelLoader::ParseCharacterModels(std::string_view text, std::string_view resource) {
    return ParseTable<CharacterModel>(text, resource, [](const Json& r, CharacterModel& m) {
        // The chain stops at the first property of the wrong kind, leaving the record half filled;
        // ParseTable then drops it whole. A new field needs its own Read here or it keeps its
        // default.
        return Read(r, "ID", m.ID) && Read(r, "MaxSpeed", m.MaxSpeed) && Read(r, "DashSpeed", m.DashSpeed) &&
               Read(r, "StartSpeed", m.StartSpeed) && Read(r, "Acceleration", m.Acceleration) &&
               Read(r, "CharacterModelRotationSmooth", m.CharacterModelRotationSmooth) &&
               Read(r, "SteeringSpeedLossFactor", m.SteeringSpeedLossFactor);
    });
}

std::map<int32_t, PropModel> CsvDataModelLoader::ParsePropModels(std::string_view text, std::string_view resource) {
    return ParseTable<PropModel>(text, resource, [](const Json& r, PropModel& m) {
        return Read(r, "PropID", m.PropID) && Read(r, "Model", m.Model) && Read(r, "Icon", m.Icon) &&
               Read(r, "BuffId", m.BuffId) && Read(r, "TriggerType", m.TriggerType);
    });
}

std::map<int32_t, HarvestAreaTriggerData> CsvDataModelLoader::ParseHarvestMap(std::string_view text, std::string_view resource) {
    return ParseTable<HarvestAreaTriggerData>(text, resource, [](const Json& r, HarvestAreaTriggerData& m) {
        return Read(r, "ID", m.ID) && Read(r, "Active", m.Active) && Read(r, "ResType", m.ResType);
    });
}

std::map<int32_t, BuffData> CsvDataModelLoader::ParseBuffs(std::string_view text, std::string_view resource) {
    // AttributeType and AddValue are taken as raw text; their lists are neither split nor checked
    // for equal length here.
    return ParseTable<BuffData>(text, resource, [](const Json& r, BuffData& m) {
        return Read(r, "ConfigId", m.ConfigId) && Read(r, "Duration", m.Duration) &&
               Read(r, "BuffRemoveType", m.BuffRemoveType) && Read(r, "AttributeType", m.AttributeType) &&
               Read(r, "AddValue", m.AddValue);
    });
}

// ParseCharacterModels is overloaded; the function pointer type in LoadTable selects the version
// taking two string views, not the strict one with an error string.
std::map<int32_t, CharacterModel> CsvDataModelLoader::LoadCharacterModels() { return LoadTable(kCharacterModel, &ParseCharacterModels); }
std::map<int32_t, PropModel> CsvDataModelLoader::LoadPropModels() { return LoadTable(kPropModel, &ParsePropModels); }
std::map<int32_t, HarvestAreaTriggerData> CsvDataModelLoader::LoadHarvestMap(int32_t mapId) {
    return LoadTable(HarvestMapPath(mapId), &ParseHarvestMap);
}
std::map<int32_t, BuffData> CsvDataModelLoader::LoadBuffs() { return LoadTable(kHarvestBuff, &ParseBuffs); }
