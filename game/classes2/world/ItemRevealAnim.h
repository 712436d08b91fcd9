#pragma once
// Cell reveal tweens (least form: the two cell animations of the room's purchase cells).
#include <functional>
#include <memory>

namespace engine::ui {
class RectTransform;
}
namespace engine::tween {
class Sequence;
}

class ItemRevealAnim {
public:
    using SequencePtr = std::shared_ptr<engine::tween::Sequence>;
    // Grows to 1.1 in 0.2 s, turns 90° about the vertical axis in 0.2 s, `onFlipped` (the content
    // switches), turns back in 0.2 s, returns to scale 1 in 0.2 s, then `onDone`.
    static SequencePtr FlipCell(engine::ui::RectTransform* cell, std::function<void()> onFlipped,
                                std::function<void()> onDone);
    // Grows to 1.1 in 0.2 s, then returns to scale 1 while its width shrinks to 0 in 0.2 s; then
    // `onCollapsed`.
    static SequencePtr CollapseCell(engine::ui::RectTransform* cell, std::function<void()> onCollapsed);
};
