/*
 * Plays a character's sounds from two fixed pools of audio sources on its own object. Init fills
 * the pools; until it has run, Play finds no idle source and drops the sound. Play picks the pool
 * by clip name and remembers the tick source it started last, and Update writes pitchValue to that
 * source. The sound-effects switch reaches existing sources through the event bus, while Play
 * checks the option itself before starting a sound.
 */
#include "game/kit/CharacterAudioManager.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "game/kit/OptionSwitches.h"
#include "game/app/SoundEffectsToggledEvent.h"

namespace {
constexpr float kMaxDistance = 15.0f;
constexpr const char* kTick = "Tick";

EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj ? obj->MyEventBus.Get() : nullptr;
}

engine::audio::AudioSource* FirstIdle(const std::vector<engine::audio::AudioSource*>& pool) {
    for (auto* s : pool)
        if (!s->isPlaying()) return s;
    return nullptr;
}
}  // namespace

engine::audio::AudioSource* CharacterAudioManager::AddSource() {
    auto* s = GetGameObject()->AddComponent<engine::audio::AudioSource>();
    s->spatialBlend = 1.0f;
    s->maxDistance = kMaxDistance;
    s->rolloffMode = engine::audio::AudioRolloffMode::Custom;
    return s;
}

// Appends to the pools, so call it once: a second call would add seven more sources.
void CharacterAudioManager::Init() {
    generalSources.reserve(generalSources.size() + GeneralSourceCount);
    tickSources.reserve(tickSources.size() + TickSourceCount);
    for (int i = 0; i < GeneralSourceCount; ++i) generalSources.push_back(AddSource());
    for (int i = 0; i < TickSourceCount; ++i) tickSources.push_back(AddSource());
}

void CharacterAudioManager::Play(const std::string& name, bool loop, float volume) {
    if (!OptionSwitches::IsAudioOn(AudioChannel::Sfx) || name.empty()) return;
    auto it = clipCache.find(name);
    if (it == clipCache.end()) {
        engine::audio::AudioClipPtr clip = engine::audio::AudioClips::Load(name);
        // A failed load is not cached, so the next Play of that name tries again.
        if (!clip) return;
        it = clipCache.emplace(name, std::move(clip)).first;
    }
    const bool tick = name == kTick;
    engine::audio::AudioSource* source = FirstIdle(tick ? tickSources : generalSources);
    if (!source) return;
    // Update pitches only the tick started last; an earlier one still sounding keeps the pitch it
    // had.
    if (tick) tickSource = source;
    source->clip = it->second;
    source->loop = loop;
    source->volume = volume;
    source->Play();
}

void CharacterAudioManager::StopAll() {
    for (auto* s : generalSources)
        if (s->isPlaying()) s->Stop();
}

// Resets pitchValue as well, or the next Update would write the old pitch back to the current tick
// source.
void CharacterAudioManager::ResetPitch() {
    for (auto* s : tickSources) s->pitch = 1.0f;
    pitchValue = 1.0f;
}

void CharacterAudioManager::SetTickPitch(float pitch) {
    if (tickSource) tickSource->pitch = pitch;
}

void CharacterAudioManager::Awake() {
    if (EngineEventBus* bus = Bus())
        bus->Subscribe<SoundEffectsToggledEvent>(
            EventHandler<SoundEffectsToggledEvent>(this, &CharacterAudioManager::OnSoundSwitch));
}

void CharacterAudioManager::Update() { SetTickPitch(pitchValue); }

void CharacterAudioManager::OnDestroy() {
    generalSources.clear();
    tickSources.clear();
    tickSource = nullptr;
    // The handler was built on this object, so it has to leave the bus before the component goes
    // away.
    if (EngineEventBus* bus = Bus())
        bus->Unsubscribe<SoundEffectsToggledEvent>(
            EventHandler<SoundEffectsToggledEvent>(this, &CharacterAudioManager::OnSoundSwitch));
}

void CharacterAudioManager::OnSoundSwitch(const SoundEffectsToggledEvent& e) {
    for (auto* s : generalSources) s->mute = !e.on;
    for (auto* s : tickSources) s->mute = !e.on;
}
