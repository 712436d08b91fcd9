/*
 * Plays music and sound effects on two dedicated sources and keeps track of the sources and
 * listeners in the scene. Setup builds the audio object; its entities find their components in
 * Start and register with the two singleton controllers, and they leave them again in OnDestroy.
 * AudioController checks CanPlay before it starts a sound, so requests made before the entity's
 * Start has run do nothing. Switch changes reach the registered sources as mute flags, and the
 * listener controller chooses which listener is enabled.
 */
#include "game/kit/AudioController.h"

#include "engine/tween/Tween.h"

using engine::audio::AudioClipPtr;
using engine::audio::AudioSource;
namespace tw = engine::tween;

namespace {
AudioSource* SourceOf(const engine::Ref<AudioSourceEntity>& entity) { return entity ? entity->Source.Get() : nullptr; }

// Volume fades run on unscaled time.
void FadeTo(AudioSource* source, float to, float seconds) {
    if (!source) return;
    // The tween can outlive the source, so its callbacks hold a checked reference instead of the
    // raw pointer.
    engine::Ref<AudioSource> ref(source);
    // The getter supplies the starting value, so a fade sets out from the volume the source has,
    // not from a fixed one.
    auto tween = tw::ToFloat([ref] { return ref ? ref->volume : 0.0f; },
                             [ref](const float& v) {
                                 if (ref) ref->volume = v;
                             },
                             to, seconds);
    tween->SetUpdate(true);
    // Ties the tween's life to the source's game object.
    tween->SetLink(source->GetGameObject());
}
}  // namespace

// ---- entities ----

bool AudioSourceEntity::CanPlay() const {
    // Any channel other than Sfx follows the Music switch.
    if (!OptionSwitches::IsAudioOn(sourceType == AudioChannel::Sfx ? AudioChannel::Sfx : AudioChannel::Music)) return false;
    // Source is empty until Start has run, which makes the entity unplayable until then.
    return Source && Source->Enabled();
}

void AudioSourceEntity::Start() {
    Source = engine::Ref<engine::audio::AudioSource>(GetGameObject()->GetComponent<AudioSource>());
    AudioSourceController::Instance().Register(this);
}

void AudioSourceEntity::OnDestroy() { AudioSourceController::Instance().Unregister(this); }

engine::GameObject* AudioController::Setup() {
    static engine::Ref<engine::GameObject> made;
    // The reference goes empty if the audio object is destroyed, and the next call then builds a
    // new one.
    if (made) return made.Get();
    auto* root = engine::GameObject::Create("Audio");
    engine::DontDestroyOnLoad(root);
    auto source = [root](const char* name, AudioChannel channel, bool loop) {
        auto* go = engine::GameObject::Create(name, root->GetTransform());
        // The AudioSource must be on the object as well, since AudioSourceEntity::Start looks for
        // it there.
        go->AddComponent<AudioSource>()->loop = loop;
        auto* entity = go->AddComponent<AudioSourceEntity>();
        entity->sourceType = channel;
        return engine::Ref<AudioSourceEntity>(entity);
    };
    AudioController& audio = Instance();
    audio.musicEffect = source("Music", AudioChannel::Music, true);
    audio.soundEffect = source("Sfx", AudioChannel::Sfx, false);
    auto* listener = engine::GameObject::Create("Listener", root->GetTransform());
    listener->AddComponent<engine::audio::AudioListener>();
    listener->AddComponent<AudioListenerEntity>();
    made = engine::Ref<engine::GameObject>(root);
    return root;
}

void AudioListenerEntity::Start() {
    Listener = engine::Ref<engine::audio::AudioListener>(GetGameObject()->GetComponent<engine::audio::AudioListener>());
    // Every listener starts disabled, and enabling is left to the controller. Register may enable
    // this one at once, so Listener has to be set and switched off before that call.
    if (Listener) Listener->SetEnabled(false);
    AudioListenerController::Instance().Register(this);
}

void AudioListenerEntity::OnDestroy() { AudioListenerController::Instance().Unregister(this); }

// ---- source controller ----

AudioSourceController::AudioSourceController() {
    // Runs once, on the first Instance call, and subscribes only if the switches are installed by
    // then.
    if (IOptionSwitches* switches = OptionSwitches::Installed())
        switches->AudioSwitchChanged() += engine::Delegate<void(AudioChannel, bool)>(
            [](AudioChannel channel, bool on) { AudioSourceController::Instance().OnAudioSwitchChanged(channel, on); });
}

AudioSourceController& AudioSourceController::Instance() {
    static AudioSourceController controller;
    return controller;
}

void AudioSourceController::Register(AudioSourceEntity* entity) {
    if (entity) Sources.Set(entity->GetInstanceID(), engine::Ref<AudioSourceEntity>(entity));
}

void AudioSourceController::Unregister(AudioSourceEntity* entity) {
    if (entity) Sources.Remove(entity->GetInstanceID());
}

// Mutes or unmutes the sources of exactly this channel: switching Music off sets mute on the Music
// sources and leaves the Sfx ones alone. Sources are not stopped here, and a muted one gets its
// sound back when the switch returns to on.
void AudioSourceController::OnAudioSwitchChanged(AudioChannel channel, bool on) {
    for (const auto& [id, entity] : Sources) {
        if (entity && entity->sourceType == channel && entity->Source) entity->Source->mute = !on;
    }
}

// ---- listener controller ----

AudioListenerController& AudioListenerController::Instance() {
    static AudioListenerController controller;
    return controller;
}

void AudioListenerController::Register(AudioListenerEntity* entity) {
    if (!entity) return;
    Listeners.Set(entity->GetInstanceID(), engine::Ref<AudioListenerEntity>(entity));
    // The first listener to register becomes the active one; later ones stay disabled until they
    // are activated by entity or by type.
    if (!current) Activate(entity);
}

void AudioListenerController::Unregister(AudioListenerEntity* entity) {
    if (!entity) return;
    // Removed before the replacement is sought, so that ActivateType cannot pick the departing
    // entity again.
    Listeners.Remove(entity->GetInstanceID());
    // The second test covers a current reference that has already gone empty, for which comparing
    // pointers would not find a match.
    if (current.Get() == entity || !current) {
        current = {};
        ActivateType(AudioListenerType::Default);
    }
}

void AudioListenerController::Activate(AudioListenerEntity* entity) {
    // The old listener is disabled before the new one is enabled, so the two are not on together.
    // A null entity leaves no listener active.
    if (current && current->Listener) current->Listener->SetEnabled(false);
    current = engine::Ref<AudioListenerEntity>(entity);
    if (entity && entity->Listener) entity->Listener->SetEnabled(true);
}

void AudioListenerController::ActivateType(AudioListenerType type) {
    if (current && current->Listener) current->Listener->SetEnabled(false);
    // Stays empty when no registered listener has the requested type.
    current = {};
    for (const auto& [id, entity] : Listeners) {
        if (!entity || entity->listenerType != type) continue;
        current = entity;
        if (entity->Listener) entity->Listener->SetEnabled(true);
    }
}

void AudioListenerController::Reset() {
    // Only the bookkeeping is dropped; the listeners keep whatever enabled state they have.
    Listeners.Clear();
    current = {};
}

// ---- controller ----

void AudioController::PlaySound(const std::string& key, float volume) {
    // CanPlay also guarantees a live Source, which is why it is dereferenced below without a
    // further check.
    if (!soundEffect || !soundEffect->CanPlay() || key.empty()) return;
    if (auto clip = engine::audio::AudioClips::Load(key)) soundEffect->Source->PlayOneShot(clip, volume);
}

void AudioController::PlaySoundClip(const AudioClipPtr& clip, float volume) {
    if (!soundEffect || !soundEffect->CanPlay()) return;
    AudioSource* source = soundEffect->Source.Get();
    source->volume = volume;
    source->loop = false;
    source->PlayOneShot(clip, volume);
}

void AudioController::PlaySoundAt(engine::GameObject* target, const AudioClipPtr& clip, float volume, float minDistance,
                                  float maxDistance, std::function<void()> done) {
    // When nothing can be played the method returns without calling `done`, so callers must not
    // count on the callback in that case.
    if (!soundEffect || !soundEffect->CanPlay() || !target) return;
    // A source already on the target is reused and its distance, volume and loop settings are
    // overwritten.
    AudioSource* source = target->GetComponent<AudioSource>();
    if (!source) source = target->AddComponent<AudioSource>();
    source->spatialBlend = 1.0f;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->volume = volume;
    source->loop = false;
    source->PlayOneShot(clip, volume);
    WaitClipEnd(clip, std::move(done));
}

// Waits the clip's length in game time; a missing clip waits one frame and then completes.
void AudioController::WaitClipEnd(const AudioClipPtr& clip, std::function<void()> done) {
    const float wait = clip ? clip->length : 0.0f;
    auto seq = tw::NewSequence();
    if (!clip) seq->AppendInterval(0.0f);
    seq->AppendInterval(wait);
    // The callback is optional; an empty one just lets the sequence run out.
    seq->AppendCallback([done = std::move(done)] {
        if (done) done();
    });
}

void AudioController::PlayLoopSound(const AudioClipPtr& clip) {
    if (!soundEffect || !soundEffect->CanPlay()) return;
    // The loop occupies the same source as the one-shot effects, so its volume and loop settings
    // are shared with them.
    AudioSource* source = soundEffect->Source.Get();
    source->volume = 1.0f;
    source->clip = clip;
    source->loop = true;
    source->Play();
}

// Fading to 0 over three seconds does not stop playback; StopLoopSound does that.
void AudioController::FadeOutLoopSound() { FadeTo(SourceOf(soundEffect), 0.0f, 3.0f); }

void AudioController::StopLoopSound() {
    if (AudioSource* source = SourceOf(soundEffect)) source->Stop();
}

void AudioController::StartMusic(const AudioClipPtr& clip, float volume, bool fade) {
    if (!musicEffect || !musicEffect->CanPlay()) return;
    AudioSource* source = musicEffect->Source.Get();
    // Asking for the track that is already playing leaves it running from where it is, and the new
    // volume and fade are ignored.
    if (source->isPlaying() && source->clip == clip) return;
    if (fade) {
        source->clip = clip;
        // Silenced before Play, so the track is not heard at the old volume before the fade takes
        // hold.
        source->volume = 0.0f;
        source->Play();
        FadeTo(source, volume, 3.0f);
    } else {
        source->volume = volume;
        source->clip = clip;
        source->Play();
    }
}

void AudioController::StartMusicByKey(const std::string& key) {
    // Mutes the audio package first, and does so even if StartMusic then returns early because
    // music is switched off.
    engine::audio::AudioPackage::MuteAllSounds(true);
    StartMusic(engine::audio::AudioClips::Load(key), 1.0f, true);
}

void AudioController::FadeOutMusic() { FadeTo(SourceOf(musicEffect), 0.0f, 3.0f); }

void AudioController::StopMusic() {
    if (AudioSource* source = SourceOf(musicEffect)) source->Stop();
}

// Sets the same package-wide mute as ApplySoundOption, so whichever of the two runs last decides.
void AudioController::ApplyBgmSwitch() { engine::audio::AudioPackage::MuteAllSounds(!OptionSwitches::IsAudioOn(AudioChannel::Music)); }

void AudioController::ApplySoundOption() { engine::audio::AudioPackage::MuteAllSounds(!OptionSwitches::IsAudioOn(AudioChannel::Sfx)); }
