/*
 * Fixes the numbers and asset names of the battle at compile time. The three colour tables share
 * one order (blue, green, red, yellow, orange, purple), so one index picks a matching material,
 * bar and gear; an entry added or moved in one has to be added or moved in the others.
 */
#pragma once
// The harvest battle's constants and small tables.
#include <array>
#include <cstdint>

struct HarvestConstants {
    static constexpr int32_t kPlantsPerBundle = 25;
    // Trailers a harvester has room for from its spawn: a battle's train grows without allocating.
    static constexpr int32_t kReservedTrailers = 128;
    // With the player this makes six harvesters, as many as there are colours.
    // HarvestField::SpawnAll fills its colour pool with 0 to 5, and a seventh harvester would draw
    // -1.
    static constexpr int32_t kAiCount = 5;
    static constexpr int32_t kBattleSeconds = 120;
    static constexpr int32_t kCountDownSeconds = 3;
    static constexpr int32_t kMapCount = 6;
    static constexpr const char* kMapPrefix = "HarvestMap_";
    static constexpr const char* kPlantPrefix = "model_digital_";
    static constexpr const char* kMatureSuffix = "_mature";
    static constexpr const char* kSeedingSuffix = "_seeding";
    static constexpr float kAiSearchRadius = 10.0f;
    static constexpr int32_t kPropsPerSpawn = 2;
    static constexpr int32_t kFirstPropSecond = 20;
    static constexpr int32_t kPropSpawnSeconds = 20;
    static constexpr int32_t kMaxPropsForClock = 4;
    static constexpr float kStartMoveSpeed = 4.5f;

    static constexpr std::array<int32_t, 5> kLevelThresholds{35, 70, 100, 125, 150};

    struct AiProfile {
        float pickFraction;
        float obstacleInterval;
    };
    // HarvestField::SpawnAi picks a row by profile index modulo a literal 5 and copies its
    // obstacleInterval into the view, so the row count and that 5 must change together.
    static constexpr std::array<AiProfile, 5> kAiProfiles{{{0.2f, 0.0f}, {0.3f, 0.4f}, {0.32f, 0.8f}, {0.2f, 0.6f}, {0.3f, 0.1f}}};
    static constexpr float kRandomMoveMin = 2.0f, kRandomMoveMax = 4.0f;
    static constexpr float kTurnMin = -30.0f, kTurnMax = 30.0f;

    static constexpr std::array<const char*, 6> kHarvesterMaterials{"Harvester_Blue_Mat",   "Harvester_Green_Mat",
                                                                    "Harvester_Red_Mat",    "Harvester_Yellow_Mat",
                                                                    "Harvester_Orange_Mat", "Harvester_Purple_Mat"};
    static constexpr std::array<const char*, 6> kBarSprites{"Bar_Blue", "Bar_Green", "Bar_Red", "Bar_Yellow", "Bar_Orange", "Bar_Purple"};
    static constexpr std::array<const char*, 6> kGearMaterials{
        "Harvester_Gear_Blue_Mat",   "Harvester_Gear_Green_Mat",  "Harvester_Gear_Red_Mat",
        "Harvester_Gear_Yellow_Mat", "Harvester_Gear_Orange_Mat", "Harvester_Gear_Purple_Mat"};
};
