#pragma once
// Type descriptors: one registry of what code walks by name at run time (the data synchroniser's
// dotted paths, record transfer, CSV and JSON binding).
//
// A record is described next to its type, once, at namespace scope:
//
//   struct Reward { int32_t id = 0; std::string name; std::vector<Item> items; };
//   ENGINE_REFLECT(Reward, ENGINE_FIELD(id).Key(0), ENGINE_PROP(name).Key("nm"), ENGINE_FIELD(items))
//
// or inside the class (private members, class templates): ENGINE_REFLECT_FRIEND(Reward, ...);
// a derived record: ENGINE_REFLECT_DERIVED(Chest, Reward, ...) (inherited members follow its own);
// or by hand: a static Describe(engine::RecordBuilder<T>&) / an EngineReflect(RecordBuilder<T>&)
// found by argument-dependent lookup (also to declare Implements<I>() and type attributes).
// Members keep declaration order. ENGINE_FIELD is a field, ENGINE_PROP a data member that the
// runtime model calls a property, ENGINE_PROPERTY(name, getter, setter) a property with accessors
// (member functions or callables; setter nullptr for read-only), ENGINE_STATIC a static member.
// Modifiers: .Key(int) / .Key("text") serializer key, .Ignore(), .PrimaryKey(), .ReadOnly(),
// .AsBytes() (a std::string holding bytes), .Attr(attribute derived from engine::Attribute). Enums: ENGINE_REFLECT_ENUM(Color, Red, Green, Blue).
//
// engine::TypeOf<T>() gives the descriptor of any T: built on first use (thread-safe), never
// before. Supported without declaration: bool, the integer types, float, double, std::string,
// bytes (std::vector<uint8_t>), enums (values only, names when declared), std::vector<T>,
// engine::Dictionary<K,V>, std::map<K,V>, std::unordered_map<K,V>, std::optional<T> (nullable
// value), std::shared_ptr<T> (reference that may be null). Other undeclared types are Opaque
// (created, copied, compared; no members). Other containers join by specialising
// engine::TypeTraits<T> (see the *TypeTraits helpers at the end).
//
// Everything works on untyped pointers to instances (void*) plus their descriptor; Box owns one
// untyped value.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"

namespace engine {

enum class TypeKind : uint8_t {
    Opaque,
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Bytes,
    Enum,
    Record,
    List,
    Dictionary,
    Optional,
    SharedPtr,
};
const char* TypeKindName(TypeKind kind);

enum class MemberFlags : uint32_t {
    None = 0,
    Stored = 1 << 0,     // serialised (all fields and properties unless ignored)
    Ignored = 1 << 1,    // not serialised
    Key = 1 << 2,        // primary key of a stored row
    ReadOnly = 1 << 3,   // no setter
    Static = 1 << 4,     // belongs to the type
    Property = 1 << 5,   // a property (else a field)
    Accessors = 1 << 6,  // reached through getter/setter only (no address)
    BytesText = 1 << 7,  // a std::string that holds bytes (a protobuf bytes field)
};
constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr MemberFlags operator&(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr MemberFlags operator~(MemberFlags a) { return static_cast<MemberFlags>(~static_cast<uint32_t>(a)); }
constexpr bool Any(MemberFlags f) { return static_cast<uint32_t>(f) != 0; }

// Base of annotation objects attached to members and types (found by kind, derived kinds too).
struct Attribute {
    virtual ~Attribute() = default;
};

class TypeDescriptor;
using TypeRef = const TypeDescriptor& (*)();
template <class T>
const TypeDescriptor& TypeOf();

class Attributes {
public:
    template <class A>
    const A* Find() const {
        for (const auto& a : items_)
            if (const A* p = dynamic_cast<const A*>(a.get())) return p;
        return nullptr;
    }
    template <class A>
    std::vector<const A*> FindAll() const {
        std::vector<const A*> out;
        for (const auto& a : items_)
            if (const A* p = dynamic_cast<const A*>(a.get())) out.push_back(p);
        return out;
    }
    void Add(std::shared_ptr<const Attribute> a) { items_.push_back(std::move(a)); }
    bool Empty() const noexcept { return items_.empty(); }

private:
    std::vector<std::shared_ptr<const Attribute>> items_;
};

// An owned value of a described type.
class Box {
public:
    Box() = default;
    Box(const TypeDescriptor& type, void* value) noexcept : type_(&type), value_(value) {}
    template <class T>
    static Box Of(T value);
    Box(const Box& o);
    Box(Box&& o) noexcept : type_(o.type_), value_(o.value_) {
        o.type_ = nullptr;
        o.value_ = nullptr;
    }
    Box& operator=(const Box& o);
    Box& operator=(Box&& o) noexcept;
    ~Box() {
        if (value_) Destroy();
    }

    const TypeDescriptor* Type() const noexcept { return type_; }
    void* Get() noexcept { return value_; }
    const void* Get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != nullptr; }
    template <class T>
    T* As() noexcept;
    template <class T>
    const T* As() const noexcept;
    // The value as T; InvalidCastException-like InvalidOperationException when it is not a T.
    template <class T>
    T& Ref();

private:
    void Destroy() noexcept;
    const TypeDescriptor* type_ = nullptr;
    void* value_ = nullptr;
};

namespace detail {
// A descriptor reached through a TypeRef, remembered after the first call (copies keep it).
class LazyType {
public:
    explicit LazyType(TypeRef ref) noexcept : ref_(ref) {}
    LazyType(const LazyType& o) noexcept : ref_(o.ref_), resolved_(o.resolved_.load(std::memory_order_acquire)) {}
    LazyType& operator=(const LazyType& o) noexcept {
        ref_ = o.ref_;
        resolved_.store(o.resolved_.load(std::memory_order_acquire), std::memory_order_release);
        return *this;
    }
    const TypeDescriptor& Get() const {
        if (const TypeDescriptor* t = resolved_.load(std::memory_order_acquire)) return *t;
        const TypeDescriptor& t = ref_();
        resolved_.store(&t, std::memory_order_release);
        return t;
    }

private:
    TypeRef ref_;
    mutable std::atomic<const TypeDescriptor*> resolved_{nullptr};
};
}  // namespace detail

class MemberDescriptor {
public:
    using AddressFn = std::function<void*(void* obj)>;
    using GetFn = std::function<void(const void* obj, void* out)>;
    using SetFn = std::function<void(void* obj, const void* value)>;

    MemberDescriptor(std::string name, TypeRef type, MemberFlags flags, AddressFn address, GetFn get, SetFn set);

    const std::string& Name() const noexcept { return name_; }
    const TypeDescriptor& Type() const { return type_.Get(); }
    MemberFlags Flags() const noexcept { return flags_; }
    bool Has(MemberFlags f) const noexcept { return Any(flags_ & f); }
    bool IsStored() const noexcept { return Has(MemberFlags::Stored) && !Has(MemberFlags::Ignored); }
    bool IsIgnored() const noexcept { return Has(MemberFlags::Ignored); }
    bool IsKey() const noexcept { return Has(MemberFlags::Key); }
    bool IsStatic() const noexcept { return Has(MemberFlags::Static); }
    bool IsProperty() const noexcept { return Has(MemberFlags::Property); }
    bool IsField() const noexcept { return !Has(MemberFlags::Property); }
    bool CanRead() const noexcept { return static_cast<bool>(get_); }
    bool CanWrite() const noexcept { return static_cast<bool>(set_) && !Has(MemberFlags::ReadOnly); }
    const std::optional<int32_t>& IntKey() const noexcept { return intKey_; }
    const std::optional<std::string>& StringKey() const noexcept { return stringKey_; }
    const Attributes& Attrs() const noexcept { return attributes_; }
    template <class A>
    const A* Attribute() const {
        return attributes_.Find<A>();
    }
    // Position among the members of the type that holds it (inherited members included).
    int32_t Index() const noexcept { return index_; }

    // The member inside obj, or null for a member reached through accessors only. A plain data
    // member (own or inherited through one base) is a byte offset: no call through address_.
    void* Address(void* obj) const {
        if (offset_ >= 0) return static_cast<char*>(up_ ? up_(obj) : obj) + offset_;
        return address_ ? address_(obj) : nullptr;
    }
    const void* Address(const void* obj) const { return Address(const_cast<void*>(obj)); }
    // The byte offset of a data member held directly in obj (no upcast on the way), else -1.
    std::ptrdiff_t DirectOffset() const noexcept { return up_ ? -1 : offset_; }
    // Copies the member's value into out (an instance of the declared type).
    void GetInto(const void* obj, void* out) const;
    // A copy of the member's value.
    Box Get(const void* obj) const;
    // Assigns from value (an instance of the declared type); InvalidOperationException when
    // the member cannot be written.
    void Set(void* obj, const void* value) const;

    template <class V>
    V GetAs(const void* obj) const;
    template <class V>
    void SetAs(void* obj, const V& value) const;
    // Direct reference (fields and data-member properties); checks the declared type.
    template <class V>
    V& Ref(void* obj) const;

    // Modifiers used where members are declared.
    MemberDescriptor&& Key(int32_t key) && {
        intKey_ = key;
        return std::move(*this);
    }
    MemberDescriptor&& Key(std::string key) && {
        stringKey_ = std::move(key);
        return std::move(*this);
    }
    MemberDescriptor&& Ignore() && {
        flags_ = (flags_ | MemberFlags::Ignored) & ~MemberFlags::Stored;
        return std::move(*this);
    }
    MemberDescriptor&& PrimaryKey() && {
        flags_ = flags_ | MemberFlags::Key;
        return std::move(*this);
    }
    MemberDescriptor&& ReadOnly() && {
        flags_ = flags_ | MemberFlags::ReadOnly;
        return std::move(*this);
    }
    // A std::string member that holds bytes rather than text.
    MemberDescriptor&& AsBytes() && {
        flags_ = flags_ | MemberFlags::BytesText;
        return std::move(*this);
    }
    bool HoldsBytes() const;
    MemberDescriptor&& AsProperty() && {
        flags_ = flags_ | MemberFlags::Property;
        return std::move(*this);
    }
    template <class A>
    MemberDescriptor&& Attr(A attribute) && {
        attributes_.Add(std::make_shared<const A>(std::move(attribute)));
        return std::move(*this);
    }

private:
    friend class TypeDescriptor;
    friend class TypeBuilder;
    template <class T>
    friend class RecordBuilder;

    std::string name_;
    detail::LazyType type_;
    MemberFlags flags_;
    std::optional<int32_t> intKey_;
    std::optional<std::string> stringKey_;
    AddressFn address_;
    GetFn get_;
    SetFn set_;
    // Byte offset of a plain data member inside its owner (-1: use address_), reached after
    // up_ (the upcast to the base that declares an inherited member) when that is set.
    std::ptrdiff_t offset_ = -1;
    void* (*up_)(void*) = nullptr;
    Attributes attributes_;
    int32_t index_ = 0;
};

struct EnumValue {
    std::string name;
    int64_t value;
};

// Non-generic view of a list (std::vector and the like).
class ListView {
public:
    virtual ~ListView() = default;
    virtual const TypeDescriptor& ElementType() const = 0;
    virtual int32_t Count(const void* list) const = 0;
    // ArgumentOutOfRangeException outside 0..Count-1.
    virtual void* At(void* list, int32_t index) const = 0;
    const void* At(const void* list, int32_t index) const { return At(const_cast<void*>(list), index); }
    virtual void Set(void* list, int32_t index, const void* value) const = 0;
    // Appends a default element and returns it.
    virtual void* Append(void* list) const = 0;
    virtual void Add(void* list, const void* value) const = 0;
    virtual void Insert(void* list, int32_t index, const void* value) const = 0;
    virtual void RemoveAt(void* list, int32_t index) const = 0;
    virtual void Clear(void* list) const = 0;
    // Room for `count` elements in all, where the list can keep it (a hint).
    virtual void Reserve(void* list, int32_t count) const {
        (void)list;
        (void)count;
    }
};

// Non-generic view of a keyed collection.
class DictView {
public:
    virtual ~DictView() = default;
    virtual const TypeDescriptor& KeyType() const = 0;
    virtual const TypeDescriptor& ValueType() const = 0;
    virtual int32_t Count(const void* dict) const = 0;
    // The value under key (an instance of the key type), or null.
    virtual void* Find(void* dict, const void* key) const = 0;
    const void* Find(const void* dict, const void* key) const { return Find(const_cast<void*>(dict), key); }
    virtual void Set(void* dict, const void* key, const void* value) const = 0;
    // The value under key, added with its default when absent.
    virtual void* GetOrAdd(void* dict, const void* key) const = 0;
    virtual bool Remove(void* dict, const void* key) const = 0;
    virtual void Clear(void* dict) const = 0;
    // Room for `count` entries in all, where the collection can keep it (a hint).
    virtual void Reserve(void* dict, int32_t count) const {
        (void)dict;
        (void)count;
    }
    // Visits the entries in enumeration order.
    virtual void ForEach(void* dict, const std::function<void(const void* key, void* value)>& visit) const = 0;
    void ForEach(const void* dict, const std::function<void(const void* key, const void* value)>& visit) const {
        ForEach(const_cast<void*>(dict), [&](const void* k, void* v) { visit(k, v); });
    }
    // A key from text with the runtime's general conversion (decimal for integers, the text for
    // strings); FormatException / OverflowException when it does not convert.
    Box KeyFromText(std::string_view text) const;
    std::string KeyToText(const void* key) const;
};

// Non-generic view of std::optional (a nullable value) and std::shared_ptr (a reference).
class NullableView {
public:
    virtual ~NullableView() = default;
    virtual const TypeDescriptor& TargetType() const = 0;
    virtual bool IsReference() const = 0;  // shared_ptr: copies share the target
    virtual bool HasValue(const void* holder) const = 0;
    // The held value, or null.
    virtual void* Value(void* holder) const = 0;
    const void* Value(const void* holder) const { return Value(const_cast<void*>(holder)); }
    // Makes a fresh default target (replacing any) and returns it.
    virtual void* Emplace(void* holder) const = 0;
    // Holds a copy of value (for a reference: a new object copied from value).
    virtual void SetValue(void* holder, const void* value) const = 0;
    virtual void Reset(void* holder) const = 0;
};

class TypeDescriptor {
public:
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    // Simple name: "Int32", "String", "Reward", "List<Reward>", "Dictionary<Int32,Reward>".
    const std::string& Name() const noexcept { return name_; }
    // Unique name: the C++ type.
    const std::string& FullName() const noexcept { return fullName_; }
    TypeKind Kind() const noexcept { return kind_; }
    std::type_index Id() const noexcept { return id_; }
    template <class T>
    bool Is() const noexcept {
        return id_ == std::type_index(typeid(T));
    }
    size_t Size() const noexcept { return size_; }
    bool IsInteger() const noexcept { return kind_ >= TypeKind::Int8 && kind_ <= TypeKind::UInt64; }
    bool IsNumber() const noexcept { return kind_ >= TypeKind::Int8 && kind_ <= TypeKind::Double; }
    bool IsPrimitive() const noexcept { return kind_ >= TypeKind::Bool && kind_ <= TypeKind::Bytes; }

    // ---- instances ----
    bool CanCreate() const noexcept { return static_cast<bool>(create_); }
    // A fresh default instance (the factory).
    Box New() const;
    void Destroy(void* obj) const { destroy_(obj); }
    bool CanCopy() const noexcept { return static_cast<bool>(copy_); }
    // Assigns *src to *dst (both of this type).
    void Copy(void* dst, const void* src) const;
    bool CanCompare() const noexcept { return static_cast<bool>(equals_); }
    bool Equals(const void* a, const void* b) const;

    // ---- records ----
    // All members: the type's own in declaration order, then inherited ones.
    const std::vector<MemberDescriptor>& Members() const noexcept { return members_; }
    const TypeDescriptor* Base() const { return base_ ? &base_() : nullptr; }
    bool DerivesFrom(const TypeDescriptor& other) const;
    // By exact name.
    const MemberDescriptor* FindMember(std::string_view name) const;
    // By serializer text key / integer key.
    const MemberDescriptor* FindMemberByKey(std::string_view textKey) const;
    const MemberDescriptor* FindMemberByKey(int32_t intKey) const;
    // The interface I of obj when the type declares it (RecordBuilder::Implements), else null.
    template <class I>
    I* As(void* obj) const {
        return static_cast<I*>(CastTo(std::type_index(typeid(I)), obj));
    }
    template <class I>
    bool Implements() const {
        return HasInterface(std::type_index(typeid(I)));
    }
    // The described type of the object obj really is (polymorphic records whose descriptor was
    // built), with obj adjusted to it; this type and obj otherwise.
    std::pair<const TypeDescriptor*, void*> RuntimeType(void* obj) const {
        if (!obj || !dynamicType_) return {this, obj};
        return DynamicRuntimeType(obj);
    }
    const Attributes& Attrs() const noexcept { return attributes_; }
    template <class A>
    const A* Attribute() const {
        return attributes_.Find<A>();
    }

    // ---- enums ----
    const std::vector<EnumValue>& EnumValues() const noexcept { return enumValues_; }
    const TypeDescriptor* Underlying() const { return underlying_ ? &underlying_() : nullptr; }
    int64_t EnumToInt(const void* value) const;
    void EnumFromInt(void* value, int64_t number) const;
    // The name of a value, or null when it has none.
    const std::string* EnumName(int64_t number) const;
    // A name (optionally ignoring case) or a number.
    bool EnumTryParse(std::string_view text, int64_t& number, bool ignoreCase = false) const;

    // ---- containers ----
    const ListView* List() const noexcept { return list_.get(); }
    const DictView* Dict() const noexcept { return dict_.get(); }
    const NullableView* Nullable() const noexcept { return nullable_.get(); }
    // Element of a list, value of a dictionary, target of a nullable.
    const TypeDescriptor* Element() const {
        if (const TypeDescriptor* t = elementResolved_.load(std::memory_order_acquire)) return t;
        if (!element_) return nullptr;
        const TypeDescriptor* t = &element_();
        elementResolved_.store(t, std::memory_order_release);
        return t;
    }
    const TypeDescriptor* KeyType() const { return key_ ? &key_() : nullptr; }

    // ---- text (primitives, strings and enums) ----
    bool HasTextForm() const noexcept {
        return (IsPrimitive() && kind_ != TypeKind::Bytes) || kind_ == TypeKind::Enum;
    }
    // Parses with the runtime's rules (integers: optional white space and sign, decimal digits;
    // bool: "true"/"false" any case; enums: a name or a number). FormatException,
    // OverflowException, or ArgumentException for an unknown enum name.
    void FromText(std::string_view text, void* out) const;
    std::string ToText(const void* value) const;

private:
    TypeDescriptor() : id_(typeid(void)) {}
    template <class T>
    friend class RecordBuilder;
    template <class T>
    friend class EnumBuilder;
    friend class TypeBuilder;
    void* CastTo(std::type_index iface, void* obj) const;
    std::pair<const TypeDescriptor*, void*> DynamicRuntimeType(void* obj) const;
    bool HasInterface(std::type_index iface) const;

    struct InterfaceEntry {
        std::type_index id;
        void* (*cast)(void*);
    };

    std::string name_;
    std::string fullName_;
    TypeKind kind_ = TypeKind::Opaque;
    std::type_index id_;
    size_t size_ = 0;
    std::function<void*()> create_;
    void (*destroy_)(void*) = nullptr;
    void (*copy_)(void*, const void*) = nullptr;
    bool (*equals_)(const void*, const void*) = nullptr;
    const std::type_info& (*dynamicType_)(const void*) = nullptr;
    const void* (*mostDerived_)(const void*) = nullptr;
    std::vector<MemberDescriptor> members_;
    TypeRef base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    std::vector<InterfaceEntry> interfaces_;
    std::vector<EnumValue> enumValues_;
    TypeRef underlying_ = nullptr;
    int64_t (*enumGet_)(const void*) = nullptr;
    void (*enumSet_)(void*, int64_t) = nullptr;
    std::unique_ptr<ListView> list_;
    std::unique_ptr<DictView> dict_;
    std::unique_ptr<NullableView> nullable_;
    TypeRef element_ = nullptr;
    mutable std::atomic<const TypeDescriptor*> elementResolved_{nullptr};  // element_() once asked
    TypeRef key_ = nullptr;
    Attributes attributes_;
};

// The registry of descriptors that have been built (by name and by C++ type).
class TypeRegistry {
public:
    static const TypeDescriptor* FindByName(std::string_view name);
    static const TypeDescriptor* FindById(std::type_index id);
    // Builds T's descriptor now (e.g. so that RuntimeType and FindByName know it).
    template <class T>
    static const TypeDescriptor& Register() {
        return TypeOf<T>();
    }
    static void Add(const TypeDescriptor& type);  // called when a descriptor is built
};

// ---------------------------------------------------------------------------------------------
// Building descriptors.

// Sets the common parts of a descriptor; used by TypeTraits specialisations.
class TypeBuilder {
public:
    template <class T>
    static std::unique_ptr<TypeDescriptor> Start(TypeKind kind, std::string name);
    static TypeDescriptor& Mutable(TypeDescriptor& d) { return d; }
    static void SetList(TypeDescriptor& d, std::unique_ptr<ListView> v, TypeRef element) {
        d.list_ = std::move(v);
        d.element_ = element;
        d.elementResolved_.store(nullptr, std::memory_order_release);
    }
    static void SetDict(TypeDescriptor& d, std::unique_ptr<DictView> v, TypeRef key, TypeRef value) {
        d.dict_ = std::move(v);
        d.key_ = key;
        d.element_ = value;
        d.elementResolved_.store(nullptr, std::memory_order_release);
    }
    static void SetNullable(TypeDescriptor& d, std::unique_ptr<NullableView> v, TypeRef target) {
        d.nullable_ = std::move(v);
        d.element_ = target;
        d.elementResolved_.store(nullptr, std::memory_order_release);
    }
    static void SetName(TypeDescriptor& d, std::string name) { d.name_ = std::move(name); }
    template <class I, class T>
    static void AddInterface(TypeDescriptor& d) {
        d.interfaces_.push_back({std::type_index(typeid(I)), [](void* p) -> void* {
                                     return static_cast<I*>(static_cast<T*>(p));
                                 }});
    }
    template <class A>
    static void AddAttribute(TypeDescriptor& d, A attribute) {
        d.attributes_.Add(std::make_shared<const A>(std::move(attribute)));
    }

    // Used when inherited members are folded in.
    static std::vector<MemberDescriptor>& MembersOf(TypeDescriptor& d) { return d.members_; }
    static void* (*UpCast(const TypeDescriptor& d))(void*);
    // The base's member as one of the derived type's: reached through up, then the base's own
    // address, getter and setter (the base's descriptor lives for the process).
    static MemberDescriptor Inherit(const MemberDescriptor& inherited, void* (*up)(void*));
    static void SetIndex(MemberDescriptor& m, int32_t index);
    // A plain data member at a fixed byte offset inside its owner.
    static void SetOffset(MemberDescriptor& m, std::ptrdiff_t offset) { m.offset_ = offset; }
};

template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(TypeDescriptor& d) : d_(d) {}
    RecordBuilder& Name(std::string name) {
        d_.name_ = std::move(name);
        return *this;
    }
    RecordBuilder& Members(std::vector<MemberDescriptor> members) {
        Reserve(members.size());
        for (auto& m : members) d_.members_.push_back(std::move(m));
        return *this;
    }
    // What the ENGINE_REFLECT macros expand to: each member moved in, room made once for the
    // type's own and its inherited members.
    template <class... M>
        requires(std::is_same_v<M, MemberDescriptor> && ...)
    RecordBuilder& Members(M&&... members) {
        Reserve(sizeof...(M));
        (d_.members_.push_back(std::move(members)), ...);
        return *this;
    }
    RecordBuilder& Member(MemberDescriptor m) {
        d_.members_.push_back(std::move(m));
        return *this;
    }
    // Inherited members follow the type's own; B must be described too.
    template <class B>
    RecordBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        d_.base_ = &TypeOf<B>;
        d_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }
    template <class I>
    RecordBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T>);
        if (d_.interfaces_.empty()) d_.interfaces_.reserve(4);  // a type names a few at most
        d_.interfaces_.push_back({std::type_index(typeid(I)), [](void* p) -> void* {
                                      return static_cast<I*>(static_cast<T*>(p));
                                  }});
        return *this;
    }
    template <class A>
    RecordBuilder& Attr(A attribute) {
        d_.attributes_.Add(std::make_shared<const A>(std::move(attribute)));
        return *this;
    }

private:
    void Reserve(size_t own) {
        const size_t inherited = d_.base_ ? d_.base_().Members().size() : 0;
        d_.members_.reserve(d_.members_.size() + own + inherited);
    }

    TypeDescriptor& d_;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(TypeDescriptor& d) : d_(d) {}
    EnumBuilder& Name(std::string name) {
        d_.name_ = std::move(name);
        return *this;
    }
    EnumBuilder& Value(std::string name, E value) {
        d_.enumValues_.push_back({std::move(name), static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value))});
        return *this;
    }
    // names: the stringised list "A, B, C" matching values.
    EnumBuilder& Values(std::string_view names, std::initializer_list<E> values);
    template <class A>
    EnumBuilder& Attr(A attribute) {
        d_.attributes_.Add(std::make_shared<const A>(std::move(attribute)));
        return *this;
    }

private:
    TypeDescriptor& d_;
};

namespace detail {

std::string Demangle(const char* mangled);
std::vector<std::string> SplitEnumNames(std::string_view names);
void FinishRecord(TypeDescriptor& d);
[[noreturn]] void ThrowTypeMismatch(const TypeDescriptor& expected, const std::type_info& actual);
[[noreturn]] void ThrowReadOnly(const MemberDescriptor& m);

// Ordinary lookup finds this; the user's EngineReflect is found by argument-dependent lookup.
void EngineReflect() = delete;
template <class T>
concept HasEngineReflect = requires(RecordBuilder<T>& b) { EngineReflect(b); };
template <class T>
concept HasEngineReflectEnum = requires(EnumBuilder<T>& b) { EngineReflect(b); };
template <class T>
concept HasDescribe = requires(RecordBuilder<T>& b) { T::Describe(b); };

// Copy and equality that hold for the element types too (std::vector<T> claims both whatever T is).
template <class T>
struct IsCopyable : std::bool_constant<std::is_copy_assignable_v<T> && std::is_copy_constructible_v<T>> {};
template <class T, class A>
struct IsCopyable<std::vector<T, A>> : IsCopyable<T> {};
template <class T>
struct IsCopyable<std::optional<T>> : IsCopyable<T> {};
template <class K, class V, class C, class A>
struct IsCopyable<std::map<K, V, C, A>> : std::bool_constant<IsCopyable<K>::value && IsCopyable<V>::value> {};
template <class K, class V, class H, class E, class A>
struct IsCopyable<std::unordered_map<K, V, H, E, A>>
    : std::bool_constant<IsCopyable<K>::value && IsCopyable<V>::value> {};
template <class K, class V, class H, class E>
struct IsCopyable<engine::Dictionary<K, V, H, E>> : std::bool_constant<IsCopyable<K>::value && IsCopyable<V>::value> {};
template <class A, class B>
struct IsCopyable<std::pair<A, B>> : std::bool_constant<IsCopyable<A>::value && IsCopyable<B>::value> {};

template <class T>
struct IsComparable : std::bool_constant<requires(const T& a) {
    { a == a } -> std::convertible_to<bool>;
}> {};
template <class T, class A>
struct IsComparable<std::vector<T, A>> : IsComparable<T> {};
template <class T>
struct IsComparable<std::optional<T>> : IsComparable<T> {};
template <class K, class V, class C, class A>
struct IsComparable<std::map<K, V, C, A>> : std::bool_constant<IsComparable<K>::value && IsComparable<V>::value> {};
template <class K, class V, class H, class E, class A>
struct IsComparable<std::unordered_map<K, V, H, E, A>>
    : std::bool_constant<IsComparable<K>::value && IsComparable<V>::value> {};
template <class K, class V, class H, class E>
struct IsComparable<engine::Dictionary<K, V, H, E>> : IsComparable<V> {};
template <class A, class B>
struct IsComparable<std::pair<A, B>> : std::bool_constant<IsComparable<A>::value && IsComparable<B>::value> {};

}  // namespace detail

// The descriptor recipe for T. Specialise for containers and wrappers of your own.
template <class T, class = void>
struct TypeTraits {
    static std::unique_ptr<TypeDescriptor> Build();
};

template <class T>
const TypeDescriptor& TypeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (!std::is_same_v<U, T>) {
        return TypeOf<U>();
    } else {
        static const TypeDescriptor* const d = [] {
            TypeDescriptor* built = TypeTraits<T>::Build().release();  // lives for the process
            TypeRegistry::Add(*built);
            return built;
        }();
        return *d;
    }
}

// ---------------------------------------------------------------------------------------------
// Member factories (what the macros expand to).

namespace detail {

// The byte offset of a data member inside Owner, or -1 where the ABI does not give it. On the
// Itanium C++ ABI (GCC, Clang) a data member pointer is that offset; a member pointer of Owner
// never reaches through a virtual base, so the offset holds for every Owner.
template <class Owner, class M>
std::ptrdiff_t MemberOffset(M Owner::*field) noexcept {
#if defined(__GNUC__) && !defined(_MSC_VER)
    if constexpr (sizeof(field) == sizeof(std::ptrdiff_t))
        return field ? std::bit_cast<std::ptrdiff_t>(field) : -1;
#endif
    return -1;
}

template <class Owner, class M>
MemberDescriptor FieldOf(std::string name, M Owner::*field, MemberFlags extra = MemberFlags::None) {
    using V = std::remove_cv_t<M>;
    MemberFlags flags = MemberFlags::Stored | extra;
    if constexpr (std::is_const_v<M>) flags = flags | MemberFlags::ReadOnly;
    MemberDescriptor::AddressFn address = [field](void* obj) -> void* {
        return const_cast<V*>(&(static_cast<Owner*>(obj)->*field));
    };
    MemberDescriptor::GetFn get;
    MemberDescriptor::SetFn set;
    if constexpr (IsCopyable<V>::value) {
        get = [field](const void* obj, void* out) { *static_cast<V*>(out) = static_cast<const Owner*>(obj)->*field; };
        if constexpr (!std::is_const_v<M>)
            set = [field](void* obj, const void* value) {
                static_cast<Owner*>(obj)->*field = *static_cast<const V*>(value);
            };
    }
    MemberDescriptor m(std::move(name), &TypeOf<V>, flags, std::move(address), std::move(get), std::move(set));
    TypeBuilder::SetOffset(m, MemberOffset(field));
    return m;
}

template <class Owner, class V>
MemberDescriptor StaticOf(std::string name, V* variable) {
    using W = std::remove_cv_t<V>;
    MemberFlags flags = MemberFlags::Stored | MemberFlags::Static;
    if constexpr (std::is_const_v<V>) flags = flags | MemberFlags::ReadOnly;
    MemberDescriptor::AddressFn address = [variable](void*) -> void* { return const_cast<W*>(variable); };
    MemberDescriptor::GetFn get = [variable](const void*, void* out) { *static_cast<W*>(out) = *variable; };
    MemberDescriptor::SetFn set;
    if constexpr (!std::is_const_v<V>)
        set = [variable](void*, const void* value) { *variable = *static_cast<const W*>(value); };
    return MemberDescriptor(std::move(name), &TypeOf<W>, flags, std::move(address), std::move(get), std::move(set));
}

// A property with a getter (member function or callable taking const Owner&) and a setter
// (member function or callable taking Owner& and the value; nullptr for read-only).
template <class Owner, class Getter, class Setter>
MemberDescriptor PropertyOf(std::string name, Getter getter, Setter setter) {
    using Raw = std::invoke_result_t<Getter, const Owner&>;
    using V = std::remove_cvref_t<Raw>;
    MemberFlags flags = MemberFlags::Stored | MemberFlags::Property | MemberFlags::Accessors;
    MemberDescriptor::GetFn get = [getter](const void* obj, void* out) {
        *static_cast<V*>(out) = std::invoke(getter, *static_cast<const Owner*>(obj));
    };
    MemberDescriptor::SetFn set;
    if constexpr (std::is_same_v<Setter, std::nullptr_t>) {
        flags = flags | MemberFlags::ReadOnly;
    } else {
        set = [setter](void* obj, const void* value) {
            std::invoke(setter, *static_cast<Owner*>(obj), *static_cast<const V*>(value));
        };
    }
    return MemberDescriptor(std::move(name), &TypeOf<V>, flags, nullptr, std::move(get), std::move(set));
}

}  // namespace detail

#define ENGINE_REFLECT(Type, ...)                                             \
    inline void EngineReflect(::engine::RecordBuilder<Type>& engineBuilder) { \
        using Self_ = Type;                                                   \
        engineBuilder.Name(#Type).Members(__VA_ARGS__);                       \
    }
#define ENGINE_REFLECT_DERIVED(Type, BaseType, ...)                                  \
    inline void EngineReflect(::engine::RecordBuilder<Type>& engineBuilder) {        \
        using Self_ = Type;                                                          \
        engineBuilder.Name(#Type).Base<BaseType>().Members(__VA_ARGS__);             \
    }
// Inside the class: also reaches private members; works in class templates.
#define ENGINE_REFLECT_FRIEND(Type, ...)                                             \
    friend void EngineReflect(::engine::RecordBuilder<Type>& engineBuilder) {        \
        using Self_ = Type;                                                          \
        engineBuilder.Name(#Type).Members(__VA_ARGS__);                              \
    }
#define ENGINE_REFLECT_ENUM(Type, ...)                                             \
    inline void EngineReflect(::engine::EnumBuilder<Type>& engineBuilder) {        \
        using enum Type;                                                           \
        engineBuilder.Name(#Type).Values(#__VA_ARGS__, {__VA_ARGS__});             \
    }

#define ENGINE_FIELD(name) ::engine::detail::FieldOf<Self_>(#name, &Self_::name)
#define ENGINE_PROP(name) ::engine::detail::FieldOf<Self_>(#name, &Self_::name, ::engine::MemberFlags::Property)
#define ENGINE_FIELD_KEY(name, key) ENGINE_FIELD(name).Key(key)
#define ENGINE_PROPERTY(name, getter, setter) ::engine::detail::PropertyOf<Self_>(#name, getter, setter)
#define ENGINE_STATIC(name) ::engine::detail::StaticOf<Self_>(#name, &Self_::name)

// ---------------------------------------------------------------------------------------------
// Implementation of the templates above.

template <class T>
Box Box::Of(T value) {
    const TypeDescriptor& t = TypeOf<T>();
    return Box(t, new T(std::move(value)));
}
template <class T>
T* Box::As() noexcept {
    return (type_ && type_->Is<T>()) ? static_cast<T*>(value_) : nullptr;
}
template <class T>
const T* Box::As() const noexcept {
    return (type_ && type_->Is<T>()) ? static_cast<const T*>(value_) : nullptr;
}
template <class T>
T& Box::Ref() {
    if (T* p = As<T>()) return *p;
    if (!type_) throw NullReferenceException();
    detail::ThrowTypeMismatch(*type_, typeid(T));
}

template <class V>
V MemberDescriptor::GetAs(const void* obj) const {
    if (!Type().template Is<V>()) detail::ThrowTypeMismatch(Type(), typeid(V));
    V out{};
    GetInto(obj, &out);
    return out;
}
template <class V>
void MemberDescriptor::SetAs(void* obj, const V& value) const {
    if (!Type().template Is<V>()) detail::ThrowTypeMismatch(Type(), typeid(V));
    Set(obj, &value);
}
template <class V>
V& MemberDescriptor::Ref(void* obj) const {
    if (!Type().template Is<V>()) detail::ThrowTypeMismatch(Type(), typeid(V));
    void* p = Address(obj);
    if (!p) throw InvalidOperationException("Member '" + name_ + "' has no address (accessor property).");
    return *static_cast<V*>(p);
}

template <class E>
EnumBuilder<E>& EnumBuilder<E>::Values(std::string_view names, std::initializer_list<E> values) {
    auto split = detail::SplitEnumNames(names);
    d_.enumValues_.reserve(d_.enumValues_.size() + values.size());
    size_t i = 0;
    for (E v : values) {
        Value(i < split.size() ? std::move(split[i]) : std::to_string(static_cast<int64_t>(v)), v);
        ++i;
    }
    return *this;
}

namespace detail {

template <class T>
constexpr TypeKind PrimitiveKind() {
    if constexpr (std::is_same_v<T, bool>) return TypeKind::Bool;
    else if constexpr (std::is_same_v<T, int8_t> || (std::is_same_v<T, char> && std::is_signed_v<char>)) return TypeKind::Int8;
    else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, char>) return TypeKind::UInt8;
    else if constexpr (std::is_same_v<T, int16_t>) return TypeKind::Int16;
    else if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, char16_t>) return TypeKind::UInt16;
    else if constexpr (std::is_same_v<T, int32_t>) return TypeKind::Int32;
    else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, char32_t>) return TypeKind::UInt32;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) return TypeKind::Int64;
    else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 8) return TypeKind::UInt64;
    else if constexpr (std::is_same_v<T, float>) return TypeKind::Float;
    else if constexpr (std::is_same_v<T, double>) return TypeKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return TypeKind::String;
    else return TypeKind::Opaque;
}

const char* PrimitiveName(TypeKind kind);

}  // namespace detail

template <class T>
std::unique_ptr<TypeDescriptor> TypeBuilder::Start(TypeKind kind, std::string name) {
    std::unique_ptr<TypeDescriptor> d(new TypeDescriptor());
    d->name_ = std::move(name);
    d->fullName_ = detail::Demangle(typeid(T).name());
    d->kind_ = kind;
    d->id_ = std::type_index(typeid(T));
    d->size_ = sizeof(T);
    if constexpr (std::is_default_constructible_v<T>) d->create_ = [] { return static_cast<void*>(new T()); };
    d->destroy_ = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (detail::IsCopyable<T>::value)
        d->copy_ = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    if constexpr (detail::IsComparable<T>::value)
        d->equals_ = [](const void* a, const void* b) -> bool {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
    if constexpr (std::is_polymorphic_v<T>) {
        d->dynamicType_ = [](const void* p) -> const std::type_info& { return typeid(*static_cast<const T*>(p)); };
        d->mostDerived_ = [](const void* p) -> const void* { return dynamic_cast<const void*>(static_cast<const T*>(p)); };
    }
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        d->underlying_ = &TypeOf<U>;
        d->enumGet_ = [](const void* p) -> int64_t { return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(p))); };
        d->enumSet_ = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(static_cast<U>(v)); };
    }
    return d;
}

template <class T, class Enable>
std::unique_ptr<TypeDescriptor> TypeTraits<T, Enable>::Build() {
    constexpr TypeKind prim = detail::PrimitiveKind<T>();
    if constexpr (prim != TypeKind::Opaque) {
        return TypeBuilder::Start<T>(prim, detail::PrimitiveName(prim));
    } else if constexpr (std::is_enum_v<T>) {
        auto d = TypeBuilder::Start<T>(TypeKind::Enum, {});
        if constexpr (detail::HasEngineReflectEnum<T>) {
            EnumBuilder<T> b(*d);
            EngineReflect(b);
        }
        if (d->Name().empty()) TypeBuilder::SetName(*d, d->FullName());
        return d;
    } else if constexpr (detail::HasEngineReflect<T> || detail::HasDescribe<T>) {
        auto d = TypeBuilder::Start<T>(TypeKind::Record, {});
        RecordBuilder<T> b(*d);
        if constexpr (detail::HasEngineReflect<T>)
            EngineReflect(b);
        else
            T::Describe(b);
        if (d->Name().empty()) TypeBuilder::SetName(*d, d->FullName());
        detail::FinishRecord(*d);
        return d;
    } else {
        return TypeBuilder::Start<T>(TypeKind::Opaque, detail::Demangle(typeid(T).name()));
    }
}

// ---------------------------------------------------------------------------------------------
// Containers.

// std::vector-like: size(), operator[], push_back, emplace_back, insert, erase, clear.
template <class C, class E = typename C::value_type>
class VectorListView final : public ListView {
public:
    const TypeDescriptor& ElementType() const override { return TypeOf<E>(); }
    int32_t Count(const void* list) const override { return static_cast<int32_t>(L(list).size()); }
    void* At(void* list, int32_t index) const override {
        Check(list, index, false);
        return &L(list)[static_cast<size_t>(index)];
    }
    void Set(void* list, int32_t index, const void* value) const override {
        Check(list, index, false);
        L(list)[static_cast<size_t>(index)] = CopyOf(value);
    }
    void* Append(void* list) const override { return &L(list).emplace_back(); }
    void Add(void* list, const void* value) const override { L(list).push_back(CopyOf(value)); }
    void Insert(void* list, int32_t index, const void* value) const override {
        Check(list, index, true);
        L(list).insert(L(list).begin() + index, CopyOf(value));
    }
    void RemoveAt(void* list, int32_t index) const override {
        Check(list, index, false);
        L(list).erase(L(list).begin() + index);
    }
    void Clear(void* list) const override { L(list).clear(); }
    void Reserve(void* list, int32_t count) const override {
        if constexpr (requires(C& c) { c.reserve(size_t{}); })
            if (count > 0) L(list).reserve(static_cast<size_t>(count));
    }

private:
    static C& L(void* p) { return *static_cast<C*>(p); }
    static const C& L(const void* p) { return *static_cast<const C*>(p); }
    static E CopyOf(const void* value) {
        if constexpr (detail::IsCopyable<E>::value)
            return *static_cast<const E*>(value);
        else
            throw NotSupportedException("Type '" + TypeOf<E>().Name() + "' cannot be copied.");
    }
    static void Check(const void* list, int32_t index, bool allowEnd) {
        const auto n = static_cast<int64_t>(L(list).size());
        if (index < 0 || index > n || (!allowEnd && index == n))
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
    }
};

// Map-like: find, operator[] / insert_or_assign, erase, clear, iteration of pairs. Works for
// std::map, std::unordered_map and engine::Dictionary.
template <class C, class K, class V>
class MapDictView final : public DictView {
public:
    const TypeDescriptor& KeyType() const override { return TypeOf<K>(); }
    const TypeDescriptor& ValueType() const override { return TypeOf<V>(); }
    int32_t Count(const void* dict) const override {
        if constexpr (requires(const C& c) { c.Count(); })
            return static_cast<const C*>(dict)->Count();
        else
            return static_cast<int32_t>(static_cast<const C*>(dict)->size());
    }
    void* Find(void* dict, const void* key) const override {
        C& c = *static_cast<C*>(dict);
        const K& k = *static_cast<const K*>(key);
        if constexpr (requires { c.Find(k); }) {
            return c.Find(k);
        } else {
            auto it = c.find(k);
            return it == c.end() ? nullptr : &it->second;
        }
    }
    void Set(void* dict, const void* key, const void* value) const override {
        if constexpr (detail::IsCopyable<V>::value)
            (*static_cast<C*>(dict))[*static_cast<const K*>(key)] = *static_cast<const V*>(value);
        else
            throw NotSupportedException("Type '" + TypeOf<V>().Name() + "' cannot be copied.");
    }
    void* GetOrAdd(void* dict, const void* key) const override {
        return &(*static_cast<C*>(dict))[*static_cast<const K*>(key)];
    }
    bool Remove(void* dict, const void* key) const override {
        C& c = *static_cast<C*>(dict);
        const K& k = *static_cast<const K*>(key);
        if constexpr (requires { c.Remove(k); })
            return c.Remove(k);
        else
            return c.erase(k) > 0;
    }
    void Clear(void* dict) const override {
        C& c = *static_cast<C*>(dict);
        if constexpr (requires { c.Clear(); })
            c.Clear();
        else
            c.clear();
    }
    void Reserve(void* dict, int32_t count) const override {
        C& c = *static_cast<C*>(dict);
        if (count <= 0) return;
        if constexpr (requires { c.EnsureCapacity(count); })
            c.EnsureCapacity(count);
        else if constexpr (requires { c.reserve(size_t{}); })
            c.reserve(static_cast<size_t>(count));
    }
    void ForEach(void* dict, const std::function<void(const void* key, void* value)>& visit) const override {
        for (auto& kv : *static_cast<C*>(dict)) visit(&kv.first, &kv.second);
    }
};

template <class T>
class OptionalView final : public NullableView {
public:
    const TypeDescriptor& TargetType() const override { return TypeOf<T>(); }
    bool IsReference() const override { return false; }
    bool HasValue(const void* h) const override { return static_cast<const std::optional<T>*>(h)->has_value(); }
    void* Value(void* h) const override {
        auto& o = *static_cast<std::optional<T>*>(h);
        return o ? &*o : nullptr;
    }
    void* Emplace(void* h) const override { return &static_cast<std::optional<T>*>(h)->emplace(); }
    void SetValue(void* h, const void* v) const override {
        if constexpr (detail::IsCopyable<T>::value)
            *static_cast<std::optional<T>*>(h) = *static_cast<const T*>(v);
        else
            throw NotSupportedException("Type '" + TypeOf<T>().Name() + "' cannot be copied.");
    }
    void Reset(void* h) const override { static_cast<std::optional<T>*>(h)->reset(); }
};

template <class T>
class SharedPtrView final : public NullableView {
public:
    const TypeDescriptor& TargetType() const override { return TypeOf<T>(); }
    bool IsReference() const override { return true; }
    bool HasValue(const void* h) const override { return static_cast<bool>(*static_cast<const std::shared_ptr<T>*>(h)); }
    void* Value(void* h) const override { return static_cast<std::shared_ptr<T>*>(h)->get(); }
    void* Emplace(void* h) const override {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            auto& p = *static_cast<std::shared_ptr<T>*>(h);
            p = std::make_shared<T>();
            return p.get();
        } else {
            throw NotSupportedException("No parameterless constructor defined for type '" + TypeOf<T>().Name() + "'.");
        }
    }
    void SetValue(void* h, const void* v) const override {
        if constexpr (detail::IsCopyable<T>::value && !std::is_abstract_v<T>)
            *static_cast<std::shared_ptr<T>*>(h) = std::make_shared<T>(*static_cast<const T*>(v));
        else
            throw NotSupportedException("Type '" + TypeOf<T>().Name() + "' cannot be copied.");
    }
    void Reset(void* h) const override { static_cast<std::shared_ptr<T>*>(h)->reset(); }
};

// Helpers for TypeTraits specialisations of other containers.
template <class C, class E>
struct ListTypeTraits {
    static std::unique_ptr<TypeDescriptor> Build(std::string name = {}) {
        auto d = TypeBuilder::Start<C>(TypeKind::List, name.empty() ? "List<" + TypeOf<E>().Name() + ">" : name);
        TypeBuilder::SetList(*d, std::make_unique<VectorListView<C, E>>(), &TypeOf<E>);
        return d;
    }
};
template <class C, class K, class V>
struct DictionaryTypeTraits {
    static std::unique_ptr<TypeDescriptor> Build(std::string name = {}) {
        auto d = TypeBuilder::Start<C>(TypeKind::Dictionary,
                                       name.empty() ? "Dictionary<" + TypeOf<K>().Name() + "," + TypeOf<V>().Name() + ">"
                                                    : name);
        TypeBuilder::SetDict(*d, std::make_unique<MapDictView<C, K, V>>(), &TypeOf<K>, &TypeOf<V>);
        return d;
    }
};

template <class T, class A>
struct TypeTraits<std::vector<T, A>> {
    static std::unique_ptr<TypeDescriptor> Build() {
        if constexpr (std::is_same_v<T, uint8_t>) {
            auto d = TypeBuilder::Start<std::vector<T, A>>(TypeKind::Bytes, "Byte[]");
            TypeBuilder::SetList(*d, std::make_unique<VectorListView<std::vector<T, A>, T>>(), &TypeOf<T>);
            return d;
        } else {
            return ListTypeTraits<std::vector<T, A>, T>::Build();
        }
    }
};
template <class A>
struct TypeTraits<std::vector<bool, A>> {
    template <class X>
    static constexpr bool kNever = false;
    static std::unique_ptr<TypeDescriptor> Build() {
        static_assert(kNever<A>, "std::vector<bool> has no addressable elements; use std::vector<uint8_t> for flags");
        return nullptr;
    }
};
template <class K, class V, class H, class E>
struct TypeTraits<Dictionary<K, V, H, E>> : DictionaryTypeTraits<Dictionary<K, V, H, E>, K, V> {};
template <class K, class V, class C, class A>
struct TypeTraits<std::map<K, V, C, A>> {
    static std::unique_ptr<TypeDescriptor> Build() {
        return DictionaryTypeTraits<std::map<K, V, C, A>, K, V>::Build("SortedDictionary<" + TypeOf<K>().Name() + "," +
                                                                        TypeOf<V>().Name() + ">");
    }
};
template <class K, class V, class H, class E, class A>
struct TypeTraits<std::unordered_map<K, V, H, E, A>> : DictionaryTypeTraits<std::unordered_map<K, V, H, E, A>, K, V> {};
template <class T>
struct TypeTraits<std::optional<T>> {
    static std::unique_ptr<TypeDescriptor> Build() {
        auto d = TypeBuilder::Start<std::optional<T>>(TypeKind::Optional, "Nullable<" + TypeOf<T>().Name() + ">");
        TypeBuilder::SetNullable(*d, std::make_unique<OptionalView<T>>(), &TypeOf<T>);
        return d;
    }
};
template <class T>
struct TypeTraits<std::shared_ptr<T>> {
    static std::unique_ptr<TypeDescriptor> Build() {
        // A reference is named after its target, as the runtime names a class-typed member.
        auto d = TypeBuilder::Start<std::shared_ptr<T>>(TypeKind::SharedPtr, "Ref<" + TypeOf<T>().Name() + ">");
        TypeBuilder::SetNullable(*d, std::make_unique<SharedPtrView<T>>(), &TypeOf<T>);
        return d;
    }
};

}  // namespace engine
