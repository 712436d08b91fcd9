/*
 * Keeps model records in one process-wide table, filled from a JSON resource by the first lookup
 * or Set and searched by id. Lookups return copies, so changing a result does not alter the table.
 */
#include "game/homeland/ModelAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
struct Table {
    bool loaded = false;
    std::map<int32_t, AssetsModel> models;
};
Table& T() {
    static Table t;
    return t;
}
void Load() {
    Table& t = T();
    if (t.loaded) return;
    // Marked before reading, so a missing or malformed resource is not read again on each lookup;
    // only Reset allows another try.
    t.loaded = true;
    auto text = engine::Resources::LoadText("Survival/models");
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("models") || !doc["models"].is_array()) {
        engine::Log::Warning("model assets: \"Survival/models\" has no model list");
        return;
    }
    for (const auto& m : doc["models"]) {
        if (!m.is_object() || !m.contains("id") || !m["id"].is_number_integer()) continue;
        AssetsModel a;
        a.id = m["id"].get<int32_t>();
        a.modelPrefab = m.value("modelPrefab", std::string());
        if (m.contains("tags") && m["tags"].is_array())
            for (const auto& tag : m["tags"])
                if (tag.is_string()) a.tags.push_back(tag.get<std::string>());
        // With duplicate ids the later entry replaces the earlier one.
        t.models[a.id] = std::move(a);
    }
}
}  // namespace

std::optional<AssetsModel> ModelAssets::GetModel(int32_t id) {
    Load();
    auto it = T().models.find(id);
    if (it == T().models.end()) return std::nullopt;
    return it->second;
}

void ModelAssets::Set(AssetsModel model) {
    // Loads first, since a later load would overwrite this record if the resource had the same id.
    Load();
    T().models[model.id] = std::move(model);
}

void ModelAssets::Reset() { T() = Table{}; }

std::string ModelAssets::TemplatePath(int32_t resType) { return "CollectItem3d/" + std::to_string(resType); }
