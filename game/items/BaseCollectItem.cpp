/*
 * Moves one collect icon from its start to its target and hands it back when it lands. Fly follows
 * a curve whose ends are read anew on each step, so they may move, while BurstFly works with fixed
 * points and adds a scatter and a pause before the flight. Both set position, scale and alpha
 * afresh, kill the sequence still running and finish in the same order: onLanded, Finish, then the
 * arrival sound.
 */
#include "game/items/BaseCollectItem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/kit/AudioController.h"

engine::tween::TweenPtr BaseCollectItem::CreatePathTween(PositionGetter start, PositionGetter end,
                                                         engine::Transform* transform) {
    const float side = engine::Random::Range(-1.5f, 1.5f);
    // Depth is fixed when the tween is made; only x and y follow the getters later.
    const float z = end().z;
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> target(transform);
    return engine::tween::ToFloat([progress] { return *progress; },
                                  [progress, start, end, side, z, target](const float& t) {
                                      *progress = t;
                                      engine::Transform* tr = target.Get();
                                      if (!tr) return;
                                      const engine::Vector3 a = start(), b = end();
                                      // The control point beside the middle, along x by the path's slope.
                                      float nx = 0;
                                      if (b.x != a.x) {
                                          // k is the negated slope, and nx stays between -1 and 1.
                                          // From (0, 0) to (4, -4), k is 1 and nx about 0.707;
                                          // with side 1 the control point is (2.707, -2) and the
                                          // icon passes (2.354, -2) at t = 0.5. A level path, or
                                          // one with equal x, keeps nx at 0 and runs straight.
                                          const float k = -(b.y - a.y) / (b.x - a.x);
                                          nx = k / std::sqrt(k * k + 1);
                                      }
                                      const engine::Vector3 mid = (a + b) * 0.5f + engine::Vector3(side * nx, 0, 0);
                                      const float u = 1 - t;
                                      const engine::Vector3 p = a * (u * u) + mid * (2 * t * u) + b * (t * t);
                                      tr->SetPosition({p.x, p.y, z});
                                  },
                                  1.0f, FlyTime());
}

void BaseCollectItem::PlayArrivalSound(int32_t key) {
    AudioController::Instance().PlayOneShotSfx(key == 101 ? "CoinCollect" : "ItemDropPlop", key == 101 ? 0.5f : 1.0f);
}

void BaseCollectItem::Awake() {
    if (render) baseSortingOrder = render->sortingOrder;
}

void BaseCollectItem::SetInFront(bool front) {
    // Worked out from the recorded order, so repeated calls do not add up: a base of 5 gives 105
    // however often front is set, then 5 again.
    if (render) render->sortingOrder = baseSortingOrder + (front ? kInFrontOrder : 0);
}

void BaseCollectItem::SetSprite(std::shared_ptr<engine::ui::Sprite> sprite) {
    if (render) render->sprite = std::move(sprite);
}

void BaseCollectItem::SetParent(engine::Transform* parent) { GetTransform()->SetParent(parent, false); }

void BaseCollectItem::Finish() {
    if (releaseToPool) {
        releaseToPool(this);
    } else if (GetGameObject()) {
        GetGameObject()->SetActive(false);
    }
}

void BaseCollectItem::Fly(PositionGetter start, PositionGetter end, int32_t /*index*/, std::optional<engine::tween::Ease> ease,
                          std::function<void()> onLanded) {
    // Both ends are read here because the getters are moved into the path tween below and must not
    // be called after that.
    const engine::Vector3 s = start(), e = end();
    GetTransform()->SetPosition({s.x, s.y, e.z});
    const float scale = EndScale();
    GetTransform()->SetLocalScale({scale, scale, scale});
    if (render) render->color.a = 1.0f;
    if (sequence) sequence->Kill();
    sequence = engine::tween::NewSequence();
    auto path = CreatePathTween(std::move(start), std::move(end), GetTransform());
    // The ease changes the speed along the curve, not its shape. Rising from y 0 to 3 takes
    // OutQuad, fast at first; equal heights count as not rising and take InQuad.
    path->SetEase(ease ? *ease : (e.y - s.y > 0 ? engine::tween::Ease::OutQuad : engine::tween::Ease::InQuad));
    sequence->Append(path);
    // Read before the flight, so the sound needs neither the icon nor its request once onLanded
    // and Finish have run.
    const int32_t key = Request ? Request->Key() : 0;
    engine::Ref<BaseCollectItem> self(this);
    sequence->OnComplete([self, onLanded = std::move(onLanded), key] {
        if (onLanded) onLanded();
        if (BaseCollectItem* item = self.Get()) item->Finish();
        PlayArrivalSound(key);
    });
}

void BaseCollectItem::BurstFly(engine::Vector3 startPosition, engine::Vector3 endPosition, int32_t index,
                               std::function<void()> onLanded) {
    engine::Transform* t = GetTransform();
    const engine::Vector2 u = engine::Random::InsideUnitCircle();
    t->SetPosition(startPosition + engine::Vector3(0.1f * u.x, 0.1f * u.y, 0));
    t->SetLocalScale({0, 0, 0});
    // The distance is drawn first and its sign by even chance, so side(0.2, 1.2) gives 0.2 to 1.2
    // to either side and never a spot close to the start.
    auto side = [](float lo, float hi) {
        const float v = engine::Random::Range(lo, hi);
        return engine::Random::Value() < 0.5f ? -v : v;
    };
    const engine::Vector3 burst = t->Position() + engine::Vector3(side(0.2f, 1.2f), side(0.1f, 0.5f), 0);
    if (render) render->color.a = 0.0f;
    if (sequence) sequence->Kill();
    sequence = engine::tween::NewSequence();
    sequence->AppendInterval(BurstDelay(index));
    engine::Ref<BaseCollectItem> self(this);
    engine::Ref<engine::Transform> tr(t);
    auto alpha = [self]() { return self && self->render ? self->render->color.a : 1.0f; };
    auto setAlpha = [self](const float& a) {
        if (self && self->render) self->render->color.a = a;
    };
    auto position = [tr]() { return tr ? tr->Position() : engine::Vector3(); };
    auto setPosition = [tr](const engine::Vector3& p) {
        if (tr) tr->SetPosition(p);
    };
    const float scale = EndScale();
    // Fade, move and growth run together for 0.1 s at 30 frames. An icon with index 1 waits 0.1 s,
    // appears in 0.1, holds about 0.27, flies about 0.77 and lands after roughly 1.23 s.
    sequence->Append(engine::tween::ToFloat(alpha, setAlpha, 1.0f, FadeInTime()));
    sequence->Join(engine::tween::ToVector3(position, setPosition, burst, FadeInTime()));
    sequence->Join(engine::tween::DOScale(t, {scale, scale, scale}, FadeInTime()));
    sequence->AppendInterval(HoldTime());
    auto fly = engine::tween::ToVector3(position, setPosition, endPosition, FlyTime());
    fly->SetEase(engine::tween::Ease::InSine);
    sequence->Append(fly);
    const int32_t key = Request ? Request->Key() : 0;
    sequence->OnComplete([self, onLanded = std::move(onLanded), key] {
        if (onLanded) onLanded();
        if (BaseCollectItem* item = self.Get()) item->Finish();
        PlayArrivalSound(key);
    });
}

void BaseCollectItem::OnDestroy() {
    // The sequences are not linked to the game object, so the flight is ended here.
    if (sequence) sequence->Kill();
    sequence.reset();
}
