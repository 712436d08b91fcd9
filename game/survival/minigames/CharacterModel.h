#pragma once
// A racer's tuning record ("CsvDataModel/CharacterModel", a JSON table keyed by `ID`), the
// process-wide table of them, and the spurt buff: dash speed for 5 s with the model's turn
// smoothing tripled, then back to the top speed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/classes1/race/Racer.h"

struct CharacterModel {
    int32_t ID = 0;
    float MaxSpeed = 0;
    float DashSpeed = 0;
    float StartSpeed = 0;
    float Acceleration = 0;
    float CharacterModelRotationSmooth = 0;
    float SteeringSpeedLossFactor = 0;
    static const char* Key() { return "CharacterModel"; }
};

class CsvDataModelLoader {
public:
    static constexpr const char* kCharacterModels = "CsvDataModel/CharacterModel";
    // Parses the table: a JSON list (or object) of records. An error names what is wrong (not
    // JSON, a non-numeric or non-finite value, a record without `ID`).
    static std::optional<std::map<int32_t, CharacterModel>> ParseCharacterModels(const std::string& text, std::string* error);
    // From the packaged resource.
    static std::optional<std::map<int32_t, CharacterModel>> LoadCharacterModels(std::string* error);
};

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
