/*
 * Holds the state behind the Java bridge: a registry of classes and recorded calls, the
 * Application info, and a queue of native messages. Calls run synchronously through Invoke, while
 * messages wait in the queue until Dispatch hands them to a receiver. Only the message queue and
 * its receivers are guarded by a mutex; the registry and the info have no lock and belong to the
 * main thread.
 */
#include "engine/platform/JavaBridge.h"

#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Registry {
    std::map<std::string, std::map<std::string, JavaClassRegistry::Method>> classes;
    // True for a class where calling an undefined method throws instead of returning null.
    std::map<std::string, bool> strict;
    std::vector<JavaCall> calls;
    bool debug = true;
};
// Process-wide registries outlive every static that unregisters at exit: never destroyed.
Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
}

ApplicationInfo& Info() {
    static ApplicationInfo info;
    return info;
}

struct Messages {
    std::mutex mutex;
    std::deque<std::tuple<std::string, std::string, std::string>> queue;
    // Keyed by registration id, so iteration goes from the oldest receiver to the newest.
    std::map<int, std::pair<std::string, NativeMessages::Receiver>> receivers;
    int next = 1;
};
Messages& Msg() {
    static Messages* m = new Messages;
    return *m;
}

}  // namespace

JavaBytes ToJavaBytes(std::string_view bytes) {
    JavaBytes out(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<int8_t>(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string FromJavaBytes(const JavaBytes& bytes) {
    std::string out(bytes.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]));
    return out;
}

void JavaClassRegistry::DefineClass(const std::string& className, bool lenient) {
    // Creates the entry only if it is absent: defining a class again keeps its methods and changes
    // just its strictness.
    Reg().classes[className];
    Reg().strict[className] = !lenient;
}
void JavaClassRegistry::DefineMethod(const std::string& className, const std::string& method, Method body) {
    // An unknown class is created on the way, without a strictness entry, and Invoke treats that
    // as lenient.
    Reg().classes[className][method] = std::move(body);
}
void JavaClassRegistry::RemoveClass(const std::string& className) {
    Reg().classes.erase(className);
    Reg().strict.erase(className);
}
bool JavaClassRegistry::HasClass(const std::string& className) { return Reg().classes.count(className) != 0; }
void JavaClassRegistry::Clear() {
    Reg().classes.clear();
    Reg().strict.clear();
    Reg().calls.clear();
    Reg().debug = true;
}
std::vector<JavaCall> JavaClassRegistry::Calls() { return Reg().calls; }
std::vector<JavaCall> JavaClassRegistry::CallsOf(const std::string& className, const std::string& method) {
    std::vector<JavaCall> out;
    for (const auto& c : Reg().calls)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}
void JavaClassRegistry::ClearCalls() { Reg().calls.clear(); }
void JavaClassRegistry::SetDebug(bool enabled) { Reg().debug = enabled; }
bool JavaClassRegistry::Debug() { return Reg().debug; }

JavaValue JavaClassRegistry::Invoke(const std::string& className, const std::string& method,
                                    std::vector<JavaValue> args) {
    Registry& r = Reg();
    // Recorded before any lookup, so calls that end in an exception show up in Calls() too.
    r.calls.push_back({className, method, args});
    auto cls = r.classes.find(className);
    if (cls == r.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
    auto m = cls->second.find(method);
    if (m == cls->second.end()) {
        if (!r.strict[className]) return std::monostate{};
        throw JavaException("java.lang.NoSuchMethodError: no static method " + method + " in " + className);
    }
    auto body = m->second;  // the body may redefine methods
    return body(args);
}

AndroidJavaClass::AndroidJavaClass(std::string className) : name_(std::move(className)) {
    // Checked only at binding; if the class is removed later, the next call throws from Invoke.
    if (!JavaClassRegistry::HasClass(name_)) throw JavaException("java.lang.ClassNotFoundException: " + name_);
}

std::optional<std::string> AndroidJavaClass::AsString(const JavaValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    if (auto p = std::get_if<std::string>(&v)) return *p;
    throw JavaException("Java result is not a string");
}


// The engine:: prefix selects the file-local function; a plain Info() here would name this member
// and recurse.
const ApplicationInfo& Application::Info() { return engine::Info(); }
void Application::SetInfo(ApplicationInfo info) { engine::Info() = std::move(info); }

int NativeMessages::Register(const std::string& objectName, Receiver receiver) {
    Messages& m = Msg();
    std::lock_guard lock(m.mutex);
    const int id = m.next++;
    m.receivers[id] = {objectName, std::move(receiver)};
    return id;
}

void NativeMessages::Unregister(int id) {
    Messages& m = Msg();
    std::lock_guard lock(m.mutex);
    m.receivers.erase(id);
}

void NativeMessages::Send(const std::string& objectName, const std::string& method, const std::string& text) {
    Messages& m = Msg();
    std::lock_guard lock(m.mutex);
    m.queue.emplace_back(objectName, method, text);
}

// Runs until the queue is empty, so messages that receivers send while it runs are delivered in
// the same call. A receiver that answers each message by sending another to itself would keep it
// from returning.
size_t NativeMessages::Dispatch() {
    Messages& m = Msg();
    size_t delivered = 0;
    for (;;) {
        std::tuple<std::string, std::string, std::string> message;
        // The receiver is copied and called after the lock is released. It may therefore Send,
        // Register or Unregister, even itself, without deadlocking on the non-recursive mutex.
        Receiver receiver;
        {
            std::lock_guard lock(m.mutex);
            if (m.queue.empty()) break;
            message = std::move(m.queue.front());
            m.queue.pop_front();
            // There is no break, so with several receivers under one name the newest registration
            // wins; once it is unregistered, the one before it gets the messages again.
            for (const auto& [id, entry] : m.receivers)
                if (entry.first == std::get<0>(message)) receiver = entry.second;
        }
        // Counts each message taken off the queue, including those dropped for lack of a receiver.
        ++delivered;
        if (!receiver) {
            Log::Warning("SendMessage: object " + std::get<0>(message) + " not found!");
            continue;
        }
        receiver(std::get<1>(message), std::get<2>(message));
    }
    return delivered;
}

// The id counter is not reset, so a stale id passed to Unregister later cannot remove a newer
// receiver.
void NativeMessages::Clear() {
    Messages& m = Msg();
    std::lock_guard lock(m.mutex);
    m.queue.clear();
    m.receivers.clear();
}

}  // namespace engine
