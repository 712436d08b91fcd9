#pragma once
// The MessagePack serializer: formatters per type, found through resolvers.
//
//   auto bytes = engine::MessagePackSerializer::Serialize(value);            // default options
//   auto copy  = engine::MessagePackSerializer::Deserialize<Foo>(bytes);
//   engine::MessagePackSerializer::DeserializeInto(bytes, existing);          // fill in place
//
// A formatter writes and reads one type. The read-into call (DeserializeInto) fills an existing
// object when the type's formatter can (IObjectIntoFormatter), otherwise it reads a new value
// and stores it over the target. A resolver answers the formatter of a type or none; a
// CompositeResolver asks its members in order. Typed look-ups are cached per type (one static slot
// per type); look-ups by std::type_index (callers that know a type only at run time) go through
// the resolver's own table. The StandardResolver serves bool, integers, float, double,
// std::string, bytes (std::vector<uint8_t>), enums (their number), and the generic
// std::vector, engine::Dictionary, std::map, std::optional and std::shared_ptr of served types.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/msgpack/MessagePackException.h"
#include "engine/msgpack/MessagePackReader.h"
#include "engine/msgpack/MessagePackWriter.h"

namespace engine {

class MessagePackSerializerOptions;
template <class T>
class IMessagePackFormatter;

// Records that want a call around their stored form (formatters call these; so does code that
// creates a record as if it had just been read).
class IMessagePackSerializationCallbackReceiver {
public:
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}

protected:
    virtual ~IMessagePackSerializationCallbackReceiver() = default;
};

// Untyped face of every formatter.
class IMessagePackFormatterBase {
public:
    virtual ~IMessagePackFormatterBase() = default;
    virtual std::type_index Type() const = 0;
    // True when the read-into call fills the given object instead of replacing it.
    virtual bool CanDeserializeInto() const { return false; }
    virtual void SerializeUntyped(MessagePackWriter& writer, const void* value,
                                  const MessagePackSerializerOptions& options) const = 0;
    // The read-into call on an instance of Type().
    virtual void DeserializeIntoUntyped(MessagePackReader& reader, const MessagePackSerializerOptions& options,
                                        void* target) const = 0;
};

template <class T>
class IMessagePackFormatter : public IMessagePackFormatterBase {
public:
    virtual void Serialize(MessagePackWriter& writer, const T& value, const MessagePackSerializerOptions& options) const = 0;
    virtual T Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const = 0;
    // Without the read-into interface: reads a new value and stores it over target.
    virtual void DeserializeInto(MessagePackReader& reader, const MessagePackSerializerOptions& options, T& target) const {
        target = Deserialize(reader, options);
    }

    std::type_index Type() const final { return std::type_index(typeid(T)); }
    void SerializeUntyped(MessagePackWriter& writer, const void* value,
                          const MessagePackSerializerOptions& options) const final {
        Serialize(writer, *static_cast<const T*>(value), options);
    }
    void DeserializeIntoUntyped(MessagePackReader& reader, const MessagePackSerializerOptions& options,
                                void* target) const final {
        DeserializeInto(reader, options, *static_cast<T*>(target));
    }
};

// A formatter that can fill an existing object (the read-into interface).
template <class T>
class IObjectIntoFormatter : public IMessagePackFormatter<T> {
public:
    bool CanDeserializeInto() const final { return true; }
    void DeserializeInto(MessagePackReader& reader, const MessagePackSerializerOptions& options,
                         T& target) const override = 0;
};

namespace detail {
uint64_t NextResolverId() noexcept;
[[noreturn]] void ThrowNoFormatter(const std::type_info& type);
std::string MessagePackTypeText(const std::type_info& type);
}  // namespace detail

class IFormatterResolver {
public:
    IFormatterResolver() : id_(detail::NextResolverId()) {}
    IFormatterResolver(const IFormatterResolver&) : id_(detail::NextResolverId()) {}
    IFormatterResolver& operator=(const IFormatterResolver&) { return *this; }
    virtual ~IFormatterResolver() = default;

    // The formatter of a type, or null when this resolver has none.
    virtual const IMessagePackFormatterBase* GetFormatter(std::type_index type) const = 0;

    // Typed look-up: asked of the resolver once per type, then answered from the type's slot.
    template <class T>
    [[gnu::always_inline]] const IMessagePackFormatter<T>* GetFormatter() const;
    // The formatter, or MessagePackSerializationException naming the type.
    template <class T>
    [[gnu::always_inline]] const IMessagePackFormatter<T>& GetFormatterWithVerify() const {
        const IMessagePackFormatter<T>* f = GetFormatter<T>();
        if (!f) detail::ThrowNoFormatter(typeid(T));
        return *f;
    }
    const IMessagePackFormatterBase& GetFormatterWithVerify(std::type_index type, const std::type_info& info) const;

    uint64_t ResolverId() const noexcept { return id_; }

private:
    // GetFormatter past the newest entry (`first`, the list's head when read).
    template <class T>
    const IMessagePackFormatter<T>* FindFormatter(const void* first) const;

    uint64_t id_;
};

class MessagePackSerializerOptions {
public:
    static constexpr int32_t kDefaultMaximumObjectGraphDepth = 500;

    explicit MessagePackSerializerOptions(const IFormatterResolver& resolver,
                                          int32_t maximumObjectGraphDepth = kDefaultMaximumObjectGraphDepth)
        : resolver_(&resolver), maxDepth_(maximumObjectGraphDepth) {}

    const IFormatterResolver& Resolver() const noexcept { return *resolver_; }
    int32_t MaximumObjectGraphDepth() const noexcept { return maxDepth_; }
    MessagePackSerializerOptions WithResolver(const IFormatterResolver& resolver) const {
        return MessagePackSerializerOptions(resolver, maxDepth_);
    }
    MessagePackSerializerOptions WithMaximumObjectGraphDepth(int32_t depth) const {
        return MessagePackSerializerOptions(*resolver_, depth);
    }

    // The standard resolver with the default depth.
    static const MessagePackSerializerOptions& Standard();

private:
    const IFormatterResolver* resolver_;
    int32_t maxDepth_;
};

// Asks each resolver in order; the first that has a formatter serves it. Answers are cached.
class CompositeResolver final : public IFormatterResolver {
public:
    explicit CompositeResolver(std::vector<const IFormatterResolver*> resolvers);
    ~CompositeResolver() override;
    const IMessagePackFormatterBase* GetFormatter(std::type_index type) const override;
    using IFormatterResolver::GetFormatter;

private:
    struct Cache;
    std::vector<const IFormatterResolver*> resolvers_;
    std::unique_ptr<Cache> cache_;
};

// ---------------------------------------------------------------------------------------------
// The standard resolver and its formatters.

class StandardResolver final : public IFormatterResolver {
public:
    static const StandardResolver& Instance();
    const IMessagePackFormatterBase* GetFormatter(std::type_index type) const override;
    using IFormatterResolver::GetFormatter;

    // Makes the standard formatter of T known to look-ups by type (done by every typed look-up).
    template <class T>
    static void Prepare();
    // Adds a formatter to the standard table (kept for the process); the first one for a type stays.
    static void Register(const IMessagePackFormatterBase* formatter);
};

namespace detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsStandardScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<uint8_t>>;

template <class T>
class ScalarFormatter final : public IMessagePackFormatter<T> {
public:
    void Serialize(MessagePackWriter& w, const T& v, const MessagePackSerializerOptions&) const override { Write(w, v); }
    T Deserialize(MessagePackReader& r, const MessagePackSerializerOptions&) const override { return Read(r); }
    // The write itself, for callers that know the formatter is this one.
    [[gnu::always_inline]] static void Write(MessagePackWriter& w, const T& v) {
        if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
            w.WriteBytes(v);
        else
            w.Write(v);
    }
    // The read itself, for callers that know the formatter is this one.
    static T Read(MessagePackReader& r) {
        if constexpr (std::is_same_v<T, bool>) return r.ReadBoolean();
        else if constexpr (std::is_same_v<T, int8_t>) return r.ReadSByte();
        else if constexpr (std::is_same_v<T, int16_t>) return r.ReadInt16();
        else if constexpr (std::is_same_v<T, int32_t>) return r.ReadInt32();
        else if constexpr (std::is_same_v<T, int64_t>) return r.ReadInt64();
        else if constexpr (std::is_same_v<T, uint8_t>) return r.ReadByte();
        else if constexpr (std::is_same_v<T, uint16_t>) return r.ReadUInt16();
        else if constexpr (std::is_same_v<T, uint32_t>) return r.ReadUInt32();
        else if constexpr (std::is_same_v<T, uint64_t>) return r.ReadUInt64();
        else if constexpr (std::is_same_v<T, float>) return r.ReadSingle();
        else if constexpr (std::is_same_v<T, double>) return r.ReadDouble();
        else if constexpr (std::is_same_v<T, std::string>) return r.ReadString();
        else return r.ReadBytes();
    }
};

// The standard table's formatter of a scalar T.
template <class T>
inline const ScalarFormatter<T> kStandardScalar{};

// f.Serialize(w, v, o); written in place when f is the standard scalar formatter.
template <class T>
[[gnu::always_inline]] inline void SerializeWith(const IMessagePackFormatter<T>& f, MessagePackWriter& w, const T& v,
                          const MessagePackSerializerOptions& o) {
    if constexpr (kIsStandardScalar<T>) {
        if (&f == &kStandardScalar<T>) return ScalarFormatter<T>::Write(w, v);
    }
    f.Serialize(w, v, o);
}

template <class E>
class EnumFormatter final : public IMessagePackFormatter<E> {
    using U = std::underlying_type_t<E>;

public:
    void Serialize(MessagePackWriter& w, const E& v, const MessagePackSerializerOptions&) const override {
        if constexpr (std::is_signed_v<U>)
            w.Write(static_cast<int64_t>(v));
        else
            w.Write(static_cast<uint64_t>(v));
    }
    E Deserialize(MessagePackReader& r, const MessagePackSerializerOptions& o) const override {
        return static_cast<E>(ScalarFormatter<U>().Deserialize(r, o));
    }
};

// std::vector<T>: array; nil reads as empty.
template <class V>
class VectorFormatter final : public IMessagePackFormatter<V> {
    using T = typename V::value_type;

public:
    void Serialize(MessagePackWriter& w, const V& v, const MessagePackSerializerOptions& o) const override {
        const auto& f = o.Resolver().template GetFormatterWithVerify<T>();
        w.WriteArrayHeader(static_cast<uint32_t>(v.size()));
        for (const auto& e : v) {
            w.ThrowIfCancellationRequested();
            SerializeWith(f, w, e, o);
        }
    }
    V Deserialize(MessagePackReader& r, const MessagePackSerializerOptions& o) const override {
        V out;
        if (r.TryReadNil()) return out;
        const auto& f = o.Resolver().template GetFormatterWithVerify<T>();
        const int32_t n = r.ReadArrayHeader();
        MessagePackReader::DepthScope depth(r);
        out.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) out.push_back(f.Deserialize(r, o));
        return out;
    }
    // Numbers are read into a spare buffer of the calling thread that is then swapped with the
    // target: the target changes only once the whole array has been read (as with a plain read),
    // and neither buffer is reallocated while the counts stay within their capacities.
    void DeserializeInto(MessagePackReader& r, const MessagePackSerializerOptions& o, V& target) const override {
        if constexpr (std::is_arithmetic_v<T> && kIsStandardScalar<T>) {
            if (r.TryReadNil()) {
                target.clear();
                return;
            }
            const auto& f = o.Resolver().template GetFormatterWithVerify<T>();
            const int32_t n = r.ReadArrayHeader();
            MessagePackReader::DepthScope depth(r);
            thread_local V spare;
            spare.clear();
            spare.reserve(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) spare.push_back(f.Deserialize(r, o));
            target.swap(spare);
        } else {
            target = Deserialize(r, o);
        }
    }
};

// Map-like containers: a map; nil reads as empty; a repeated key fails.
template <class M, class K, class V>
class MapFormatter final : public IMessagePackFormatter<M> {
public:
    void Serialize(MessagePackWriter& w, const M& m, const MessagePackSerializerOptions& o) const override {
        const auto& kf = o.Resolver().template GetFormatterWithVerify<K>();
        const auto& vf = o.Resolver().template GetFormatterWithVerify<V>();
        uint32_t count;
        if constexpr (requires { m.Count(); })
            count = static_cast<uint32_t>(m.Count());
        else
            count = static_cast<uint32_t>(m.size());
        w.WriteMapHeader(count);
        for (const auto& kv : m) {
            w.ThrowIfCancellationRequested();
            SerializeWith(kf, w, kv.first, o);
            SerializeWith(vf, w, kv.second, o);
        }
    }
    M Deserialize(MessagePackReader& r, const MessagePackSerializerOptions& o) const override {
        M out;
        if (r.TryReadNil()) return out;
        const auto& kf = o.Resolver().template GetFormatterWithVerify<K>();
        const auto& vf = o.Resolver().template GetFormatterWithVerify<V>();
        const int32_t n = r.ReadMapHeader();
        MessagePackReader::DepthScope depth(r);
        for (int32_t i = 0; i < n; ++i) {
            K k = kf.Deserialize(r, o);
            V v = vf.Deserialize(r, o);
            if constexpr (requires { out.Add(std::move(k), std::move(v)); }) {
                out.Add(std::move(k), std::move(v));
            } else {
                if (!out.emplace(std::move(k), std::move(v)).second)
                    throw MessagePackSerializationException("A MessagePack map holds the same key twice.");
            }
        }
        return out;
    }
};

// std::optional<T>: nil for none.
template <class T>
class OptionalFormatter final : public IMessagePackFormatter<std::optional<T>> {
public:
    void Serialize(MessagePackWriter& w, const std::optional<T>& v, const MessagePackSerializerOptions& o) const override {
        if (!v) {
            w.WriteNil();
            return;
        }
        SerializeWith(o.Resolver().template GetFormatterWithVerify<T>(), w, *v, o);
    }
    std::optional<T> Deserialize(MessagePackReader& r, const MessagePackSerializerOptions& o) const override {
        if (r.TryReadNil()) return std::nullopt;
        return o.Resolver().template GetFormatterWithVerify<T>().Deserialize(r, o);
    }
};

// std::shared_ptr<T> (a reference): nil for null; reading into a present object fills it when T's
// formatter can, otherwise a new object is made.
template <class T>
class SharedPtrFormatter final : public IObjectIntoFormatter<std::shared_ptr<T>> {
public:
    void Serialize(MessagePackWriter& w, const std::shared_ptr<T>& v, const MessagePackSerializerOptions& o) const override {
        if (!v) {
            w.WriteNil();
            return;
        }
        SerializeWith(o.Resolver().template GetFormatterWithVerify<T>(), w, *v, o);
    }
    std::shared_ptr<T> Deserialize(MessagePackReader& r, const MessagePackSerializerOptions& o) const override {
        if (r.TryReadNil()) return nullptr;
        return std::make_shared<T>(o.Resolver().template GetFormatterWithVerify<T>().Deserialize(r, o));
    }
    void DeserializeInto(MessagePackReader& r, const MessagePackSerializerOptions& o,
                         std::shared_ptr<T>& target) const override {
        if (r.TryReadNil()) {
            target = nullptr;
            return;
        }
        const auto& f = o.Resolver().template GetFormatterWithVerify<T>();
        if (target && f.CanDeserializeInto()) {
            f.DeserializeInto(r, o, *target);
            return;
        }
        if constexpr (std::is_default_constructible_v<T>) {
            auto fresh = std::make_shared<T>();
            f.DeserializeInto(r, o, *fresh);
            target = std::move(fresh);
        } else {
            target = std::make_shared<T>(f.Deserialize(r, o));
        }
    }
};

template <class T>
struct StandardGeneric {
    static const IMessagePackFormatter<T>* Make() { return nullptr; }
};
template <class T, class A>
struct StandardGeneric<std::vector<T, A>> {
    static const IMessagePackFormatter<std::vector<T, A>>* Make() {
        if constexpr (std::is_same_v<T, uint8_t>)
            return nullptr;
        else
            return new VectorFormatter<std::vector<T, A>>();
    }
};
template <class K, class V, class H, class E>
struct StandardGeneric<Dictionary<K, V, H, E>> {
    static const IMessagePackFormatter<Dictionary<K, V, H, E>>* Make() {
        return new MapFormatter<Dictionary<K, V, H, E>, K, V>();
    }
};
template <class K, class V, class C, class A>
struct StandardGeneric<std::map<K, V, C, A>> {
    static const IMessagePackFormatter<std::map<K, V, C, A>>* Make() {
        return new MapFormatter<std::map<K, V, C, A>, K, V>();
    }
};
template <class T>
struct StandardGeneric<std::optional<T>> {
    static const IMessagePackFormatter<std::optional<T>>* Make() { return new OptionalFormatter<T>(); }
};
template <class T>
struct StandardGeneric<std::shared_ptr<T>> {
    static const IMessagePackFormatter<std::shared_ptr<T>>* Make() { return new SharedPtrFormatter<T>(); }
};

// The formatters of T found so far, one entry per resolver, newest first (entries live for the
// process and stay reachable from the head).
template <class T>
struct FormatterSlot {
    struct Entry {
        uint64_t resolver;
        const IMessagePackFormatter<T>* formatter;
        const Entry* next;
    };
    static inline std::atomic<const Entry*> head{nullptr};
};

}  // namespace detail

template <class T>
void StandardResolver::Prepare() {
    if constexpr (detail::kIsStandardScalar<T>) {
        return;  // in the table from the start
    } else if constexpr (std::is_enum_v<T>) {
        static const bool once = (Register(new detail::EnumFormatter<T>()), true);
        (void)once;
    } else {
        static const bool once = [] {
            if (const auto* f = detail::StandardGeneric<T>::Make()) Register(f);
            return true;
        }();
        (void)once;
    }
}

template <class T>
inline const IMessagePackFormatter<T>* IFormatterResolver::GetFormatter() const {
    // The newest entry answers at once (one resolver in use is the common case).
    using Slot = detail::FormatterSlot<T>;
    const typename Slot::Entry* head = Slot::head.load(std::memory_order_acquire);
    if (head && head->resolver == id_) [[likely]]
        return head->formatter;
    return FindFormatter<T>(head);
}

template <class T>
[[gnu::noinline]] const IMessagePackFormatter<T>* IFormatterResolver::FindFormatter(const void* first) const {
    using Slot = detail::FormatterSlot<T>;
    const auto* head = static_cast<const typename Slot::Entry*>(first);
    for (const auto* e = head; e; e = e->next)
        if (e->resolver == id_) return e->formatter;
    StandardResolver::Prepare<T>();
    const auto* f = static_cast<const IMessagePackFormatter<T>*>(GetFormatter(std::type_index(typeid(T))));
    // A miss is answered again by the resolver next time (it may learn the type later).
    if (!f) return nullptr;
    auto* entry = new typename Slot::Entry{id_, f, head};
    while (!Slot::head.compare_exchange_weak(head, entry, std::memory_order_acq_rel)) entry->next = head;
    return f;
}

// ---------------------------------------------------------------------------------------------

class MessagePackSerializer {
public:
    // The options every call without options uses (the standard ones until replaced at start-up).
    static const MessagePackSerializerOptions& DefaultOptions();
    static void SetDefaultOptions(const MessagePackSerializerOptions& options);

    template <class T>
    static void Serialize(MessagePackWriter& writer, const T& value, const MessagePackSerializerOptions& options) {
        options.Resolver().template GetFormatterWithVerify<T>().Serialize(writer, value, options);
    }
    template <class T>
    static std::vector<uint8_t> Serialize(const T& value, const MessagePackSerializerOptions* options = nullptr) {
        // A large value is written into room for the size the last one of its type took, not
        // grown into; a result under half its room is shrunk (growing leaves no more spare).
        static std::atomic<size_t> lastSize{0};
        constexpr size_t kReserveFrom = size_t{64} << 10;
        std::vector<uint8_t> out;
        const size_t hint = lastSize.load(std::memory_order_relaxed);
        if (hint >= kReserveFrom) out.reserve(hint);
        {
            MessagePackWriter w(out);
            Serialize(w, value, options ? *options : DefaultOptions());
        }
        lastSize.store(out.size(), std::memory_order_relaxed);
        if (hint >= kReserveFrom && out.size() < out.capacity() / 2) out.shrink_to_fit();
        return out;
    }

    template <class T>
    static T Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) {
        return options.Resolver().template GetFormatterWithVerify<T>().Deserialize(reader, options);
    }
    template <class T>
    static T Deserialize(std::span<const uint8_t> bytes, const MessagePackSerializerOptions* options = nullptr) {
        const auto& o = options ? *options : DefaultOptions();
        MessagePackReader r(bytes, o.MaximumObjectGraphDepth());
        return Deserialize<T>(r, o);
    }

    // The read-into call: fills target in place when T's formatter can, else stores a new value.
    template <class T>
    static void DeserializeInto(MessagePackReader& reader, const MessagePackSerializerOptions& options, T& target) {
        options.Resolver().template GetFormatterWithVerify<T>().DeserializeInto(reader, options, target);
    }
    template <class T>
    static void DeserializeInto(std::span<const uint8_t> bytes, T& target,
                                const MessagePackSerializerOptions* options = nullptr) {
        const auto& o = options ? *options : DefaultOptions();
        MessagePackReader r(bytes, o.MaximumObjectGraphDepth());
        DeserializeInto(r, o, target);
    }
};

}  // namespace engine
