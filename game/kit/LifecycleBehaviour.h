#pragma once
// A component initialised at most once until released: Init runs the given step and then
// OnRegister only while not initialised; Release runs its step and then OnUnregister only while
// initialised. The base OnRegister / OnUnregister set and clear the flag.
#include <cstddef>
#include <type_traits>

#include "engine/core/GameObject.h"

class LifecycleBehaviour : public engine::Behaviour {
public:
    bool Initialized() const { return initialized_; }
    // The step is any callable (taken as it is: no function object is made for it), or none.
    template <class F = std::nullptr_t>
    void Init(F&& onInit = nullptr) {
        if (initialized_) return;
        Run(onInit);
        OnRegister();
    }
    template <class F = std::nullptr_t>
    void Release(F&& onRelease = nullptr) {
        if (!initialized_) return;
        Run(onRelease);
        OnUnregister();
    }

protected:
    virtual void OnRegister() { initialized_ = true; }
    virtual void OnUnregister() { initialized_ = false; }

private:
    template <class F>
    static void Run(F& step) {
        if constexpr (std::is_null_pointer_v<std::remove_cvref_t<F>>)
            return;
        else if constexpr (std::is_constructible_v<bool, F&>) {
            if (step) step();
        } else {
            step();
        }
    }

    bool initialized_ = false;
};
