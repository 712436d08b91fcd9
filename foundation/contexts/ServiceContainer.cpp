/*
 * Maps names to factories and creates services through them. Type-based calls turn the type into a
 * name and then take the string path, so both meet in the same table. Removal and disposal take
 * factories out of the table before disposing them, so code run by a service's Dispose no longer
 * finds them there.
 */
#include "foundation/contexts/ServiceContainer.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Exceptions.h"
#include "foundation/kit/TypeName.h"

namespace Com::Vantor::Contexts {

void SingleInstanceFactory::Dispose() {
    if (disposed) return;
    disposed = true;
    // The target is cleared before its Dispose runs, so a Create made from there returns an empty
    // object. The move empties only the shared pointer; the assignment resets the raw pointers
    // beside it.
    ServiceObject old = std::move(target);
    target = nullptr;
    if (IDisposable* d = old.Disposable()) d->Dispose();
}

ServiceContainer::~ServiceContainer() = default;

namespace {
// The simple name belongs to the first ordinary type that asks for it in this run; another type
// with the same simple name (in another namespace) gets its full name, so the two never meet.
std::string ServiceNameOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    static std::unordered_map<std::string, std::type_index> owners;
    std::lock_guard lock(mutex);
    // A type keeps its first answer, so Unregister finds what Register stored. If A::Mail asks
    // first it is "Mail"; B::Mail, asking later, is "B::Mail" from then on.
    auto found = names.find(type);
    if (found != names.end()) return found->second;
    std::string full = kit::DemangledName(type);
    std::string name;
    if (kit::IsTemplateName(full)) {
        name = full;
    } else {
        std::string simple(kit::SimpleName(full));
        auto owner = owners.find(simple);
        if (owner == owners.end()) {
            owners.emplace(simple, std::type_index(type));
            name = simple;
        } else {
            name = full;
        }
    }
    names.emplace(type, name);
    return name;
}
}  // namespace

std::string ServiceContainer::GetServiceName(const std::type_info& type) const { return ServiceNameOf(type); }

ServiceObject ServiceContainer::Resolve(const std::type_info& type) { return Resolve(GetServiceName(type)); }

ServiceObject ServiceContainer::Resolve(std::string_view name) {
    auto* factory = services.Find(std::string(name));
    if (!factory || !*factory) return {};
    return (*factory)->Create();
}

void ServiceContainer::Register(const std::type_info& type, ServiceObject target) {
    Register(GetServiceName(type), std::move(target));
}

void ServiceContainer::Register(std::string_view name, ServiceObject target) {
    RegisterFactory(name, std::make_unique<SingleInstanceFactory>(std::move(target)));
}

void ServiceContainer::RegisterFactory(std::string_view name, std::unique_ptr<IFactory> factory) {
    std::string key(name);
    // The entry already there stays. The rejected factory is destroyed without a call to its
    // Dispose, so its target is not disposed here.
    if (services.ContainsKey(key)) throw engine::ArgumentException("Duplicate key " + key);
    services.Add(std::move(key), std::move(factory));
}

void ServiceContainer::Unregister(const std::type_info& type) { Unregister(GetServiceName(type)); }

void ServiceContainer::Unregister(std::string_view name) {
    std::string key(name);
    auto* found = services.Find(key);
    if (!found) return;
    // With the key gone first, the service's Dispose may register the same name again.
    std::unique_ptr<IFactory> factory = std::move(*found);
    services.Remove(key);
    if (factory) factory->Dispose();
}

void ServiceContainer::UnregisterTarget(std::string_view name, const void* address) {
    auto* found = services.Find(std::string(name));
    if (!found || !address) return;
    // A GenericFactory holds no target, so the cast fails and its entry stays.
    auto* single = dynamic_cast<SingleInstanceFactory*>(found->get());
    if (!single || !single->Holds(address)) return;
    Unregister(name);
}

void ServiceContainer::Dispose(bool disposing) {
    if (disposed) return;
    if (disposing) {
        std::vector<std::unique_ptr<IFactory>> factories;
        for (auto& entry : services) factories.push_back(std::move(entry.second));
        // Emptied before the loop, so a nested Dispose finds nothing left to dispose although the
        // flag is set only at the end.
        services.Clear();
        for (auto& f : factories)
            if (f) f->Dispose();
    }
    disposed = true;
}

}  // namespace Com::Vantor::Contexts
