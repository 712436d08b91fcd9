/*
 * Plain values with defaults and no methods: the structs hold state that the racing code reads and
 * writes directly, and the constants need no instance.
 */
#pragma once
// The race state of one racer, shared by its logic, view and movement controller; a computer
// racer's pacing record; the race's constant names and numbers.
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class CatmullRomSpline;
}

// Copying this copies the track pointer, not the spline, so the spline has to outlive every copy.
struct CharacterFightData {
    std::string displayName;
    // Not owned; null until a track is assigned.
    const engine::CatmullRomSpline* track = nullptr;
    bool finished = false;
    int32_t finishRemainingSeconds = 0;
    int32_t timeLimitSeconds = 0;
    float progress = 0;
    float turnRate = 0;
    float turnThreshold = 20;
    float steeringSpeedLoss = 90;
    int32_t rank = 0;
    int32_t characterId = 0;
    bool isLocalPlayer = false;
    float maxSpeed = 0;
    float baseMaxSpeed = 0;
    float speed = 0;
    // The speed a spurt sets at its start; at its end the racer goes to maxSpeed.
    float dashSpeed = 12;
    float startSpeed = 0;
    float minSpeed = 5;
    float acceleration = 0;
    // Tripled during a spurt and then restored, so a value written in between is lost when the
    // spurt ends.
    float rotationSmooth = 0.02f;
    engine::Vector3 momentum;
    engine::Vector2 startDirection;
    int32_t goldCount = 0;
};

// Its times are in whole seconds, unlike spurtDurationMs below.
struct AiRaceData {
    bool catchUpActive = false;
    int32_t spurtCooldownSeconds = 3;
    int64_t lastSpurtSeconds = 0;
};

// Static constexpr members are implicitly inline, so the header can be included widely without
// separate definitions.
struct RaceConstants {
    static constexpr const char* mapRoot1001 = "Map/MapRoot_1001";
    static constexpr const char* mapRoot1002 = "Map/MapRoot_1002";
    static constexpr const char* mapRoot1003 = "Map/MapRoot_1003";
    static constexpr const char* mapRoot1004 = "Map/MapRoot_1004";
    static constexpr const char* cowTemplate = "AnimalRoadBlock/Cow";
    static constexpr const char* henTemplate = "AnimalRoadBlock/crop_entity_hen";
    static constexpr const char* goldTemplate = "Map/Gold";
    static constexpr const char* playerTemplate = "turbo_player";
    static constexpr const char* aiTemplatePrefix = "turbo_playerAi_";
    // In milliseconds: 5000 is 5 s. Convert before comparing with the second counts in AiRaceData.
    static constexpr int64_t spurtDurationMs = 5000;
    static constexpr float goldSpacing = 2.5f;
    static constexpr int32_t rankListNameLength = 13;
    static constexpr int32_t topThreeNameLength = 8;
    static constexpr int32_t aiSpurtChancePercent = 50;
};
