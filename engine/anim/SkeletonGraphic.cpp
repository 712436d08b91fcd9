/*
 * Moves a set of animation tracks through time and reports when their clips complete. SetAnimation
 * parks a replaced entry in retired_ instead of freeing it, and the next Advance frees it, so a
 * completion handler can replace the entry that is calling it.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

TrackEntry* SkeletonGraphic::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = std::string(name);
    entry->loop = loop;
    const Clip* clip = FindClip(name);
    entry->length = clip ? clip->length : 0;
    if (tracks_[size_t(track)]) retired_.push_back(std::move(tracks_[size_t(track)]));
    tracks_[size_t(track)] = std::move(entry);
    return tracks_[size_t(track)].get();
}

TrackEntry* SkeletonGraphic::Current(int track) const {
    return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)].get() : nullptr;
}

const SkeletonGraphic::Clip* SkeletonGraphic::FindClip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void SkeletonGraphic::Advance(float seconds) {
    // A handler calling back in here would otherwise clear retired_ and free the entry still in
    // use by the outer call.
    if (advancing_) return;
    advancing_ = true;
    retired_.clear();
    const float dt = seconds * timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (!entry || (entry->completed && !entry->loop)) continue;
        entry->time += dt;
        if (entry->time < entry->length) continue;
        if (!entry->loop) {
            entry->time = entry->length;
            entry->completed = true;
            entry->Complete.Invoke(entry);  // a handler may set the track again: entry then gone
            continue;
        }
        // One completion per cycle passed; a clip of length 0 completes once a frame.
        int cycles = 1;
        if (entry->length > 0) {
            // With length 2 and time 5 this gives 2 cycles and leaves time 1, so the overshoot
            // carries into the next loop.
            cycles = int(std::floor(entry->time / entry->length));
            entry->time -= float(cycles) * entry->length;
        } else {
            entry->time = 0;
        }
        // Stops once a handler replaces the track. The old entry is still held in retired_, so a
        // new one cannot share its address.
        for (int c = 0; c < cycles && tracks_[i].get() == entry; ++c) entry->Complete.Invoke(entry);
    }
    advancing_ = false;
}

void SkeletonGraphic::Start() {
    if (!startingAnimation.empty() && !Current(0)) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine
