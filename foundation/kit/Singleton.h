#pragma once
// Singleton<T>: one instance of a plain class, made on first use and kept for the whole run.
// EngineSingleton<T>: an engine component whose most recently created instance is reachable
// statically; Instance() reads null once that component is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

template <class T>
class EngineSingleton : public engine::Behaviour {
public:
    // The component created last; null when it has been destroyed since.
    static T* Instance() { return instance_.Get(); }

    // The creation step; derived classes that add their own call this first.
    void Awake() override { instance_ = engine::Ref<T>(static_cast<T*>(this)); }

private:
    static inline engine::Ref<T> instance_;
};
