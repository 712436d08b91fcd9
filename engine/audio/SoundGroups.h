#pragma once
// Named groups of ambient sounds as recorded state: a group plays at a volume percentage until
// every group is stopped. Nothing is heard; tests and dumps read what plays. Main thread only.
#include <string>
#include <vector>

namespace engine::audio {

class SoundGroups {
public:
    struct Playing {
        std::string group;
        float volumePercentage = 0;
    };
    static void Play(std::string group, float volumePercentage) { List().push_back({std::move(group), volumePercentage}); }
    static void StopAll() { List().clear(); }
    static const std::vector<Playing>& Current() { return List(); }

private:
    static std::vector<Playing>& List() {
        static std::vector<Playing> playing;
        return playing;
    }
};

}  // namespace engine::audio
