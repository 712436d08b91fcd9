#pragma once
// Templates written as data: object trees in JSON whose components are named types registered
// here, with their fields set from values or from references to objects of the same tree.
//
//   {"templates": [{"name": "Dialog/Hello",
//                   "root": {"components": [{"type": "Hello", "fields": {"title": "Title/Text"}}],
//                            "children": [{"name": "Title", "active": true,
//                                          "components": [{"type": "Text", "fields": {"text": "hi"}}]}]}}]}
//
// A reference field names a path under the template's root ("" or "." for the root itself) and
// takes that object, its transform or its component of the field's type; a listener field names
// the object whose event (a button's click) calls one of the component's handlers. A template whose JSON
// names an unknown type or field, a value of the wrong kind, a path that is not in its tree, a
// reference to an object holding no component of the field's type or a tree deeper than kMaxDepth levels below its root is refused as a whole (the reason logged and
// returned); the others still register.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class TemplateData {
public:
    static constexpr int kMaxDepth = 128;
    // A field's value as written: a string (also a path), a number or a bool, a list of strings
    // or a list of numbers.
    struct Value {
        enum class Kind { String, Number, Bool, List, Numbers } kind = Kind::String;
        std::string text;
        double number = 0;
        bool flag = false;
        std::vector<std::string> list;
        std::vector<double> numbers;
    };
    // Sets one field of a component; false (with `error`) when the value does not fit.
    using Setter = std::function<bool(Component&, const Value&, GameObject& root, std::string& error)>;
    enum class Expect { String, Number, Bool, Path, PathList, StringList, Vector2, Vector3, NumberList };
    struct FieldEntry {
        Expect expect = Expect::String;
        Setter set;
        std::function<bool(const Value&, std::string& error)> validate;  // plain fields: the value fits
        // References: true when a component type (given by its raiser) is the one referred to;
        // none when any object will do.
        std::function<bool(const std::function<void()>& raise)> takes;
    };

    // Binds the fields of a T: the component itself, or an object inside it (Nested).
    template <class T>
    class Binder {
    public:
        using Access = std::function<T&(Component&)>;
        explicit Binder(std::map<std::string, FieldEntry>* fields, Access access = nullptr) : fields_(fields), access_(std::move(access)) {
            if constexpr (std::is_base_of_v<Component, T>)
                if (!access_) access_ = [](Component& c) -> T& { return static_cast<T&>(c); };
        }
        // A plain field: std::string, bool, a number or enumeration type, a 2- or 3-vector, a list
        // of strings or of numbers. A member of a base of T is set on T.
        template <class V, class B>
        Binder& Field(const std::string& name, V B::*member) {
            static_assert(std::is_base_of_v<B, T>);
            (*fields_)[name] = {ExpectOf<V>(),
                                [access = access_, member](Component& c, const Value& v, GameObject&, std::string& error) {
                                    return Assign(access(c).*member, v, error);
                                },
                                [](const Value& v, std::string& error) { return Fits<V>(v, error); },
                                nullptr};
            return *this;
        }
        // A reference to an object of the tree: Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>,
        // or a list of them.
        template <class U, class B>
        Binder& Ref(const std::string& name, engine::Ref<U> B::*member) {
            static_assert(std::is_base_of_v<B, T>);
            (*fields_)[name] = {Expect::Path, [access = access_, member](Component& c, const Value& v, GameObject& root, std::string& error) {
                                    U* found = Resolve<U>(root, v.text);
                                    if (!found) return Fail(error, "\"" + v.text + "\" to hold one");
                                    access(c).*member = engine::Ref<U>(found);
                                    return true;
                                },
                                nullptr, Takes<U>()};
            return *this;
        }
        // The same for a plain pointer to an object of the tree (it lives as long as the tree).
        template <class U, class B>
        Binder& Ptr(const std::string& name, U* B::*member) {
            static_assert(std::is_base_of_v<B, T>);
            (*fields_)[name] = {Expect::Path, [access = access_, member](Component& c, const Value& v, GameObject& root, std::string& error) {
                                    U* found = Resolve<U>(root, v.text);
                                    if (!found) return Fail(error, "\"" + v.text + "\" to hold one");
                                    access(c).*member = found;
                                    return true;
                                },
                                nullptr, Takes<U>()};
            return *this;
        }
        // A template by its registered name, looked up when an instance is built (it may be
        // registered after this template).
        Binder& TemplateField(const std::string& name, engine::Template T::*member) {
            (*fields_)[name] = {Expect::String, [access = access_, member](Component& c, const Value& v, GameObject&, std::string& error) {
                                    if (!engine::Template::IsRegistered(v.text)) return Fail(error, "a registered template \"" + v.text + "\"");
                                    access(c).*member = engine::Template::Get(v.text);
                                    return true;
                                },
                                [](const Value& v, std::string& error) { return !v.text.empty() || Fail(error, "a template name"); },
                                nullptr};
            return *this;
        }
        // A handler of this component added to an event of the component at a path (a button's
        // onClick): {"onGuest": "Buttons/Guest"}.
        template <class U, class E>
        Binder& Listen(const std::string& name, E U::*event, void (T::*method)()) {
            (*fields_)[name] = {Expect::Path, [access = access_, event, method](Component& c, const Value& v, GameObject& root, std::string& error) {
                                    U* found = Resolve<U>(root, v.text);
                                    if (!found) return Fail(error, "\"" + v.text + "\" to hold one");
                                    (found->*event) += typename E::Handler(&access(c), method);
                                    return true;
                                },
                                nullptr, Takes<U>()};
            return *this;
        }
        template <class U, class B>
        Binder& Refs(const std::string& name, std::vector<engine::Ref<U>> B::*member) {
            static_assert(std::is_base_of_v<B, T>);
            (*fields_)[name] = {Expect::PathList, [access = access_, member](Component& c, const Value& v, GameObject& root, std::string& error) {
                                    auto& out = access(c).*member;
                                    out.clear();
                                    for (const auto& path : v.list) {
                                        U* found = Resolve<U>(root, path);
                                        if (!found) return Fail(error, "\"" + path + "\" to hold one");
                                        out.emplace_back(found);
                                    }
                                    return true;
                                },
                                nullptr, Takes<U>()};
            return *this;
        }
        // The fields of an object held by this one (a list's settings), bound under the same
        // component type.
        template <class S, class O>
        Binder<S> Nested(S O::*outer) {
            static_assert(std::is_base_of_v<O, T>);
            return Binder<S>(fields_, [access = access_, outer](Component& c) -> S& { return access(c).*outer; });
        }

    private:
        std::map<std::string, FieldEntry>* fields_;
        Access access_;
    };

    // Registers (or replaces) a component type by name; returns its binder for fields.
    template <class T>
    static Binder<T> RegisterComponent(const std::string& name) {
        auto& type = Types()[name];
        type.add = [](GameObject& go) -> Component* {
            if constexpr (std::is_same_v<T, Transform>)
                return go.GetTransform();
            else
                return go.AddComponent<T>();
        };
        type.raise = [] { throw static_cast<T*>(nullptr); };
        type.fields.clear();
        return Binder<T>(&type.fields);
    }
    static bool IsRegistered(std::string_view type);

    // Registers every template of the text; the names registered, and one line per refusal.
    struct Result {
        std::vector<std::string> registered;
        std::vector<std::string> errors;
    };
    static Result RegisterFromJson(std::string_view text);
    // Registers the templates of the packaged file "<resources>/<name>.json" (a name that would
    // leave the resources folder finds nothing); true when the file holds the template `name`.
    // A missing file is false, quietly; an unreadable one or one without `name` is logged.
    static bool RegisterPackaged(std::string_view name);

    template <class U>
    static U* Resolve(GameObject& root, const std::string& path) {
        Transform* t = path.empty() || path == "." ? root.GetTransform() : root.GetTransform()->Find(path);
        if (!t) return nullptr;
        if constexpr (std::is_same_v<U, GameObject>)
            return t->GetGameObject();
        else if constexpr (std::is_same_v<U, Transform>)
            return t;
        else
            return t->GetGameObject()->GetComponent<U>();
    }

private:
    struct Type {
        std::function<Component*(GameObject&)> add;
        std::function<void()> raise;  // throws a null T*: caught as a U* exactly when T is a U
        std::map<std::string, FieldEntry> fields;
    };
    template <class U>
    static std::function<bool(const std::function<void()>&)> Takes() {
        if constexpr (std::is_same_v<U, GameObject> || std::is_same_v<U, Transform>)
            return nullptr;
        else
            return [](const std::function<void()>& raise) {
                // One throw per component type: the answer is kept by the raiser's own type.
                static thread_local std::vector<std::pair<const std::type_info*, bool>> known;
                const std::type_info* raiser = &raise.target_type();
                for (const auto& [type, takes] : known)
                    if (*type == *raiser) return takes;
                bool takes = false;
                try {
                    raise();
                } catch (U*) {
                    takes = true;
                } catch (...) {
                }
                known.emplace_back(raiser, takes);
                return takes;
            };
    }
    static std::map<std::string, Type, std::less<>>& Types();
    static bool Fail(std::string& error, const std::string& expected) {
        error = "needs " + expected;
        return false;
    }
    template <class V>
    struct IsNumberList : std::false_type {};
    template <class N>
    struct IsNumberList<std::vector<N>> : std::bool_constant<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>> {};
    template <class V>
    static constexpr Expect ExpectOf() {
        if constexpr (std::is_same_v<V, std::string>)
            return Expect::String;
        else if constexpr (std::is_same_v<V, std::vector<std::string>>)
            return Expect::StringList;
        else if constexpr (std::is_same_v<V, engine::Vector2>)
            return Expect::Vector2;
        else if constexpr (std::is_same_v<V, engine::Vector3>)
            return Expect::Vector3;
        else if constexpr (std::is_same_v<V, bool>)
            return Expect::Bool;
        else if constexpr (IsNumberList<V>::value)
            return Expect::NumberList;
        else
            return Expect::Number;
    }
    // Whether Assign would take the value, without a copy of a text or a list of them.
    template <class V>
    static bool Fits(const Value& v, std::string& error) {
        if constexpr (std::is_same_v<V, std::string>)
            return v.kind == Value::Kind::String || Fail(error, "a string");
        else if constexpr (std::is_same_v<V, std::vector<std::string>>)
            return v.kind == Value::Kind::List || Fail(error, "a list of strings");
        else {
            V probe{};
            return Assign(probe, v, error);
        }
    }
    template <class V>
    static bool Assign(V& out, const Value& v, std::string& error) {
        if constexpr (std::is_same_v<V, std::string>) {
            if (v.kind != Value::Kind::String) return Fail(error, "a string");
            out = v.text;
        } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            if (v.kind != Value::Kind::List) return Fail(error, "a list of strings");
            out = v.list;
        } else if constexpr (std::is_same_v<V, engine::Vector2>) {
            if (v.kind != Value::Kind::Numbers || v.numbers.size() != 2) return Fail(error, "two numbers");
            out = engine::Vector2{static_cast<float>(v.numbers[0]), static_cast<float>(v.numbers[1])};
        } else if constexpr (std::is_same_v<V, engine::Vector3>) {
            if (v.kind != Value::Kind::Numbers || v.numbers.size() != 3) return Fail(error, "three numbers");
            out = engine::Vector3{static_cast<float>(v.numbers[0]), static_cast<float>(v.numbers[1]), static_cast<float>(v.numbers[2])};
        } else if constexpr (std::is_same_v<V, bool>) {
            if (v.kind != Value::Kind::Bool) return Fail(error, "true or false");
            out = v.flag;
        } else if constexpr (IsNumberList<V>::value) {
            if (v.kind != Value::Kind::Numbers) return Fail(error, "a list of numbers");
            V parsed(v.numbers.size());
            for (size_t i = 0; i < v.numbers.size(); ++i) {
                Value one;
                one.kind = Value::Kind::Number;
                one.number = v.numbers[i];
                if (!Assign(parsed[i], one, error)) return false;
            }
            out = std::move(parsed);
        } else if constexpr (std::is_enum_v<V>) {
            std::underlying_type_t<V> raw{};
            if (!Assign(raw, v, error)) return false;
            out = static_cast<V>(raw);
        } else if constexpr (std::is_arithmetic_v<V>) {
            if (v.kind != Value::Kind::Number) return Fail(error, "a number");
            if constexpr (std::is_integral_v<V>) {
                const bool whole = v.number == static_cast<double>(static_cast<long long>(v.number));
                if (!(v.number >= static_cast<double>(std::numeric_limits<V>::lowest()) &&
                      v.number <= static_cast<double>(std::numeric_limits<V>::max())) ||
                    !whole)
                    return Fail(error, "a whole number in range");
            }
            out = static_cast<V>(v.number);
        } else {
            static_assert(sizeof(V) == 0, "a field type the template data cannot set");
        }
        return true;
    }
};

}  // namespace engine
