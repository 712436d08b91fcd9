#pragma once
// The device's vibration support. Init prepares it once at start-up; later calls do nothing.
// The vibrations themselves go through the platform bridge.

namespace engine {

class Vibration {
public:
    static void Init();
    static bool IsInitialized();
    // Back to before Init (a new run in the same process, tests).
    static void Reset();
};

}  // namespace engine
