#pragma once
// Sound effects as recorded state: one-shots played by name and volume once the effect player is
// ready. Main thread only.
#include <string>
#include <utility>
#include <vector>

class AudioController {
public:
    struct OneShot {
        std::string name;
        float volume;
    };
    static AudioController& Instance() {
        static AudioController instance;
        return instance;
    }
    bool effectPlayerReady = true;
    // Played when the player is ready and the name is not empty.
    void PlayOneShotSfx(const std::string& name, float volume = 1.0f) {
        if (!effectPlayerReady || name.empty()) return;
        played.push_back({name, volume});
    }
    std::vector<OneShot> played;
    // Applies the stored sound option to the players (recorded).
    void ApplySoundOption() { ++soundOptionApplied; }
    int soundOptionApplied = 0;
};
