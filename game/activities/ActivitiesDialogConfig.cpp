/*
 * Loads the table of dialogs per activity type and converts the record of shown dialogs to and
 * from JSON. The table is read once, kept in a shared static and indexed by type through OnEnable.
 * The two parsers differ in strictness: the table drops or blanks what it cannot use and keeps the
 * rest, while the record is taken whole or not at all.
 */
#include "game/activities/ActivitiesDialogConfig.h"

#include <nlohmann/json.hpp>

#include "engine/base/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

using Core::Model::Activity::ActivityType;
using nlohmann::ordered_json;

namespace {
// A static inside the function is built on first use, so it does not depend on the order in which
// other statics are initialised.
std::shared_ptr<ActivitiesDialogConfig>& Kept() {
    static std::shared_ptr<ActivitiesDialogConfig> kept;
    return kept;
}

// A missing key and a value that is not a string both give empty text.
std::string TextOf(const ordered_json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// The returned reference points into the kept asset, so it must not be held across a SetInstance
// call.
ActivitiesDialogConfig& ActivitiesDialogConfig::Instance() {
    auto& kept = Kept();
    if (!kept) {
        std::string text;
        try {
            text = engine::File::ReadAllText(engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(),
                                                                         std::string(kResourcePath) + ".json"));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("activities dialog config: ") + e.what());
        }
        // A failed read leaves the text empty, and the empty config made here is kept too. The
        // file is therefore not tried again on each call, until SetInstance(nullptr) clears it.
        kept = text.empty() ? std::make_shared<ActivitiesDialogConfig>() : FromJson(text);
    }
    return *kept;
}

void ActivitiesDialogConfig::SetInstance(std::shared_ptr<ActivitiesDialogConfig> config) { Kept() = std::move(config); }

std::shared_ptr<ActivitiesDialogConfig> ActivitiesDialogConfig::FromJson(std::string_view text) {
    auto config = std::make_shared<ActivitiesDialogConfig>();
    const auto json = engine::TryParseOrderedJson(text);
    auto list = json.is_object() ? json.find("allActivityConfig") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("activities dialog config: not a list of activity dialogs");
        return config;
    }
    for (const auto& entry : *list) {
        // One malformed entry is skipped without losing the others.
        if (!entry.is_object()) continue;
        ActivityDialogConfig c;
        auto type = entry.find("activityType");
        // An entry without an integer type stays at None, so two such entries collide in OnEnable
        // and the first one is indexed.
        if (type != entry.end() && type->is_number_integer()) c.activityType = static_cast<ActivityType>(type->get<int32_t>());
        c.activityAwardDialog = TextOf(entry, "activityAwardDialog");
        c.activityJoinDialog = TextOf(entry, "activityJoinDialog");
        c.activityRankDialog = TextOf(entry, "activityRankDialog");
        c.activityGuideDialog = TextOf(entry, "activityGuideDialog");
        config->allActivityConfig.push_back(std::move(c));
    }
    config->OnEnable();
    return config;
}

// Must be run again after allActivityConfig is changed by hand, since the dictionary holds copies
// of the entries.
void ActivitiesDialogConfig::OnEnable() {
    activityConfigDict.Clear();
    for (const auto& c : allActivityConfig) {
        if (!activityConfigDict.TryAdd(c.activityType, ActivityDialogConfig(c))) {
            engine::Log::Error("activities dialog config: a second entry for activity type " +
                               std::to_string(static_cast<int32_t>(c.activityType)) + " is left out");
        }
    }
}

// Writes the keys that FromJson reads back. Each activity's own ActEndTime is always written, so
// the fallback to the record's value is not needed for text made here.
std::string ActivitiesDialogDisplayRecord::ToJson() const {
    ordered_json infos = ordered_json::object();
    for (const auto& [actId, info] : activityDialogDisplayRecordInfos) {
        ordered_json states = ordered_json::object();
        for (const auto& [dialog, shown] : info.DialogsState) states[dialog] = shown;
        infos[actId] = ordered_json{{"DialogsState", std::move(states)}, {"ActEndTime", info.ActEndTime}};
    }
    ordered_json root{{"ActEndTime", ActEndTime}, {"activityDialogDisplayRecordInfos", std::move(infos)}};
    return root.dump();
}

// Empty text means nothing was saved yet and gives an empty record without a warning.
ActivitiesDialogDisplayRecord ActivitiesDialogDisplayRecord::FromJson(std::string_view text) {
    ActivitiesDialogDisplayRecord record;
    if (text.empty()) return record;
    const auto json = engine::TryParseOrderedJson(text);
    // Returns a fresh record instead of the one being filled, so activities read before the faulty
    // value are dropped as well.
    auto bad = [&]() {
        engine::Log::Warning("activities dialog display record is unreadable; starting a new one");
        return ActivitiesDialogDisplayRecord{};
    };
    if (!json.is_object()) return bad();
    auto end = json.find("ActEndTime");
    if (end != json.end()) {
        if (!end->is_number_integer()) return bad();
        record.ActEndTime = end->get<int64_t>();
    }
    auto infos = json.find("activityDialogDisplayRecordInfos");
    if (infos == json.end() || infos->is_null()) return record;
    if (!infos->is_object()) return bad();
    for (const auto& [actId, info] : infos->items()) {
        if (!info.is_object()) return bad();
        ActivityDialogDisplayRecordInfo entry;
        // The record's end time is the default and the activity's own replaces it: with 500 on the
        // record, an activity without the key gets 500 and one that carries 700 gets 700. The
        // record's value must be read before this loop.
        entry.ActEndTime = record.ActEndTime;
        auto own = info.find("ActEndTime");
        if (own != info.end()) {
            if (!own->is_number_integer()) return bad();
            entry.ActEndTime = own->get<int64_t>();
        }
        auto states = info.find("DialogsState");
        if (states != info.end() && !states->is_null()) {
            if (!states->is_object()) return bad();
            for (const auto& [dialog, shown] : states->items()) {
                if (!shown.is_boolean()) return bad();
                entry.DialogsState.Set(dialog, shown.get<bool>());
            }
        }
        record.activityDialogDisplayRecordInfos.Set(actId, std::move(entry));
    }
    return record;
}
