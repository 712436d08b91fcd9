/*
 * Moves an icon along a curved path and hands it back at the end. The tween drives a progress
 * value from 0 to 1, and each step places the icon from it.
 */
#include "game/classes1/collect/BaseCollectItem.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

engine::tween::TweenPtr BaseCollectItem::CreatePathTween(PositionGetter start, PositionGetter end,
                                                         engine::Transform* transform) {
    const float side = engine::Random::Range(-1.5f, 1.5f);
    // Shared by both callbacks, which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> target(transform);
    return engine::tween::ToFloat([progress] { return *progress; },
                                  [progress, start, end, side, target](const float& t) {
                                      *progress = t;
                                      engine::Transform* tr = target.Get();
                                      if (!tr) return;
                                      // The getters are asked at each step, so the path follows
                                      // ends that move.
                                      const engine::Vector3 a = start(), b = end();
                                      const engine::Vector3 mid = (a + b) * 0.5f + engine::Vector3(side, 0, 0);
                                      const float u = 1 - t;
                                      // A quadratic Bezier curve: at t = 0.5 the weights are 0.25,
                                      // 0.5 and 0.25, so a side of 1 shifts the icon 0.5 from the
                                      // straight line.
                                      tr->SetPosition(a * (u * u) + mid * (2 * t * u) + b * (t * t));
                                  },
                                  1.0f, FlyTime());
}

void BaseCollectItem::Finish() {
    if (releaseToPool) {
        releaseToPool(this);
    } else if (GetGameObject()) {
        GetGameObject()->SetActive(false);
    }
}
