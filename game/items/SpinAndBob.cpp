/*
 * Makes a transform turn and bob without end, as two separate looping tweens returned together so
 * that the caller can stop both with one Kill.
 */
#include "engine/core/Transform.h"
#include "engine/tween/RotateBy.h"
#include "engine/tween/Tween.h"
#include "game/items/MotionKit.h"

namespace tw = engine::tween;

namespace MotionKit {

void SpinBob::Kill() {
    for (auto* t : {&spin, &bob})
        if (*t) {
            (*t)->Kill(false);
            // Dropping the handle makes a second Kill do nothing.
            t->reset();
        }
}

SpinBob SpinAndBob(engine::Transform* t, float height, float duration) {
    SpinBob out;
    if (!t) return out;
    out.spin = tw::DOLocalRotateBy(t, {0, 360, 0}, 3.5f, tw::RotateLoop::Restart);
    // A restart after a full 360 degrees lands on the starting pose, and the linear ease keeps the
    // speed even across that seam.
    out.spin->SetEase(tw::Ease::Linear).SetLoops(-1, tw::LoopType::Restart).SetLink(t->GetGameObject());
    const float from = t->LocalPosition().y, to = t->Position().y + height;
    engine::Ref<engine::Transform> ref(t);
    out.bob = tw::ToFloat([from] { return from; },
                          [ref](const float& y) {
                              if (auto* tr = ref.Get()) {
                                  // Reads the position afresh and replaces only y, so x and z stay
                                  // free for other movement.
                                  engine::Vector3 p = tr->LocalPosition();
                                  p.y = y;
                                  tr->SetLocalPosition(p);
                              }
                          },
                          to, duration);
    out.bob->SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo).SetLink(t->GetGameObject());
    return out;
}

}  // namespace MotionKit
