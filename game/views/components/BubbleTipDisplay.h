#pragma once
// A bubble over a world element showing one item's icon; Show and Hide fade its canvas group over
// 0.2 s (linear) and do nothing when it is already in that state.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine::ui {
class CanvasGroup;
}
namespace engine::tween {
class Tween;
}

class BubbleTipDisplay : public engine::Behaviour {
public:
    static constexpr float kFade = 0.2f;
    engine::ui::CanvasGroup* canvasGroup = nullptr;
    int32_t icon = 0;  // the item key shown

    bool Shown() const { return shown_; }
    void Show();
    void Hide();
    void SetIcon(int32_t itemKey) { icon = itemKey; }
    void OnDestroy() override;

private:
    void FadeTo(float alpha);
    bool shown_ = false;
    std::shared_ptr<engine::tween::Tween> fade_;
};
