#pragma once
// The contexts library's service container: service names mapped to factories.
//
//   container.Register<Friend>(std::make_shared<Friend>());   // one shared object ("Friend")
//   container.Register<Mail>([] { return std::make_shared<Mail>(); });  // a new object per resolve
//   auto f = container.Resolve<Friend>();                      // shared_ptr, empty when absent
//
// Type-based calls use GetServiceName(type): the simple name for ordinary types ("Friend"),
// the full name for template instantiations. Names and types share one key space. A target
// registration is disposed (when it is IDisposable) when it is unregistered or the container is
// disposed; factory results belong to whoever resolved them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"

namespace Com::Vantor::Contexts {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A service object with what is known of its type, so that it can be read back as the type it
// was registered as, as its dynamic type, or as a public base of either.
class ServiceObject {
public:
    ServiceObject() = default;
    template <class R>
    ServiceObject(std::shared_ptr<R> object) {  // NOLINT: implicit on purpose
        if (!object) return;
        R* raw = object.get();
        ptr_ = std::shared_ptr<void>(object, const_cast<void*>(static_cast<const void*>(raw)));
        static_ = &typeid(R);
        thrower_ = [](void* p) { throw static_cast<R*>(p); };
        if constexpr (std::is_polymorphic_v<R>) {
            dynamic_ = &typeid(*raw);
            mostDerived_ = dynamic_cast<void*>(raw);
            disposable_ = dynamic_cast<IDisposable*>(raw);
        } else if constexpr (std::is_base_of_v<IDisposable, R>) {
            disposable_ = raw;
        }
    }
    ServiceObject(std::nullptr_t) {}

    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const ServiceObject& o) const { return Address() == o.Address(); }
    // Address of the whole object (identity).
    const void* Address() const { return mostDerived_ ? mostDerived_ : ptr_.get(); }
    IDisposable* Disposable() const { return disposable_; }
    const std::type_info* StaticType() const { return static_; }

    // The object as T: empty for no object, InvalidCastException when it is not a T.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!ptr_) return nullptr;
        if (*static_ == typeid(T)) return std::shared_ptr<T>(ptr_, static_cast<T*>(ptr_.get()));
        if (dynamic_ && *dynamic_ == typeid(T)) return std::shared_ptr<T>(ptr_, static_cast<T*>(mostDerived_));
        try {
            thrower_(ptr_.get());
        } catch (T* t) {
            return std::shared_ptr<T>(ptr_, t);
        } catch (...) {
        }
        throw engine::InvalidCastException("Unable to cast the service object to type '" + std::string(typeid(T).name()) + "'.");
    }

private:
    std::shared_ptr<void> ptr_;
    const std::type_info* static_ = nullptr;
    const std::type_info* dynamic_ = nullptr;
    void* mostDerived_ = nullptr;
    IDisposable* disposable_ = nullptr;
    void (*thrower_)(void*) = nullptr;
};

class IFactory : public IDisposable {
public:
    virtual ServiceObject Create() = 0;
};

class SingleInstanceFactory final : public IFactory {
public:
    explicit SingleInstanceFactory(ServiceObject target) : target(std::move(target)) {}
    ServiceObject Create() override { return target; }
    void Dispose() override;
    bool Holds(const void* address) const { return target && target.Address() == address; }

private:
    ServiceObject target;
    bool disposed = false;
};

template <class T>
class GenericFactory final : public IFactory {
public:
    explicit GenericFactory(std::function<std::shared_ptr<T>()> func) : func(std::move(func)) {}
    ServiceObject Create() override { return func ? ServiceObject(func()) : ServiceObject(); }
    void Dispose() override {}

private:
    std::function<std::shared_ptr<T>()> func;
};

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;
    virtual ServiceObject Resolve(const std::type_info& type) = 0;
    virtual ServiceObject Resolve(std::string_view name) = 0;
    template <class T>
    std::shared_ptr<T> Resolve();
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view name) {
        return Resolve(name).template As<T>();
    }
};

class IServiceRegistry {
public:
    virtual ~IServiceRegistry() = default;
    virtual void Register(const std::type_info& type, ServiceObject target) = 0;
    virtual void Register(std::string_view name, ServiceObject target) = 0;
    virtual void Unregister(const std::type_info& type) = 0;
    virtual void Unregister(std::string_view name) = 0;
};

class IServiceContainer : public IServiceLocator, public IServiceRegistry {
public:
    // Name of the type's services: simple name, or the full name of a template instantiation.
    virtual std::string GetServiceName(const std::type_info& type) const = 0;
    virtual void RegisterFactory(std::string_view name, std::unique_ptr<IFactory> factory) = 0;
    // Removes the entry only when it is a target registration holding `address`.
    virtual void UnregisterTarget(std::string_view name, const void* address) = 0;

    using IServiceLocator::Resolve;
    using IServiceRegistry::Register;
    using IServiceRegistry::Unregister;

    template <class T>
    void Register(std::shared_ptr<T> target) {
        Register(GetServiceName(typeid(T)), ServiceObject(std::move(target)));
    }
    template <class T>
    void Register(std::string_view name, std::shared_ptr<T> target) {
        Register(name, ServiceObject(std::move(target)));
    }
    template <class T>
    void Register(std::function<std::shared_ptr<T>()> factory) {
        RegisterFactory(GetServiceName(typeid(T)), std::make_unique<GenericFactory<T>>(std::move(factory)));
    }
    template <class T>
    void Register(std::string_view name, std::function<std::shared_ptr<T>()> factory) {
        RegisterFactory(name, std::make_unique<GenericFactory<T>>(std::move(factory)));
    }
    // Lambdas and other callables returning shared_ptr<T>.
    template <class T, class F>
        requires std::is_invocable_r_v<std::shared_ptr<T>, F&> && (!std::is_convertible_v<F, std::shared_ptr<T>>)
    void RegisterFactory(F&& factory) {
        Register<T>(std::function<std::shared_ptr<T>()>(std::forward<F>(factory)));
    }
    template <class T, class F>
        requires std::is_invocable_r_v<std::shared_ptr<T>, F&> && (!std::is_convertible_v<F, std::shared_ptr<T>>)
    void RegisterFactory(std::string_view name, F&& factory) {
        Register<T>(name, std::function<std::shared_ptr<T>()>(std::forward<F>(factory)));
    }

    template <class T>
    void Unregister() {
        Unregister(typeid(T));
    }
    // Removes and disposes T's registration when it holds `target`; anything else stays.
    template <class T>
    void Unregister(const std::shared_ptr<T>& target) {
        UnregisterTarget(GetServiceName(typeid(T)), ServiceObject(target).Address());
    }
};

template <class T>
std::shared_ptr<T> IServiceLocator::Resolve() {
    return Resolve(typeid(T)).template As<T>();
}

class ServiceContainer : public IServiceContainer, public IDisposable {
public:
    ServiceContainer() = default;
    ~ServiceContainer() override;
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    using IServiceContainer::Register;
    using IServiceContainer::Resolve;
    using IServiceContainer::Unregister;
    using IServiceContainer::RegisterFactory;

    ServiceObject Resolve(const std::type_info& type) override;
    ServiceObject Resolve(std::string_view name) override;
    void Register(const std::type_info& type, ServiceObject target) override;
    void Register(std::string_view name, ServiceObject target) override;
    void RegisterFactory(std::string_view name, std::unique_ptr<IFactory> factory) override;
    void Unregister(const std::type_info& type) override;
    void Unregister(std::string_view name) override;
    void UnregisterTarget(std::string_view name, const void* address) override;
    std::string GetServiceName(const std::type_info& type) const override;

    void Dispose() override { Dispose(true); }
    int32_t Count() const { return services.Count(); }
    bool Contains(std::string_view name) const { return services.ContainsKey(std::string(name)); }

protected:
    virtual void Dispose(bool disposing);

private:
    engine::Dictionary<std::string, std::unique_ptr<IFactory>> services;
    bool disposed = false;
};

}  // namespace Com::Vantor::Contexts
