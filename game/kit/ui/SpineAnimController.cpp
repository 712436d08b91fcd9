/*
 * Passes clip requests on to a skeleton graphic and does nothing when that graphic is unset.
 */
#include "game/kit/ui/SpineAnimController.h"

#include "engine/anim/SkeletonGraphic.h"

void SpineAnimController::SetStartingAnimation(const std::string& name) {
    if (auto* graphic = skeletonGraphic.Get()) graphic->startingAnimation = name;
}

// Returns null without a graphic; otherwise returns whatever SetAnimation gave, which callers
// should also check for null.
engine::TrackEntry* SpineAnimController::PlayAnimation(const std::string& name, const CompleteHandler& onComplete,
                                                       bool loop) {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic) return nullptr;
    engine::TrackEntry* entry = graphic->SetAnimation(0, name, loop);
    if (entry && onComplete) {
        // Removing before adding keeps the handler from running twice if the entry already carries
        // it.
        entry->Complete.Remove(onComplete);
        entry->Complete.Add(onComplete);
    }
    return entry;
}
