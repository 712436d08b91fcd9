#pragma once
// Props of the harvest battle: the table (from "CsvDataModel/PropModel"), the random picks, the
// spawner and the spawn clock.
#include <cstdint>
#include <map>
#include <vector>

#include "game/harvestbattle/CsvDataModelLoader.h"

class HarvestField;
namespace engine {
class IRandomSource;
}

class PropTable {
public:
    // Once per process: the prop table, then the buff table.
    static void EnsureLoaded();
    static void LoadFrom(const std::map<int32_t, PropModel>& rows);
    static void Reset();
    static const std::map<int32_t, PropModel>& Rows() { return rows_; }

private:
    static inline std::map<int32_t, PropModel> rows_;
    static inline bool loaded_ = false;
};

class PropPicker {
public:
    static std::vector<int32_t> AllIds();
    static const PropModel* Get(int32_t propId);
    // Distinct ids in random order, at most `count`, into `out` (its storage reused).
    static void PickRandom(size_t count, engine::IRandomSource& random, std::vector<int32_t>& out);
};

class PropSpawner {
public:
    // Places up to `count` props on free points; returns how many were placed. A prop without
    // a template leaves its point free (logged).
    static int32_t Spawn(size_t count, HarvestField& field, engine::IRandomSource& random);
    // Room for spawning on a map of `propPoints` points without allocating.
    static void Reserve(size_t propPoints);
};

class PropSpawnTimer {
public:
    void Reset() { accumulator = 0, spawnCounter = 0, seconds = 0; }
    void Tick(float frameTime);
    float accumulator = 0;
    int32_t spawnCounter = 0;
    int32_t seconds = 0;
};
