#pragma once
// The application the engine runs in: the run-time platform and what is known of the install.
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// What the engine knows of the application it runs in.
struct ApplicationInfo {
    bool isAndroid = true;
    std::string identifier = "com.vantor.farm";  // the package id
    std::string version = "1.0.0";
    bool isEditor = false;  // inside the engine's editor; the headless engine is never one unless a test says so
};

class Application {
public:
    static RuntimePlatform Platform() { return RuntimePlatform::LinuxPlayer; }
    // The enumerator's name ("LinuxPlayer").
    static std::string PlatformName();
    static const ApplicationInfo& Info();
    static void SetInfo(ApplicationInfo info);
};

const char* ToString(RuntimePlatform platform);

}  // namespace engine
