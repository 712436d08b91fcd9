/*
 * Keeps chains of contexts for looking up services and attributes, plus one process-wide set of
 * slots where contexts are found by role or key. Look-ups walk contextBase upwards until something
 * answers, while Set and Remove touch just the context they are called on. The start-up reset is
 * registered during static initialisation.
 */
#include "foundation/contexts/Context.h"

#include <exception>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeInit.h"

namespace Com::Vantor::Contexts {

namespace {
struct Slots {
    std::shared_ptr<Context> context;     // application
    std::shared_ptr<Context> playerCtx;
    std::shared_ptr<Context> gamePlayCtx;
    std::unique_ptr<engine::Dictionary<std::string, std::shared_ptr<Context>>> contexts;
};
// Built on the first call, so it is ready even for code that runs during the static initialisation
// of another source file.
Slots& S() {
    static Slots slots;
    return slots;
}

// The value itself is not used; the variable exists so that its initialiser runs the registration.
const bool kResetRegistered = [] {
    engine::RuntimeInit::Register("Contexts", &Context::OnInitialize);
    return true;
}();
}  // namespace

Context::Context(std::shared_ptr<IServiceContainer> container_, std::shared_ptr<Context> contextBase_)
    : contextBase(std::move(contextBase_)), container(std::move(container_)) {
    if (!container) {
        container = std::make_shared<ServiceContainer>();
        innerContainer = true;
    }
}

Context::~Context() = default;

ServiceObject Context::GetService(const std::type_info& type) {
    // An empty result moves on to the parent, so a factory that returns null hides nothing above
    // it.
    for (Context* c = this; c; c = c->contextBase.get())
        if (ServiceObject o = c->container->Resolve(type)) return o;
    return {};
}

ServiceObject Context::GetService(std::string_view name) {
    for (Context* c = this; c; c = c->contextBase.get())
        if (ServiceObject o = c->container->Resolve(name)) return o;
    return {};
}

void Context::Set(std::string_view name, std::any value) { attributes.Set(std::string(name), std::move(value)); }

std::any Context::Get(std::string_view name, bool cascade) const {
    std::string key(name);
    // A key stored with an empty any still counts as found and ends the walk; Contains tells it
    // apart from a missing key. Without cascade the loop runs once.
    for (const Context* c = this; c; c = cascade ? c->contextBase.get() : nullptr)
        if (const std::any* v = c->attributes.Find(key)) return *v;
    return {};
}

bool Context::Contains(std::string_view name, bool cascade) const {
    std::string key(name);
    for (const Context* c = this; c; c = cascade ? c->contextBase.get() : nullptr)
        if (c->attributes.ContainsKey(key)) return true;
    return false;
}

std::any Context::Remove(std::string_view name) {
    std::string key(name);
    std::any* v = attributes.Find(key);
    if (!v) return {};
    // Moved out first, because removing the key destroys the stored value.
    std::any out = std::move(*v);
    attributes.Remove(key);
    return out;
}

void Context::Dispose(bool disposing) {
    if (disposed) return;
    // A container passed in by the caller is left alone. The cast is needed because
    // IServiceContainer itself is not an IDisposable.
    if (disposing && innerContainer)
        if (auto* d = dynamic_cast<IDisposable*>(container.get())) d->Dispose();
    disposed = true;
}

std::shared_ptr<Context> Context::GetApplicationCtx() { return S().context; }
std::shared_ptr<Context> Context::GetPlayerCtx() { return S().playerCtx; }
std::shared_ptr<Context> Context::GetGamePlayCtx() { return S().gamePlayCtx; }
void Context::SetApplicationContext(std::shared_ptr<Context> c) { S().context = std::move(c); }
void Context::SetPlayerContext(std::shared_ptr<Context> c) { S().playerCtx = std::move(c); }
void Context::SetGamePlayContext(std::shared_ptr<Context> c) { S().gamePlayCtx = std::move(c); }

std::shared_ptr<Context> Context::GetContext(std::string_view key) {
    auto& table = S().contexts;
    if (!table) return nullptr;
    auto* found = table->Find(std::string(key));
    return found ? *found : nullptr;
}

void Context::AddContext(std::string_view key, std::shared_ptr<Context> ctx) {
    auto& table = S().contexts;
    // A key may be added before the start-up reset, which then disposes that early context too.
    if (!table) table = std::make_unique<engine::Dictionary<std::string, std::shared_ptr<Context>>>();
    table->Add(std::string(key), std::move(ctx));
}

void Context::RemoveContext(std::string_view key) {
    // Drops the table's reference without disposing the context.
    if (auto& table = S().contexts) table->Remove(std::string(key));
}

void Context::OnInitialize() {
    Slots& s = S();
    if (s.context) s.context->Dispose();
    if (s.contexts) {
        try {
            // The copies hold each context alive and keep the loop valid if a Dispose adds or
            // removes keys. The first standard exception ends the loop and is logged; the table is
            // still replaced below.
            std::vector<std::shared_ptr<Context>> keyed;
            for (auto& entry : *s.contexts) keyed.push_back(entry.second);
            for (auto& c : keyed)
                if (c) c->Dispose();
            s.contexts->Clear();
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
    }
    s.context = std::make_shared<ApplicationContext>();
    s.contexts = std::make_unique<engine::Dictionary<std::string, std::shared_ptr<Context>>>();
}

}  // namespace Com::Vantor::Contexts
