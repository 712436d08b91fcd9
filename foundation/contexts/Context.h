#pragma once
// Contexts: a service container, named attributes and an optional parent; a look-up that finds
// nothing here continues in the parent. Static slots hold the application, player and game-play
// contexts and a table of keyed contexts. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/Dictionary.h"
#include "foundation/contexts/ServiceContainer.h"

namespace Com::Vantor::Contexts {

class Context : public IDisposable {
public:
    using Attributes = engine::Dictionary<std::string, std::any>;

    // Without a container the context makes (and owns) its own.
    explicit Context(std::shared_ptr<IServiceContainer> container = nullptr, std::shared_ptr<Context> contextBase = nullptr);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Services, searched up the chain of parents. A type mismatch fails at the first context
    // whose container holds the name.
    ServiceObject GetService(const std::type_info& type);
    ServiceObject GetService(std::string_view name);
    template <class T>
    std::shared_ptr<T> GetService() {
        return GetService(typeid(T)).template As<T>();
    }
    template <class T>
    std::shared_ptr<T> GetService(std::string_view name) {
        return GetService(name).template As<T>();
    }
    IServiceContainer& GetContainer() { return *container; }
    std::shared_ptr<Context> Parent() const { return contextBase; }

    // Attributes of this context.
    void Set(std::string_view name, std::any value);
    template <class T>
    void Set(std::string_view name, T value) {
        Set(name, std::any(std::move(value)));
    }
    // This context's attribute, else (cascade) the parent's; an empty any when none.
    std::any Get(std::string_view name, bool cascade = true) const;
    // As Get, read as T: T's default when none, InvalidCastException for another type.
    template <class T>
    T Get(std::string_view name, bool cascade = true) const {
        return Cast<T>(Get(name, cascade));
    }
    bool Contains(std::string_view name, bool cascade = true) const;
    std::any Remove(std::string_view name);
    template <class T>
    T Remove(std::string_view name) {
        return Cast<T>(Remove(name));
    }
    // This context's own attributes, in insertion order.
    const Attributes& GetEnumerator() const { return attributes; }
    auto begin() const { return attributes.begin(); }
    auto end() const { return attributes.end(); }

    void Dispose() override { Dispose(true); }
    bool Disposed() const { return disposed; }

    // Static slots.
    static std::shared_ptr<Context> GetApplicationCtx();
    static std::shared_ptr<Context> GetPlayerCtx();
    static std::shared_ptr<Context> GetGamePlayCtx();
    static void SetApplicationContext(std::shared_ptr<Context> c);
    static void SetPlayerContext(std::shared_ptr<Context> c);
    static void SetGamePlayContext(std::shared_ptr<Context> c);
    template <class T>
    static std::shared_ptr<T> Services() {
        auto c = GetPlayerCtx();
        return c ? c->GetService<T>() : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> GamePlayServices() {
        auto c = GetGamePlayCtx();
        return c ? c->GetService<T>() : nullptr;
    }
    static std::shared_ptr<Context> GetContext(std::string_view key);
    template <class T>
    static std::shared_ptr<T> GetContext(std::string_view key) {
        auto c = GetContext(key);
        if (!c) return nullptr;
        auto t = std::dynamic_pointer_cast<T>(c);
        if (!t) throw engine::InvalidCastException("The context under '" + std::string(key) + "' is not of the requested type.");
        return t;
    }
    // ArgumentException for an existing key.
    static void AddContext(std::string_view key, std::shared_ptr<Context> ctx);
    static void RemoveContext(std::string_view key);
    // The start-up reset: disposes the application context and the keyed contexts, then puts a
    // fresh application context and an empty table in place. Runs before the first scene loads.
    static void OnInitialize();

protected:
    virtual void Dispose(bool disposing);

private:
    template <class T>
    static T Cast(const std::any& value) {
        if (!value.has_value()) return T{};
        if (const T* t = std::any_cast<T>(&value)) return *t;
        throw engine::InvalidCastException("Unable to cast the attribute value to the requested type.");
    }

    bool innerContainer = false;
    std::shared_ptr<Context> contextBase;
    std::shared_ptr<IServiceContainer> container;
    Attributes attributes;
    bool disposed = false;
};

class ApplicationContext : public Context {
public:
    explicit ApplicationContext(std::shared_ptr<IServiceContainer> container = nullptr) : Context(std::move(container), nullptr) {}
};

// Parent: the application context in its slot at creation.
class PlayerContext : public Context {
public:
    explicit PlayerContext(std::shared_ptr<IServiceContainer> container = nullptr)
        : Context(std::move(container), GetApplicationCtx()) {}
};

class GamePlayContext : public Context {
public:
    explicit GamePlayContext(std::shared_ptr<IServiceContainer> container = nullptr)
        : Context(std::move(container), GetApplicationCtx()) {}
};

}  // namespace Com::Vantor::Contexts
