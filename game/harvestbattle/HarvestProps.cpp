/*
 * Holds the prop rows in one process-wide table and puts random props on the field's free points
 * while a battle runs. The timer counts seconds and, when a spawn is due, calls the spawner, which
 * takes distinct ids from the picker, asks the field for free points and marks one point per id.
 * Picker and spawner share a single set of scratch vectors, so one spawn has to end before the
 * next begins. The table must be loaded first: with no rows there are no ids and nothing is
 * placed.
 */
#include "game/harvestbattle/HarvestProps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/HarvestField.h"
#include "game/harvestbattle/IHarvestBattle.h"

void PropTable::EnsureLoaded() {
    if (!loaded_) LoadFrom(CsvDataModelLoader::LoadPropModels());
    HarvestBuffTable::Load();  // once
}

void PropTable::LoadFrom(const std::map<int32_t, PropModel>& rows) {
    rows_.clear();
    // Keyed by the row's own PropID, not by the key of the incoming map; of two rows with the same
    // PropID the later one stays.
    for (const auto& [key, row] : rows) rows_[row.PropID] = row;
    loaded_ = true;
}

void PropTable::Reset() {
    rows_.clear();
    loaded_ = false;
}

std::vector<int32_t> PropPicker::AllIds() {
    std::vector<int32_t> ids;
    for (const auto& [id, row] : PropTable::Rows()) ids.push_back(id);
    return ids;
}

const PropModel* PropPicker::Get(int32_t propId) {
    auto it = PropTable::Rows().find(propId);
    // Points into the table, so a later LoadFrom or Reset leaves it dangling.
    return it == PropTable::Rows().end() ? nullptr : &it->second;
}

namespace {
// Reused by every spawn (main thread only); made room for when a battle's map loads.
struct SpawnScratch {
    std::vector<std::pair<uint64_t, int32_t>> keyed;
    std::vector<int32_t> ids;
    std::vector<size_t> points;
};
SpawnScratch& Scratch() {
    static SpawnScratch scratch;
    return scratch;
}
}  // namespace

void PropPicker::PickRandom(size_t count, engine::IRandomSource& random, std::vector<int32_t>& out) {
    auto& keyed = Scratch().keyed;
    keyed.clear();
    keyed.reserve(PropTable::Rows().size());
    out.reserve(PropTable::Rows().size());
    for (const auto& [id, row] : PropTable::Rows()) {
        const auto hi = static_cast<uint64_t>(random.Next(0, INT32_MAX));
        // Two draws make one sort key, the first in the high bits; the id decides only when both
        // draws tie. Every row is drawn for, even when `count` is small.
        keyed.emplace_back((hi << 31) | static_cast<uint64_t>(random.Next(0, INT32_MAX)), id);
    }
    std::sort(keyed.begin(), keyed.end());
    out.clear();
    for (size_t i = 0; i < keyed.size() && i < count; ++i) out.push_back(keyed[i].second);
}

void PropSpawner::Reserve(size_t propPoints) {
    const size_t rows = PropTable::Rows().size();
    Scratch().keyed.reserve(rows);
    Scratch().ids.reserve(rows);
    Scratch().points.reserve(propPoints);
}

int32_t PropSpawner::Spawn(size_t count, HarvestField& field, engine::IRandomSource& random) {
    auto& ids = Scratch().ids;
    auto& points = Scratch().points;
    PropPicker::PickRandom(count, random, ids);
    field.FreePropPoints(ids.size(), points);
    int32_t placed = 0;
    // Runs over the points, not the ids: with 5 ids and 3 free points the last two ids go unused.
    for (size_t i = 0; i < points.size(); ++i) {
        const PropModel* model = PropPicker::Get(ids[i]);
        if (!model || model->Model.empty()) {
            engine::Log::Error("harvest: prop " + std::to_string(ids[i]) + " has no template; its point stays free");
            continue;
        }
        auto& point = field.PropPoints()[points[i]];
        point.haveProp = true;
        point.colliderOn = true;
        point.propId = ids[i];
        ++placed;
    }
    return placed;
}

void PropSpawnTimer::Tick(float frameTime) {
    accumulator += frameTime;
    if (accumulator < 1.0f) return;
    // Starts again from zero, not from the surplus: with frames of 0.4 the third reaches 1.2,
    // counts one second and drops 0.2.
    accumulator = 0;
    ++seconds;
    auto* battle = IHarvestBattle::Current();
    if (!battle) return;
    if (seconds == HarvestConstants::kFirstPropSecond) PropSpawner::Spawn(HarvestConstants::kPropsPerSpawn, battle->Field(), battle->Random());
    // The first spawn above ignores this limit. Beyond it the counter only pauses and keeps its
    // value, so the clock resumes where it stood once props are taken.
    if (battle->Field().PropsOnField() > HarvestConstants::kMaxPropsForClock) return;
    if (seconds < HarvestConstants::kFirstPropSecond + 1) return;
    // Counting starts one second after the first spawn, so without pauses the next one comes
    // exactly kPropSpawnSeconds after it.
    if (++spawnCounter >= HarvestConstants::kPropSpawnSeconds) {
        spawnCounter = 0;
        PropSpawner::Spawn(HarvestConstants::kPropsPerSpawn, battle->Field(), battle->Random());
    }
}
