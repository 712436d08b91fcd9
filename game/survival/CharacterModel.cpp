/*
 * Parses racer tuning rows from JSON into one process-wide table, and applies a temporary spurt to
 * a racer. Loading goes from resource text through ParseCharacterModels to a check for required
 * ids, and the table is stored only if all of it succeeds. Replace fills the table directly and
 * Reset empties it. The spurt buff works on the racer's own data and does not touch the table.
 */
#include "game/survival/CharacterModel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/race/RaceStateMachine.h"
#include "game/kit/AudioController.h"

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
std::map<int32_t, CharacterModel>& Table() {
    static std::map<int32_t, CharacterModel> t;
    return t;
}
// Kept apart from the table's contents, so even an empty table passed to Replace counts as loaded.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

// Reads one optional field. An absent key gives 0 and success, while a key that is present with
// null or a string is an error.
bool Number(const nlohmann::json& row, const char* key, float& out, std::string* error) {
    auto it = row.find(key);
    if (it == row.end()) {
        out = 0;
        return true;  // missing values keep 0
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        if (error) *error = std::string("CharacterModel: ") + key + " is not a finite number";
        return false;
    }
    out = it->get<float>();
    return true;
}
}  // namespace

std::optional<std::map<int32_t, CharacterModel>> CsvDataModelLoader::ParseCharacterModels(const std::string& text, std::string* error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !(doc.is_array() || doc.is_object())) {
        if (error) *error = "CharacterModel: not a JSON table";
        return std::nullopt;
    }
    std::map<int32_t, CharacterModel> out;
    // Iterating an object visits its values, so both a list of rows and a map of rows are
    // accepted; the map's keys are ignored in favour of "ID".
    for (const auto& row : doc) {
        if (!row.is_object()) {
            if (error) *error = "CharacterModel: a row is not an object";
            return std::nullopt;
        }
        auto id = row.find("ID");
        // Only a JSON integer passes: "1001" in quotes and 1001.0 are both refused.
        if (id == row.end() || !id->is_number_integer()) {
            if (error) *error = "CharacterModel: a row without a numeric ID";
            return std::nullopt;
        }
        CharacterModel m;
        m.ID = id->get<int32_t>();
        // The chain stops at the first bad field, so the error names that field, and one bad row
        // rejects the whole table.
        if (!Number(row, "MaxSpeed", m.MaxSpeed, error) || !Number(row, "DashSpeed", m.DashSpeed, error) ||
            !Number(row, "StartSpeed", m.StartSpeed, error) || !Number(row, "Acceleration", m.Acceleration, error) ||
            !Number(row, "CharacterModelRotationSmooth", m.CharacterModelRotationSmooth, error) ||
            !Number(row, "SteeringSpeedLossFactor", m.SteeringSpeedLossFactor, error))
            return std::nullopt;
        // For a repeated ID the later row wins.
        out[m.ID] = m;
    }
    return out;
}

std::optional<std::map<int32_t, CharacterModel>> CsvDataModelLoader::LoadCharacterModels(std::string* error) {
    auto text = engine::Resources::LoadText(kCharacterModel);
    if (!text) {
        if (error) *error = std::string("CharacterModel: no resource \"") + kCharacterModel + "\"";
        return std::nullopt;
    }
    return ParseCharacterModels(*text, error);
}

bool CharacterModelTable::EnsureLoaded(std::string* error) {
    if (Loaded()) return true;
    std::string why;
    auto table = CsvDataModelLoader::LoadCharacterModels(&why);
    if (table) {
        for (int32_t id : {1001, 2001, 2002, 2003, 2004, 2005})
            if (!table->count(id)) {
                why = "CharacterModel: no record " + std::to_string(id);
                table.reset();
                break;
            }
    }
    if (!table) {
        if (error) *error = why;
        return false;
    }
    Table() = std::move(*table);
    Loaded() = true;
    return true;
}

// The pointer refers into the table and dangles after Replace or Reset.
const CharacterModel* CharacterModelTable::Get(int32_t id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : &it->second;
}

// The required ids are not checked here; EnsureLoaded returns true afterwards without reading the
// resource.
void CharacterModelTable::Replace(std::map<int32_t, CharacterModel> table) {
    Table() = std::move(table);
    Loaded() = true;
}

void CharacterModelTable::Reset() {
    Table().clear();
    Loaded() = false;
}

void SpurtBuff::Begin() {
    BuffBase::Begin();
    if (!owner) return;
    auto& d = owner->Data();
    // Saved before the change, so End can put it back exactly: 0.02 becomes 0.06 and then 0.02
    // again.
    savedRotationSmooth = d.rotationSmooth;
    d.rotationSmooth = savedRotationSmooth * 3;
    d.speed = d.dashSpeed;
    AudioController::Instance().PlayOneShotSfx(SoundNames::Name(SoundNames::Buff2));
    engine::Log::Info(d.displayName + "开始冲刺");
}

void SpurtBuff::End() {
    if (!owner) return;
    auto& d = owner->Data();
    d.rotationSmooth = savedRotationSmooth;
    // Goes to the top speed, not to the speed the racer had before the spurt.
    d.speed = d.maxSpeed;
    engine::Log::Info(d.displayName + "结束冲刺");
}
