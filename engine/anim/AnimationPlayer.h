#pragma once
// A clip player as recorded state: the clip playing, the fade it was entered with, its speed and
// the time into it. Each frame moves the time on (game time x speed); a clip that reaches its
// length runs its end callback once and is held at its end.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

class AnimationPlayer : public Behaviour {
public:
    static constexpr float kDefaultFade = 0.25f;

    // Starts `clip` from its beginning, fading from the current one over `fade` seconds; the
    // previous clip's end callback is dropped.
    void Play(const AnimationClip& clip, float fade = kDefaultFade, std::function<void()> onEnd = nullptr);
    void Advance(float seconds);
    // No clip plays any more (its end callback is dropped).
    void Stop();
    void Update() override;

    const std::string& Current() const { return clip_.name; }
    float Time() const { return time_; }
    float Fade() const { return fade_; }
    float speed = 1;
    int plays = 0;  // clips started

private:
    AnimationClip clip_;
    float time_ = 0;
    float fade_ = 0;
    std::function<void()> onEnd_;
};

}  // namespace engine
