#pragma once
// A survival character's own 3D sounds: five general sources and two for the repeating "Tick"
// (whose pitch follows pitchValue each frame), clips cached by name, muted with the sound-effects
// switch. A sound finding its pool busy is dropped.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

struct SoundEffectsToggledEvent;

class CharacterAudioManager : public engine::Behaviour {
public:
    static constexpr int GeneralSourceCount = 5;
    static constexpr int TickSourceCount = 2;

    void Init();
    void Play(const std::string& name, bool loop, float volume);
    // Stops the general pool; ticks keep playing.
    void StopAll();
    float PitchValue() const { return pitchValue; }
    void ResetPitch();
    void SetTickPitch(float pitch);

    const std::vector<engine::audio::AudioSource*>& GeneralSources() const { return generalSources; }
    const std::vector<engine::audio::AudioSource*>& TickSources() const { return tickSources; }

    float pitchValue = 1.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSoundSwitch(const SoundEffectsToggledEvent& e);
    engine::audio::AudioSource* AddSource();

    std::unordered_map<std::string, engine::audio::AudioClipPtr> clipCache;
    std::vector<engine::audio::AudioSource*> generalSources;
    std::vector<engine::audio::AudioSource*> tickSources;
    engine::audio::AudioSource* tickSource = nullptr;
};
