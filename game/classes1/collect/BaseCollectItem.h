#pragma once
// A flying collect icon: a sprite renderer, the running flight sequence and its timings in frames
// of `frameRate` (fade in 3, hold 8, flight 23). The flight is a value tween of FlyTime() seconds
// along a curve from the start to the end getter's position with a random sideways offset of
// -1.5 .. 1.5. Finishing returns the icon to its pool (its owner's release callback; without one
// the object is deactivated).
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "proto/public/public.pb.h"

struct CollectRequest {
    public_::Item Item;
};

class BaseCollectItem : public engine::Behaviour {
public:
    using PositionGetter = std::function<engine::Vector3()>;

    engine::SpriteRenderer* render = nullptr;
    engine::tween::SequencePtr sequence;
    float frameRate = 30.0f;
    std::shared_ptr<CollectRequest> Request;
    std::function<void(BaseCollectItem*)> releaseToPool;

    virtual float EndScale() const { return 1.0f; }
    virtual void Setup(std::shared_ptr<CollectRequest> request) { Request = std::move(request); }
    virtual engine::tween::TweenPtr CreatePathTween(PositionGetter start, PositionGetter end, engine::Transform* transform);
    virtual void Finish();
    float FadeInTime() const { return 3.0f / frameRate; }
    float HoldTime() const { return 8.0f / frameRate; }
    float FlyTime() const { return 23.0f / frameRate; }
};
