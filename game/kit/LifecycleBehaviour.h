#pragma once
// A component initialised at most once until released: Init runs the given step and then
// OnRegister only while not initialised; Release runs its step and then OnUnregister only while
// initialised. The base OnRegister / OnUnregister set and clear the flag.
#include <functional>

#include "engine/core/GameObject.h"

class LifecycleBehaviour : public engine::Behaviour {
public:
    bool Initialized() const { return initialized_; }
    void Init(const std::function<void()>& onInit = nullptr) {
        if (initialized_) return;
        if (onInit) onInit();
        OnRegister();
    }
    void Release(const std::function<void()>& onRelease = nullptr) {
        if (!initialized_) return;
        if (onRelease) onRelease();
        OnUnregister();
    }

protected:
    virtual void OnRegister() { initialized_ = true; }
    virtual void OnUnregister() { initialized_ = false; }

private:
    bool initialized_ = false;
};
