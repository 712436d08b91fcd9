/*
 * Builds volume tweens for an audio source. PlayFadeIn and FadeTo both end in FadeVolume, which
 * makes the tween and returns it so that the caller can control it; a null source gives a null
 * tween, which callers have to expect.
 */
#include "game/kit/AudioFade.h"

#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"

using engine::audio::AudioSource;

AudioFade::TweenPtr AudioFade::PlayFadeIn(AudioSource* source, std::shared_ptr<const engine::audio::AudioClip> clip,
                                          float target, float duration) {
    if (!source) return nullptr;
    source->clip = std::move(clip);
    // Must come before Play, so the clip starts silent, and before the FadeVolume call, which
    // reads this 0 as its starting value.
    source->volume = 0;
    source->Play();
    return FadeVolume(source, source->volume, target, duration);
}

AudioFade::TweenPtr AudioFade::FadeVolume(AudioSource* source, float from, float to, float duration) {
    if (!source) return nullptr;
    engine::Ref<AudioSource> ref(source);
    // The start is the fixed `from`, not the source's volume: fading from 0.2 to 1 begins at 0.2
    // even if the source stands at 0.7.
    auto t = engine::tween::ToFloat([from] { return from; },
                                    [ref](const float& v) {
                                        if (auto* s = ref.Get()) s->volume = v;
                                    },
                                    to, duration);
    t->SetUpdate(true);
    t->SetLink(source);
    return t;
}

AudioFade::TweenPtr AudioFade::FadeTo(AudioSource* source, float target, float duration) {
    if (!source) return nullptr;
    return FadeVolume(source, source->volume, target, duration);
}

void AudioFade::SetLoop(AudioSource* source, bool loop) {
    if (source) source->loop = loop;
}
