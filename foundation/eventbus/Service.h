#pragma once
// Service<T>: one registry slot per type. Get finds or makes the instance: a loaded data asset
// of T, a new scene object with a T component (for EngineBehaviourService types), or a new T.
//
// EngineBehaviourService<T>: base of engine components that are such services. The component
// registers itself when it is created (Awake) and unregisters when destroyed; a second component
// of the same type removes itself.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "foundation/kit/TypeName.h"

// Marks a service class with a name. Nothing reads it at run time.
struct EngineBehaviourServiceFilterAttribute {
    std::string Name;
    explicit EngineBehaviourServiceFilterAttribute(std::string name) : Name(std::move(name)) {}
};

template <class T>
class EngineBehaviourService;

namespace service_detail {
// Data-asset types name their loaded assets: static std::vector<std::shared_ptr<T>> LoadedAssets().
template <class T>
concept DataAsset = requires {
    { T::LoadedAssets() } -> std::convertible_to<std::vector<std::shared_ptr<T>>>;
};
template <class T>
concept BehaviourService = std::is_base_of_v<EngineBehaviourService<T>, T>;
}  // namespace service_detail

template <class T>
class Service {
public:
    static bool IsRegistered() { return _instance != nullptr; }

    static T* Get() {
        if (_instance) return _instance;
        if constexpr (service_detail::DataAsset<T>) {
            auto assets = T::LoadedAssets();
            if (assets.empty() || !assets.front())
                throw engine::InvalidOperationException(engine::Format(
                    "Service<{0}>.Get() can be used only with exists / loaded asset of this type", kit::SimpleTypeName<T>()));
            owned_ = assets.front();
            _instance = owned_.get();
        } else if constexpr (service_detail::BehaviourService<T>) {
            engine::GameObject::Create()->AddComponent<T>();
        } else {
            Register(std::make_shared<T>());
        }
        return _instance;
    }

    // Borrowed instance: the caller keeps it alive while registered.
    static void Register(T* instance) {
        Check(instance);
        _instance = instance;
    }
    // Owned instance: the slot keeps it alive while registered.
    static void Register(std::shared_ptr<T> instance) {
        Check(instance.get());
        owned_ = std::move(instance);
        _instance = owned_.get();
    }

    static void Unregister(const T* instance, bool force = false) {
        if (!force && instance != _instance) return;
        _instance = nullptr;
        owned_.reset();
    }

private:
    static void Check(const T* instance) {
        if (_instance)
            throw engine::InvalidOperationException(
                engine::Format("Cant register \"{0}\" as service - type already registered", kit::SimpleTypeName<T>()));
        if (!instance) throw engine::ArgumentNullException("Cant register null instance as service");
    }

    static inline T* _instance = nullptr;
    static inline std::shared_ptr<T> owned_;
};

template <class T>
class EngineBehaviourService : public engine::Behaviour {
public:
    void Awake() override {
        if (Service<T>::IsRegistered()) {
            engine::DestroyImmediate(this);
            return;
        }
        Service<T>::Register(static_cast<T*>(this));
        OnCreateService();
    }
    void OnDestroy() override {
        if (!IsRegisteredInstance()) return;
        OnReleaseService();
        Service<T>::Unregister(static_cast<T*>(this));
    }

    bool IsRegisteredInstance() const { return Service<T>::IsRegistered() && Service<T>::Get() == static_cast<const T*>(this); }

protected:
    virtual void OnCreateService() = 0;
    virtual void OnReleaseService() = 0;
};
