#pragma once
// The game's own music and sound effects on two sources, following the music and sound-effect
// switches, and one active audio listener at a time. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RecentRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/kit/EngineSerializedDictionary.h"
#include "game/kit/OptionSwitches.h"

enum class AudioListenerType : int32_t { Default = 0, Athlete = 1 };
enum class AudioMixerPriority : int32_t { None = 0, LowPriority = 1, HighPriority = 2 };

// Mixer groups by priority, authored; nothing reads it at run time.
class AudioMixerDictionary : public EngineSerializedDictionary<AudioMixerPriority, std::string> {};

class AudioSourceEntity : public engine::Behaviour {
public:
    AudioChannel sourceType = AudioChannel::Sfx;
    engine::Ref<engine::audio::AudioSource> Source;

    // The channel's switch is on and the source component is enabled.
    bool CanPlay() const;
    void Start() override;
    void OnDestroy() override;
};

class AudioListenerEntity : public engine::Behaviour {
public:
    AudioListenerType listenerType = AudioListenerType::Default;
    engine::Ref<engine::audio::AudioListener> Listener;

    void Start() override;
    void OnDestroy() override;
};

class AudioSourceController {
public:
    static AudioSourceController& Instance();
    engine::Dictionary<int32_t, engine::Ref<AudioSourceEntity>> Sources;

    void Register(AudioSourceEntity* entity);
    void Unregister(AudioSourceEntity* entity);
    void OnAudioSwitchChanged(AudioChannel channel, bool on);

private:
    AudioSourceController();
};

class AudioListenerController {
public:
    static AudioListenerController& Instance();
    engine::Dictionary<int32_t, engine::Ref<AudioListenerEntity>> Listeners;
    engine::Ref<AudioListenerEntity> current;

    void Register(AudioListenerEntity* entity);
    void Unregister(AudioListenerEntity* entity);
    void Activate(AudioListenerEntity* entity);
    void ActivateType(AudioListenerType type);
    void Reset();
};

class AudioController {
public:
    struct OneShot {
        std::string_view name;  // kept in playedNames_
        float volume;
    };
    static AudioController& Instance() {
        static AudioController instance;
        return instance;
    }

    engine::Ref<AudioSourceEntity> musicEffect;
    engine::Ref<AudioSourceEntity> soundEffect;

    // The run's audio object, kept across scenes: the music source (channel Music, looping), the
    // sound-effect source (channel Sfx) and the default listener, which become `musicEffect` and
    // `soundEffect`. Once; later calls return the same object.
    static engine::GameObject* Setup();

    void PlaySound(const std::string& key, float volume = 1.0f);
    void PlaySoundClip(const engine::audio::AudioClipPtr& clip, float volume);
    void PlaySoundAt(engine::GameObject* target, const engine::audio::AudioClipPtr& clip, float volume, float minDistance,
                     float maxDistance, std::function<void()> done);
    void PlayLoopSound(const engine::audio::AudioClipPtr& clip);
    void FadeOutLoopSound();
    void StopLoopSound();
    void StartMusic(const engine::audio::AudioClipPtr& clip, float volume, bool fade);
    void StartMusicByKey(const std::string& key);
    void FadeOutMusic();
    void StopMusic();
    void ApplyBgmSwitch();
    // Sound option (sfxOn) on: unmutes every sound of the audio package; off: mutes every sound.
    void ApplySoundOption();

    // The collect kit's one-shots (played by name once the effect player is ready), recorded.
    bool effectPlayerReady = true;
    void PlayOneShotSfx(std::string_view name, float volume = 1.0f) {
        if (!effectPlayerReady || name.empty()) return;
        auto known = playedNames_.find(name);
        if (known == playedNames_.end()) known = playedNames_.emplace(name).first;
        OneShot& s = played.Next();
        s.name = *known;
        s.volume = volume;
    }
    // The latest one-shots, oldest first (bounded: a session plays them without end).
    static constexpr size_t kPlayedKept = 512;
    engine::RecentRecord<OneShot> played{kPlayedKept};

private:
    // Each name played once: a record slot refers to its name instead of copying it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> playedNames_;
    void WaitClipEnd(const engine::audio::AudioClipPtr& clip, std::function<void()> done);
};
