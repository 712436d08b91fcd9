#include "game/survival/ActionBasic.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
struct Asset {
    std::string folder;
    std::shared_ptr<ActionBasic> action;
};
std::vector<Asset>& Assets() {
    static std::vector<Asset> assets;
    return assets;
}
std::map<std::string, ActionBasic::Factory, std::less<>>& Classes() {
    static std::map<std::string, ActionBasic::Factory, std::less<>> classes;
    return classes;
}
}  // namespace

void RegisterBuiltInActionClasses();  // ActionClasses.cpp

void ActionBasic::RegisterClass(std::string name, Factory factory) { Classes()[std::move(name)] = std::move(factory); }

void ActionBasic::RegisterAsset(std::string folder, std::shared_ptr<ActionBasic> action) {
    if (action) Assets().push_back({std::move(folder), std::move(action)});
}

namespace {
// The definitions made from a folder's data, once per process: characters and targets keep
// pointers to them across scenes.
std::map<std::string, std::vector<std::shared_ptr<ActionBasic>>, std::less<>>& DataCache() {
    static std::map<std::string, std::vector<std::shared_ptr<ActionBasic>>, std::less<>> cache;
    return cache;
}
}  // namespace

void ActionBasic::LoadAll(std::string_view folder) {
    RegisterBuiltInActionClasses();
    list.clear();
    if (auto cached = DataCache().find(folder); cached != DataCache().end()) {
        list = cached->second;
        for (const Asset& a : Assets())
            if (a.folder == folder) list.push_back(a.action);
        return;
    }
    const std::string index = std::string(folder) + "/index";
    if (auto text = engine::Resources::LoadText(index)) {
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        const nlohmann::json* entries = doc.is_object() && doc.contains("actions") ? &doc["actions"] : nullptr;
        if (!entries || !entries->is_array()) {
            engine::Log::Warning("actions: \"" + index + "\" has no action list");
        } else {
            for (const auto& e : *entries) {
                const std::string cls = e.is_object() ? e.value("class", std::string()) : std::string();
                auto f = Classes().find(cls);
                if (f == Classes().end()) {
                    engine::Log::Warning("actions: unknown action class \"" + cls + "\" in \"" + index + "\"");
                    continue;
                }
                std::shared_ptr<ActionBasic> a = f->second();
                try {
                    a->id = e.value("id", cls);
                    a->Read(e);
                } catch (const nlohmann::json::exception& ex) {
                    engine::Log::Warning("actions: entry \"" + a->id + "\" skipped: " + ex.what());
                    continue;
                }
                list.push_back(std::move(a));
            }
        }
    }
    DataCache()[std::string(folder)] = list;
    for (const Asset& a : Assets())
        if (a.folder == folder) list.push_back(a.action);
}

ActionBasic* ActionBasic::FindById(std::string_view id) {
    for (auto& a : list)
        if (a->id == id) return a.get();
    return nullptr;
}
