#pragma once
// The process-wide table of the racers' tuning records (`CharacterModel`, "CsvDataModel/CharacterModel",
// read by CsvDataModelLoader), and the spurt buff: dash speed for 5 s with the model's turn
// smoothing tripled, then back to the top speed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/harvestbattle/CsvDataModelLoader.h"
#include "game/race/Racer.h"

class CharacterModelTable {
public:
    // Loads the table once per process; false (with the error) when it cannot be read or lacks
    // the player's 1001 or one of the racers' 2001-2005. A failed load is tried again next time.
    static bool EnsureLoaded(std::string* error = nullptr);
    static const CharacterModel* Get(int32_t id);
    static void Replace(std::map<int32_t, CharacterModel> table);
    static void Reset();
};

class SpurtBuff : public BuffBase {
public:
    SpurtBuff() { name = "SpurtBuff"; }
    float savedRotationSmooth = 0;
    void Begin() override;
    void End() override;
};
