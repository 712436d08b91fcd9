#pragma once
// Plays clips of a 2D skeletal-animation graphic on its first track.
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine

class SpineAnimController : public engine::Behaviour {
public:
    using CompleteHandler = engine::Delegate<void(engine::TrackEntry*)>;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

    void SetStartingAnimation(const std::string& name);
    // Sets the clip on track 0; a completion handler is attached to the new entry exactly once.
    engine::TrackEntry* PlayAnimation(const std::string& name, const CompleteHandler& onComplete = nullptr,
                                      bool loop = false);
};
