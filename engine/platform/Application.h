#pragma once
// The run-time platform the client runs on.
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform Platform() { return RuntimePlatform::LinuxPlayer; }
    // The enumerator's name ("LinuxPlayer").
    static std::string PlatformName();
};

const char* ToString(RuntimePlatform platform);

}  // namespace engine
