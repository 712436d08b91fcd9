#pragma once
// Base of a summoned creature's views: a view asks for an animation state through
// onStateChanged and reads the creature's tuning values (role attribute code -> value) through
// attrGetter. Init, Stop and AnimFinish do nothing here.
#include <cstdint>
#include <functional>

#include "engine/base/Event.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

enum class SummonedViewState : int32_t { Default = 0, Idle = 1, Move = 2, Appear = 3, Disappear = 4, Attack = 5 };

// The value's name ("Idle", "Attack", ...), also the animator trigger's; "" out of range.
const char* SummonedViewStateName(SummonedViewState state);

class SummonedViewBase : public WrappedEngineBehaviour {
public:
    engine::Event<SummonedViewState> onStateChanged;
    std::function<float(int32_t)> attrGetter;

    virtual void Init() {}
    virtual void Stop() {}
    virtual void AnimFinish() {}

    // 0 without a source.
    float Attr(int32_t code) const { return attrGetter ? attrGetter(code) : 0.0f; }

protected:
    void RequestState(SummonedViewState state) { onStateChanged.Invoke(state); }
};
