#pragma once
// A reward row's claim bar: the lock, and the claimed stamp (a mask laid over the reward and a
// mark revealed by its fill). It keeps no state of its own: its owner sets the state when it
// fills the row and plays the stamp after a successful claim. Main thread only.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/prosperity/ProsperityRoadData.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui
namespace engine::tween {
class Tween;
}

class ClaimRewardFuncBar : public engine::Behaviour {
public:
    static constexpr float ClaimSeconds = 0.3f;

    engine::Ref<engine::ui::CanvasGroup> lockGroup;  // optional
    engine::Ref<engine::ui::CanvasGroup> claimedMask;
    engine::Ref<engine::ui::Image> claimedMark;

    // The stamp shown fully at once for Claimed, not at all otherwise.
    void SetClaimState(ClaimState state);
    void SetLocked(bool locked);
    // Fades the mask in and fills the mark over ClaimSeconds each.
    void PlayClaimed();
    void OnDestroy() override { Stop(); }

private:
    void Stop();
    std::shared_ptr<engine::tween::Tween> maskTween_, markTween_;
};
