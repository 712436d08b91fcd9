#pragma once
// The engine's Java bridge, as a headless stand-in: Java classes are registered in a registry
// with their static methods (functions over JavaValue), and every call is recorded.
//
// Binding a class that is not registered throws JavaException, as a missing Java class does.
// Calling a method the class lacks returns null for a lenient class (the default: a recorded
// stand-in of void methods) and throws JavaException for a strict one. Byte arrays cross as Java bytes:
// signed, each keeping its bit pattern (200 travels as -56).
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashReport.h"

namespace engine {

class JavaException : public Exception {
public:
    explicit JavaException(const std::string& message) : Exception(message) {}
    const char* TypeName() const noexcept override { return "AndroidJavaException"; }
};

using JavaBytes = std::vector<int8_t>;
// null, a Java string, int, long, boolean or byte[].
using JavaValue = std::variant<std::monostate, std::string, int32_t, int64_t, bool, JavaBytes>;

struct JavaCall {
    std::string className;
    std::string method;
    std::vector<JavaValue> args;
};

JavaBytes ToJavaBytes(std::string_view bytes);
std::string FromJavaBytes(const JavaBytes& bytes);

class JavaClassRegistry {
public:
    using Method = std::function<JavaValue(const std::vector<JavaValue>&)>;

    // Declares the class (bindable) without methods, or adds/replaces one static method.
    static void DefineClass(const std::string& className, bool lenient = true);
    static void DefineMethod(const std::string& className, const std::string& method, Method body);
    static void RemoveClass(const std::string& className);
    static bool HasClass(const std::string& className);
    // Removes every class and forgets the calls.
    static void Clear();

    static std::vector<JavaCall> Calls();
    static std::vector<JavaCall> CallsOf(const std::string& className, const std::string& method);
    static void ClearCalls();

    // The engine's bridge debug output; only recorded here.
    static void SetDebug(bool enabled);
    static bool Debug();

    static JavaValue Invoke(const std::string& className, const std::string& method, std::vector<JavaValue> args);
};

// A bound Java class. The constructor throws JavaException for a class that is not there.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);
    const std::string& Name() const { return name_; }

    template <class... Args>
    JavaValue CallStatic(const std::string& method, Args&&... args) const {
        return JavaClassRegistry::Invoke(name_, method, {JavaValue(std::forward<Args>(args))...});
    }
    // Results converted like the engine's generic call: a null string is nullopt; a value of
    // another kind is a JavaException.
    template <class... Args>
    std::optional<std::string> CallStaticString(const std::string& method, Args&&... args) const {
        return AsString(CallStatic(method, std::forward<Args>(args)...));
    }
    template <class R, class... Args>
    R CallStaticAs(const std::string& method, Args&&... args) const {
        return As<R>(CallStatic(method, std::forward<Args>(args)...));
    }

    static std::optional<std::string> AsString(const JavaValue& v);
    template <class R>
    static R As(const JavaValue& v) {
        if (auto p = std::get_if<R>(&v)) return *p;
        if constexpr (std::is_same_v<R, int64_t>) {
            if (auto p = std::get_if<int32_t>(&v)) return *p;
        }
        if constexpr (std::is_same_v<R, JavaBytes>) {
            if (std::holds_alternative<std::monostate>(v)) return {};
        }
        throw JavaException("Java result has another type");
    }

private:
    std::string name_;
};



// Messages from the native side: (object name, method, one text), queued from any thread and
// delivered on the main thread by Dispatch(), to the receiver registered under the object name.
// A message for an object with no receiver is dropped (as the engine does), with a warning.
class NativeMessages {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    static int Register(const std::string& objectName, Receiver receiver);
    static void Unregister(int id);
    static void Send(const std::string& objectName, const std::string& method, const std::string& text);
    // Delivers every queued message, in order; the number delivered.
    static size_t Dispatch();
    static void Clear();
};

}  // namespace engine
