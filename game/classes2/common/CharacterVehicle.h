#pragma once
// The board a character rides and the movement tuning applied while riding (least form: the
// settings; showing the board follows its view template).
#include <cstdint>
#include <string>

struct VehicleSettings {
    int32_t vehicleId = 1103;
    std::string templateName = "player_vehicle_skate";
    float dampSpeedDown = 0.5f;
    float maxTurnAngle = 90;
    float characterModelRotationSmooth = 0.02f;
};
