#pragma once
// The base of the scene effects spawned by name: recycled `duration` seconds after it plays (in
// every frame from then on while it stays active, when `isAutoRecycle`), the recycle handed to
// `onRecycle` (the pool that spawned it).
#include <functional>

#include "engine/core/GameObject.h"

class BaseEffect : public engine::Behaviour {
public:
    float duration = 2;
    bool isAutoRecycle = true;
    float elapsed = 0;
    std::function<void(BaseEffect*)> onRecycle;

    // Detaches the effect from an inactive parent, resets the elapsed time and restarts the object.
    virtual void Play();
    virtual void Recycle();
    // Recycles.
    virtual void Release() { Recycle(); }
    void Update() override;
};
