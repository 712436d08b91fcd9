#pragma once
// Numeric constants shared by the data model.
#include <cstdint>

class ModelConstants {
public:
    ModelConstants() = delete;

    // Scale of percentages, and the stride of composite ids whose last two decimal digits hold
    // a kind (id = kind + number * Hundred, kind = id % Hundred).
    static constexpr int32_t Hundred = 100;
    static constexpr int32_t Thousand = 1000;
    static constexpr int32_t TenThousand = 10000;
    static constexpr float ThousandF = 1000.0f;
    static constexpr float TenThousandF = 10000.0f;
    // Turns a percentage into a fraction.
    static constexpr float Percent = 0.01f;
    static constexpr float Permille = 0.001f;
    // Tolerance added to a computed share before it is compared with an unlock percentage.
    static constexpr float PerTenThousand = 0.0001f;
    // Highest avoidance priority of a navigation agent.
    static constexpr int32_t MaxAvoidancePriority = 99;
    static constexpr int32_t OneHundredTwenty = 120;
};
