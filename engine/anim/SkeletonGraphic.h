#pragma once
// A 2D skeletal-animation graphic as recorded state: its clips (name and length), the clip each
// track plays, looping or once, and the time into it. Each frame moves the time on; a clip that
// reaches its length completes (every cycle when looping; once, held at its end, otherwise).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

// What one track plays.
class TrackEntry {
public:
    std::string animation;
    bool loop = false;
    float time = 0;    // seconds into the clip
    float length = 0;  // the clip's length
    bool completed = false;
    // Fired when the clip reaches its end (each cycle when looping).
    Event<TrackEntry*> Complete;
};

class SkeletonGraphic : public Behaviour {
public:
    struct Clip {
        std::string name;
        float length = 1;  // seconds
    };
    std::vector<Clip> clips;
    // The clip set when the graphic starts.
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;

    // Replaces the track's entry; an unknown clip plays as one of length 0 (completes at once
    // on the next frame). The entry lives until the track is set again.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* Current(int track) const;
    const Clip* FindClip(std::string_view name) const;
    // Moves every track on by `seconds`.
    void Advance(float seconds);

    void Start() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    // Entries replaced while a completion handler runs: kept until the next frame.
    std::vector<std::unique_ptr<TrackEntry>> retired_;
    bool advancing_ = false;
};

}  // namespace engine
