#pragma once
// A small icon bubble over a world element: Show and Hide fade its canvas group over 0.2 s
// (linear) and ignore a repeated request for the state it is in; a shown bubble takes taps.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
namespace tween {
class Tween;
}
}  // namespace engine

enum class BubbleTipState : int32_t { Default = -1, Hide = 0, Show = 1 };

class BubbleTipDisplay : public engine::Behaviour {
public:
    static constexpr float kFadeDuration = 0.2f;
    engine::ui::Image* icon = nullptr;
    engine::ui::CanvasGroup* canvasGroup = nullptr;

    // The item's icon (its normal style); kept as IconId when there is no image.
    void SetIcon(int32_t assetId);
    int32_t IconId() const { return iconId_; }
    void Show();
    void Hide();
    BubbleTipState State() const { return state_; }
    bool Shown() const { return state_ == BubbleTipState::Show; }
    void OnDestroy() override;

private:
    void Fade(float to);
    std::shared_ptr<engine::tween::Tween> fade_;
    BubbleTipState state_ = BubbleTipState::Default;
    int32_t iconId_ = 0;
};
