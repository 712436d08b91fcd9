/*
 * Runs a clock over one clip at a time: Play rewinds it, Update advances it, and the end callback
 * fires from Advance.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void AnimationPlayer::Play(const AnimationClip& clip, float fade, std::function<void()> onEnd) {
    clip_ = clip;
    time_ = 0;
    fade_ = std::max(fade, 0.0f);
    onEnd_ = std::move(onEnd);
    ++plays;
}

void AnimationPlayer::Advance(float seconds) {
    if (clip_.name.empty() || seconds <= 0) return;
    time_ = std::min(time_ + seconds * speed, clip_.length);
    if (time_ < clip_.length || !onEnd_) return;
    auto onEnd = std::move(onEnd_);  // the callback may start the next clip
    // A moved-from std::function has unspecified content; clearing it before the call also keeps
    // any callback the handler sets.
    onEnd_ = nullptr;
    onEnd();
}

void AnimationPlayer::Stop() {
    clip_ = {};
    time_ = 0;
    fade_ = 0;
    onEnd_ = nullptr;
}

void AnimationPlayer::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine
