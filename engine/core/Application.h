#pragma once
// The application's run-time flags.
namespace engine {

class Application {
public:
    // True inside the engine's editor; the headless engine is never one unless a test says so.
    static inline bool isEditor = false;
};

}  // namespace engine
