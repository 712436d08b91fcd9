#pragma once
// What the device reports about itself, as settable state (the headless player has no battery).
namespace engine {

class SystemInfo {
public:
    // 0..1 as the platform reports it; negative when unknown.
    static float batteryLevel() { return BatteryLevelRef(); }
    static void SetBatteryLevel(float level) { BatteryLevelRef() = level; }

private:
    static float& BatteryLevelRef() {
        static float level = 1.0f;
        return level;
    }
};

}  // namespace engine
