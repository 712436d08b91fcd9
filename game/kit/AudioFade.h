#pragma once
// Volume fades of an audio source on real time (unscaled), each a tween that writes the source's
// volume on every step and stops when the source goes. A missing source does nothing.
#include <memory>

namespace engine {
namespace audio {
class AudioSource;
struct AudioClip;
}  // namespace audio
namespace tween {
class Tween;
}
}  // namespace engine

class AudioFade {
public:
    using TweenPtr = std::shared_ptr<engine::tween::Tween>;
    // Sets the clip, starts it at volume 0 and fades up to `target`.
    static TweenPtr PlayFadeIn(engine::audio::AudioSource* source, std::shared_ptr<const engine::audio::AudioClip> clip,
                               float target, float duration);
    static TweenPtr FadeVolume(engine::audio::AudioSource* source, float from, float to, float duration);
    // From the source's current volume.
    static TweenPtr FadeTo(engine::audio::AudioSource* source, float target, float duration);
    static void SetLoop(engine::audio::AudioSource* source, bool loop);
};
