/*
 * Gives a platform's name as text; a value outside the enumerators leaves the switch and reads as
 * "LinuxPlayer".
 */
#include "engine/platform/Application.h"

namespace engine {

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

std::string Application::PlatformName() { return ToString(Platform()); }

}  // namespace engine
