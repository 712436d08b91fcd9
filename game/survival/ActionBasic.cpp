/*
 * Turns a folder's JSON index into action definitions and animation clips through factories
 * registered by class name. The first LoadAll or Clips call for a folder reads it into a cache,
 * and later calls reuse the same objects. LoadAll then fills the shared list that the find methods
 * search. A class has to be registered before its folder is first read, because entries skipped
 * then stay skipped.
 */
#include "game/survival/ActionBasic.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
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
// What a folder's data made, once per process: the definitions (characters and targets keep
// pointers to them across scenes) and the entries' clips.
struct FolderData {
    std::vector<std::shared_ptr<ActionBasic>> definitions;
    std::vector<engine::AnimationClip> clips;
};
std::map<std::string, FolderData, std::less<>>& DataCache() {
    static std::map<std::string, FolderData, std::less<>> cache;
    return cache;
}

// The clip of an entry ({"clip": {"name", "length", "events": [[time, name], ...]}}); false
// without one or without a name.
bool ReadClip(const nlohmann::json& entry, engine::AnimationClip& clip) {
    if (!entry.is_object()) return false;
    const auto it = entry.find("clip");
    if (it == entry.end() || !it->is_object()) return false;
    // A key of the wrong type makes value throw; ReadFolder catches that and skips the clip alone.
    clip.name = it->value("name", std::string());
    clip.length = it->value("length", 1.0f);
    // Malformed pairs are dropped one by one: [0.3, "hit"] is kept, ["hit", 0.3] is not.
    if (const auto events = it->find("events"); events != it->end() && events->is_array())
        for (const auto& e : *events)
            if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_string())
                clip.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
    return !clip.name.empty();
}

const FolderData& ReadFolder(std::string_view folder) {
    if (auto cached = DataCache().find(folder); cached != DataCache().end()) return cached->second;
    FolderData data;
    const std::string index = std::string(folder) + "/index";
    if (auto text = engine::Resources::LoadText(index)) {
        // With exceptions off, broken JSON gives a discarded value, which is no object and so ends
        // in the warning below.
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        const nlohmann::json* entries = doc.is_object() && doc.contains("actions") ? &doc["actions"] : nullptr;
        if (!entries || !entries->is_array()) {
            engine::Log::Warning("actions: \"" + index + "\" has no action list");
        } else {
            for (const auto& e : *entries) {
                try {
                    // Read before the class lookup, so an entry of an unknown class still gives
                    // its clip.
                    if (engine::AnimationClip clip; ReadClip(e, clip)) data.clips.push_back(std::move(clip));
                } catch (const nlohmann::json::exception& ex) {
                    engine::Log::Warning(std::string("actions: a clip in \"") + index + "\" skipped: " + ex.what());
                }
                const std::string cls = e.is_object() ? e.value("class", std::string()) : std::string();
                auto f = Classes().find(cls);
                if (f == Classes().end()) {
                    engine::Log::Warning("actions: unknown action class \"" + cls + "\" in \"" + index + "\"");
                    continue;
                }
                std::shared_ptr<ActionBasic> a = f->second();
                try {
                    // The id falls back to the class name and is set before Read, so the warning
                    // can name the entry.
                    a->id = e.value("id", cls);
                    a->Read(e);
                } catch (const nlohmann::json::exception& ex) {
                    engine::Log::Warning("actions: entry \"" + a->id + "\" skipped: " + ex.what());
                    continue;
                }
                data.definitions.push_back(std::move(a));
            }
        }
    }
    // A missing or malformed index is cached too, as empty data. Map nodes do not move, so the
    // returned reference survives later insertions.
    return DataCache().emplace(std::string(folder), std::move(data)).first->second;
}
}  // namespace

void ActionBasic::LoadAll(std::string_view folder) {
    RegisterBuiltInActionClasses();
    // Replaces the list, so the find methods see just the last folder loaded; the cache still owns
    // the data definitions of earlier folders, and pointers to them stay valid.
    list = ReadFolder(folder).definitions;
    for (const Asset& a : Assets())
        if (a.folder == folder) list.push_back(a.action);
}

const std::vector<engine::AnimationClip>& ActionBasic::Clips(std::string_view folder) {
    RegisterBuiltInActionClasses();
    return ReadFolder(folder).clips;
}

ActionBasic* ActionBasic::FindById(std::string_view id) {
    // The first match wins, so a data entry hides a code definition with the same id.
    for (auto& a : list)
        if (a->id == id) return a.get();
    return nullptr;
}
