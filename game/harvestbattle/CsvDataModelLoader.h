#pragma once
// The mini-games' small tables: one JSON object per text resource, its member names integer keys,
// its members records whose properties are read by name. A property missing keeps its default; a
// row with a non-integer key, a value that is not an object or a property of the wrong kind is
// refused (logged with the resource and the key) and the other rows are loaded. A missing or
// malformed resource gives an empty table (logged).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct CharacterModel {
    int32_t ID = 0;
    float MaxSpeed = 0, DashSpeed = 0, StartSpeed = 0, Acceleration = 0, CharacterModelRotationSmooth = 0,
          SteeringSpeedLossFactor = 0;
};

struct PropModel {
    int32_t PropID = 0;
    std::string Model, Icon;
    int32_t BuffId = 0;
    int32_t TriggerType = 0;  // 0: gives BuffId; else only counted under PropID
};

struct HarvestAreaTriggerData {
    int32_t ID = 0;
    int32_t Active = 0;
    int32_t ResType = 0;
};

struct BuffData {
    int32_t ConfigId = 0;
    float Duration = 0;
    int32_t BuffRemoveType = 0;
    std::string AttributeType;  // attribute ids, separated by ","
    std::string AddValue;       // amounts, same positions
};

class CsvDataModelLoader {
public:
    static constexpr const char* kCharacterModel = "CsvDataModel/CharacterModel";
    static constexpr const char* kPropModel = "CsvDataModel/PropModel";
    static constexpr const char* kHarvestBuff = "CsvDataModel/HarvestBuff";
    static std::string HarvestMapPath(int32_t mapId);

    static std::map<int32_t, CharacterModel> LoadCharacterModels();
    // The race's strict reading of the character table: a JSON list (or object) of records keyed
    // by `ID`; none, with the error (not JSON, a non-numeric or non-finite value, a record without
    // `ID`), when anything is wrong.
    static std::optional<std::map<int32_t, CharacterModel>> ParseCharacterModels(const std::string& text, std::string* error);
    static std::optional<std::map<int32_t, CharacterModel>> LoadCharacterModels(std::string* error);
    static std::map<int32_t, PropModel> LoadPropModels();
    static std::map<int32_t, HarvestAreaTriggerData> LoadHarvestMap(int32_t mapId);
    static std::map<int32_t, BuffData> LoadBuffs();

    // The same from a text already read; `resource` names it in the log.
    static std::map<int32_t, CharacterModel> ParseCharacterModels(std::string_view text, std::string_view resource);
    static std::map<int32_t, PropModel> ParsePropModels(std::string_view text, std::string_view resource);
    static std::map<int32_t, HarvestAreaTriggerData> ParseHarvestMap(std::string_view text, std::string_view resource);
    static std::map<int32_t, BuffData> ParseBuffs(std::string_view text, std::string_view resource);
};
