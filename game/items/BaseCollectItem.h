#pragma once
// A flying collect icon: a sprite renderer, the running flight sequence and its timings in frames
// of `frameRate` (fade in 3, hold 8, flight 23). The flight is a value tween of FlyTime() seconds
// along a curve from the start to the end getter's position with a random sideways offset of
// -1.5 .. 1.5. Finishing returns the icon to its pool (its owner's release callback; without one
// the object is deactivated).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/items/CollectRequest.h"

// A flying icon as the collect manager drives it.
class ICollectItem {
public:
    using PositionGetter = std::function<engine::Vector3()>;
    virtual ~ICollectItem() = default;
    virtual void Setup(std::shared_ptr<CollectRequest> request) = 0;
    // Flies from start to end (both read on every step); an unset ease is quadratic-out when the
    // end is above the start, else quadratic-in. `onLanded` runs when it lands.
    virtual void Fly(PositionGetter start, PositionGetter end, int32_t index, std::optional<engine::tween::Ease> ease,
                     std::function<void()> onLanded) = 0;
    virtual void Finish() = 0;
};

class BaseCollectItem : public engine::Behaviour, public ICollectItem {
public:
    using PositionGetter = std::function<engine::Vector3()>;

    engine::SpriteRenderer* render = nullptr;
    engine::tween::SequencePtr sequence;
    float frameRate = 30.0f;
    std::shared_ptr<CollectRequest> Request;
    std::function<void(BaseCollectItem*)> releaseToPool;
    int32_t baseSortingOrder = 0;  // the renderer's order when the icon is made
    static constexpr int32_t kInFrontOrder = 100;

    virtual float EndScale() const { return 1.0f; }
    void Setup(std::shared_ptr<CollectRequest> request) override { Request = std::move(request); }
    void Fly(PositionGetter start, PositionGetter end, int32_t index, std::optional<engine::tween::Ease> ease,
             std::function<void()> onLanded) override;
    // Bursts out of `startPosition` (after 0.1 s per index below 3, a third of that from 3 on),
    // fades in and grows while it moves a little aside, holds, then flies to `endPosition`.
    void BurstFly(engine::Vector3 startPosition, engine::Vector3 endPosition, int32_t index, std::function<void()> onLanded);
    static float BurstDelay(int32_t index) { return index < 3 ? 0.1f * index : 0.1f * index / 3.0f; }
    // The arrival: "CoinCollect" at 0.5 for coins (key 101), "ItemDropPlop" at 1 otherwise.
    static void PlayArrivalSound(int32_t key);
    void Awake() override;
    void OnDestroy() override;
    // The renderer's order raised by 100 (over the reward display) or back.
    void SetInFront(bool front);
    void SetSprite(std::shared_ptr<engine::ui::Sprite> sprite);
    void SetParent(engine::Transform* parent);
    virtual engine::tween::TweenPtr CreatePathTween(PositionGetter start, PositionGetter end, engine::Transform* transform);
    void Finish() override;
    float FadeInTime() const { return 3.0f / frameRate; }
    float HoldTime() const { return 8.0f / frameRate; }
    float FlyTime() const { return 23.0f / frameRate; }
};
