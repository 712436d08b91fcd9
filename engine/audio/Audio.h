#pragma once
// Audio as recorded state: clips with their lengths (from asset data), sources that record what
// they play, listeners, and the platform audio package's mute-all switch.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"

namespace engine::audio {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clips known to the asset data: "Audio/clips.json" in the resources, {"key": seconds, ...}.
class AudioClips {
public:
    static AudioClipPtr Load(std::string_view key);
    static void Register(std::string key, float length);
    // Adds the clips of a JSON text; false when it is not an object of numbers (nothing added).
    static bool LoadJson(std::string_view text);
    static void Clear();
};

// How a 3D source fades with distance; Custom follows the source's own curve.
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
public:
    struct Played {
        std::string clip;
        float volumeScale;
        bool oneShot;
    };

    AudioClipPtr clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float pitch = 1.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Plays the clip from its start; without `loop` it ends after the clip's length at the
    // source's pitch, in real time.
    void Play();
    void Stop() { playing_ = false; }
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }

    // What was started on this source, in order: the latest starts (at least 512 of them).
    std::vector<Played> played;

    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;  // seconds of the clip played, at its pitch
};

class AudioListener : public Behaviour {};

// The audio package that plays the editor-authored sounds: only muted or unmuted as a whole.
class AudioPackage {
public:
    static void MuteAllSounds(bool mute);
    static bool AllMuted();
};

}  // namespace engine::audio
