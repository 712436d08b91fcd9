#include "engine/base/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/DerivedRecords.h"
#include "engine/base/Format.h"
#include "engine/base/Number.h"

namespace engine {

const char* TypeKindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Opaque: return "Opaque";
        case TypeKind::Bool: return "Bool";
        case TypeKind::Int8: return "Int8";
        case TypeKind::UInt8: return "UInt8";
        case TypeKind::Int16: return "Int16";
        case TypeKind::UInt16: return "UInt16";
        case TypeKind::Int32: return "Int32";
        case TypeKind::UInt32: return "UInt32";
        case TypeKind::Int64: return "Int64";
        case TypeKind::UInt64: return "UInt64";
        case TypeKind::Float: return "Float";
        case TypeKind::Double: return "Double";
        case TypeKind::String: return "String";
        case TypeKind::Bytes: return "Bytes";
        case TypeKind::Enum: return "Enum";
        case TypeKind::Record: return "Record";
        case TypeKind::List: return "List";
        case TypeKind::Dictionary: return "Dictionary";
        case TypeKind::Optional: return "Optional";
        case TypeKind::SharedPtr: return "SharedPtr";
    }
    return "?";
}

namespace detail {

const char* PrimitiveName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Bool: return "Boolean";
        case TypeKind::Int8: return "SByte";
        case TypeKind::UInt8: return "Byte";
        case TypeKind::Int16: return "Int16";
        case TypeKind::UInt16: return "UInt16";
        case TypeKind::Int32: return "Int32";
        case TypeKind::UInt32: return "UInt32";
        case TypeKind::Int64: return "Int64";
        case TypeKind::UInt64: return "UInt64";
        case TypeKind::Float: return "Single";
        case TypeKind::Double: return "Double";
        case TypeKind::String: return "String";
        case TypeKind::Bytes: return "Byte[]";
        default: return "?";
    }
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : mangled;
    std::free(out);
    return result;
}

std::vector<std::string> SplitEnumNames(std::string_view names) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(std::count(names.begin(), names.end(), ',')) + 1);
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        if (comma == std::string_view::npos) comma = names.size();
        std::string_view part = names.substr(start, comma - start);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
        if (!part.empty()) out.emplace_back(part);
        start = comma + 1;
    }
    return out;
}

void ThrowTypeMismatch(const TypeDescriptor& expected, const std::type_info& actual) {
    throw InvalidOperationException("Unable to cast a value of type '" + expected.Name() + "' to type '" +
                                    Demangle(actual.name()) + "'.");
}

void ThrowReadOnly(const MemberDescriptor& m) {
    throw InvalidOperationException("Member '" + m.Name() + "' cannot be written.");
}

// Appends the inherited members (reached through the upcast) and numbers all members.
void FinishRecord(TypeDescriptor& d) {
    auto& members = TypeBuilder::MembersOf(d);
    if (const TypeDescriptor* base = d.Base()) {
        members.reserve(members.size() + base->Members().size());
        void* (*up)(void*) = TypeBuilder::UpCast(d);
        for (const MemberDescriptor& bm : base->Members()) members.push_back(TypeBuilder::Inherit(bm, up));
    }
    for (size_t i = 0; i < members.size(); ++i) TypeBuilder::SetIndex(members[i], static_cast<int32_t>(i));
}

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsWhite(s.front()) || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (IsWhite(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace
}  // namespace detail

// ---- Box ----

Box::Box(const Box& o) : type_(o.type_) {
    if (o.value_) {
        Box fresh = o.type_->New();
        o.type_->Copy(fresh.Get(), o.value_);
        value_ = fresh.value_;
        fresh.value_ = nullptr;
    }
}
Box& Box::operator=(const Box& o) {
    if (this != &o) {
        Box copy(o);
        *this = std::move(copy);
    }
    return *this;
}
Box& Box::operator=(Box&& o) noexcept {
    if (this != &o) {
        if (value_) type_->Destroy(value_);
        type_ = o.type_;
        value_ = o.value_;
        o.type_ = nullptr;
        o.value_ = nullptr;
    }
    return *this;
}
void Box::Destroy() noexcept { type_->Destroy(value_); }

// ---- MemberDescriptor ----

MemberDescriptor::MemberDescriptor(std::string name, TypeRef type, MemberFlags flags, AddressFn address, GetFn get,
                                   SetFn set)
    : name_(std::move(name)),
      type_(type),
      flags_(flags),
      address_(std::move(address)),
      get_(std::move(get)),
      set_(std::move(set)) {
    if (!set_) flags_ = flags_ | MemberFlags::ReadOnly;
}

bool MemberDescriptor::HoldsBytes() const {
    return Has(MemberFlags::BytesText) || Type().Kind() == TypeKind::Bytes;
}

void MemberDescriptor::GetInto(const void* obj, void* out) const {
    if (!get_) throw InvalidOperationException("Member '" + name_ + "' cannot be read.");
    get_(obj, out);
}
Box MemberDescriptor::Get(const void* obj) const {
    Box b = Type().New();
    GetInto(obj, b.Get());
    return b;
}
void MemberDescriptor::Set(void* obj, const void* value) const {
    if (!CanWrite()) detail::ThrowReadOnly(*this);
    set_(obj, value);
}

// ---- TypeBuilder internals used by FinishRecord ----

void* (*TypeBuilder::UpCast(const TypeDescriptor& d))(void*) { return d.toBase_; }
MemberDescriptor TypeBuilder::Inherit(const MemberDescriptor& bm, void* (*up)(void*)) {
    // Each function captures two pointers, which std::function holds without a heap block.
    const MemberDescriptor* from = &bm;
    MemberDescriptor::AddressFn address;
    if (bm.address_ || bm.offset_ >= 0) address = [from, up](void* obj) { return from->Address(up(obj)); };
    MemberDescriptor::GetFn get;
    if (bm.get_) get = [from, up](const void* obj, void* out) { from->get_(up(const_cast<void*>(obj)), out); };
    MemberDescriptor::SetFn set;
    if (bm.set_) set = [from, up](void* obj, const void* value) { from->set_(up(obj), value); };
    MemberDescriptor m(bm.name_, nullptr, bm.flags_, std::move(address), std::move(get), std::move(set));
    m.type_ = bm.type_;
    m.flags_ = bm.flags_;
    m.intKey_ = bm.intKey_;
    m.stringKey_ = bm.stringKey_;
    m.attributes_ = bm.attributes_;
    // One upcast and an offset; a member inherited through two or more bases goes through the
    // composed address function.
    const bool direct = bm.offset_ >= 0 && !bm.up_ && up;
    m.offset_ = direct ? bm.offset_ : -1;
    m.up_ = direct ? up : nullptr;
    return m;
}
void TypeBuilder::SetIndex(MemberDescriptor& m, int32_t index) { m.index_ = index; }

// ---- TypeDescriptor ----

Box TypeDescriptor::New() const {
    if (!create_) throw NotSupportedException("No parameterless constructor defined for type '" + name_ + "'.");
    return Box(*this, create_());
}

void TypeDescriptor::Copy(void* dst, const void* src) const {
    if (!copy_) throw NotSupportedException("Type '" + name_ + "' cannot be copied.");
    copy_(dst, src);
}

bool TypeDescriptor::Equals(const void* a, const void* b) const {
    if (!equals_) throw NotSupportedException("Type '" + name_ + "' cannot be compared.");
    return equals_(a, b);
}

bool TypeDescriptor::DerivesFrom(const TypeDescriptor& other) const {
    for (const TypeDescriptor* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

const MemberDescriptor* TypeDescriptor::FindMember(std::string_view name) const {
    for (const auto& m : members_)
        if (m.Name() == name) return &m;
    return nullptr;
}
const MemberDescriptor* TypeDescriptor::FindMemberByKey(std::string_view textKey) const {
    for (const auto& m : members_)
        if (m.StringKey() && *m.StringKey() == textKey) return &m;
    return nullptr;
}
const MemberDescriptor* TypeDescriptor::FindMemberByKey(int32_t intKey) const {
    for (const auto& m : members_)
        if (m.IntKey() && *m.IntKey() == intKey) return &m;
    return nullptr;
}

void* TypeDescriptor::CastTo(std::type_index iface, void* obj) const {
    if (!obj) return nullptr;
    if (iface == id_) return obj;
    for (const auto& i : interfaces_)
        if (i.id == iface) return i.cast(obj);
    if (base_ && toBase_) return base_().CastTo(iface, toBase_(obj));
    return nullptr;
}
bool TypeDescriptor::HasInterface(std::type_index iface) const {
    if (iface == id_) return true;
    for (const auto& i : interfaces_)
        if (i.id == iface) return true;
    return base_ ? base_().HasInterface(iface) : false;
}

std::pair<const TypeDescriptor*, void*> TypeDescriptor::DynamicRuntimeType(void* obj) const {
    const std::type_info& dynamic = dynamicType_(obj);
    if (std::type_index(dynamic) == id_) return {this, obj};
    const TypeDescriptor* actual = TypeRegistry::FindById(std::type_index(dynamic));
    if (!actual) return {this, obj};
    return {actual, const_cast<void*>(mostDerived_(obj))};
}


int64_t TypeDescriptor::EnumToInt(const void* value) const {
    if (!enumGet_) throw InvalidOperationException("Type '" + name_ + "' is not an enumeration.");
    return enumGet_(value);
}
void TypeDescriptor::EnumFromInt(void* value, int64_t number) const {
    if (!enumSet_) throw InvalidOperationException("Type '" + name_ + "' is not an enumeration.");
    enumSet_(value, number);
}
const std::string* TypeDescriptor::EnumName(int64_t number) const {
    for (const auto& v : enumValues_)
        if (v.value == number) return &v.name;
    return nullptr;
}
bool TypeDescriptor::EnumTryParse(std::string_view text, int64_t& number, bool ignoreCase) const {
    const std::string_view s = detail::Trim(text);
    for (const auto& v : enumValues_)
        if (v.name == s) {
            number = v.value;
            return true;
        }
    if (ignoreCase)
        for (const auto& v : enumValues_)
            if (detail::EqualsIgnoreCase(v.name, s)) {
                number = v.value;
                return true;
            }
    if (!s.empty() && (s.front() == '-' || s.front() == '+' || (s.front() >= '0' && s.front() <= '9'))) {
        return TryParse<int64_t>(s, number);
    }
    return false;
}

void TypeDescriptor::FromText(std::string_view text, void* out) const {
    using namespace detail;
    switch (kind_) {
        case TypeKind::Bool: *static_cast<bool*>(out) = Parse<bool>(text); return;
        case TypeKind::Int8: *static_cast<int8_t*>(out) = Parse<int8_t>(text); return;
        case TypeKind::UInt8: *static_cast<uint8_t*>(out) = Parse<uint8_t>(text); return;
        case TypeKind::Int16: *static_cast<int16_t*>(out) = Parse<int16_t>(text); return;
        case TypeKind::UInt16: *static_cast<uint16_t*>(out) = Parse<uint16_t>(text); return;
        case TypeKind::Int32: *static_cast<int32_t*>(out) = Parse<int32_t>(text); return;
        case TypeKind::UInt32: *static_cast<uint32_t*>(out) = Parse<uint32_t>(text); return;
        case TypeKind::Int64: *static_cast<int64_t*>(out) = Parse<int64_t>(text); return;
        case TypeKind::UInt64: *static_cast<uint64_t*>(out) = Parse<uint64_t>(text); return;
        case TypeKind::Float: *static_cast<float*>(out) = Parse<float>(text); return;
        case TypeKind::Double: *static_cast<double*>(out) = Parse<double>(text); return;
        case TypeKind::String: *static_cast<std::string*>(out) = std::string(text); return;
        case TypeKind::Enum: {
            int64_t n = 0;
            if (!EnumTryParse(text, n, false))
                throw ArgumentException("Requested value '" + std::string(text) + "' was not found.");
            EnumFromInt(out, n);
            return;
        }
        default:
            throw InvalidOperationException("Type '" + name_ + "' has no text form.");
    }
}

std::string TypeDescriptor::ToText(const void* v) const {
    switch (kind_) {
        case TypeKind::Bool: return *static_cast<const bool*>(v) ? "True" : "False";
        case TypeKind::Int8: return std::to_string(*static_cast<const int8_t*>(v));
        case TypeKind::UInt8: return std::to_string(*static_cast<const uint8_t*>(v));
        case TypeKind::Int16: return std::to_string(*static_cast<const int16_t*>(v));
        case TypeKind::UInt16: return std::to_string(*static_cast<const uint16_t*>(v));
        case TypeKind::Int32: return std::to_string(*static_cast<const int32_t*>(v));
        case TypeKind::UInt32: return std::to_string(*static_cast<const uint32_t*>(v));
        case TypeKind::Int64: return std::to_string(*static_cast<const int64_t*>(v));
        case TypeKind::UInt64: return std::to_string(*static_cast<const uint64_t*>(v));
        case TypeKind::Float: return engine::ToString(*static_cast<const float*>(v));
        case TypeKind::Double: return engine::ToString(*static_cast<const double*>(v));
        case TypeKind::String: return *static_cast<const std::string*>(v);
        case TypeKind::Enum: {
            const int64_t n = EnumToInt(v);
            if (const std::string* name = EnumName(n)) return *name;
            return std::to_string(n);
        }
        default:
            throw InvalidOperationException("Type '" + name_ + "' has no text form.");
    }
}

// ---- DictView ----

Box DictView::KeyFromText(std::string_view text) const {
    const TypeDescriptor& k = KeyType();
    if (!k.HasTextForm())
        throw InvalidOperationException("Keys of type '" + k.Name() + "' cannot be converted from text.");
    Box key = k.New();
    k.FromText(text, key.Get());
    return key;
}
std::string DictView::KeyToText(const void* key) const { return KeyType().ToText(key); }

// ---- TypeRegistry ----

namespace {
// The registry's entries are never taken out: their nodes are carved from slabs that live for the
// process (under the registry's lock), so adding a type costs no heap call per entry. Bucket
// arrays and anything larger than a node come from the heap as usual.
class EntrySlabs {
public:
    void* Take(size_t bytes) {
        bytes = (bytes + 15) & ~size_t(15);
        if (left_ < bytes) {
            next_ = static_cast<char*>(::operator new(kSlab));
            left_ = kSlab;
        }
        void* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }
    static constexpr size_t kLargest = 128;

private:
    static constexpr size_t kSlab = 16 * 1024;
    char* next_ = nullptr;
    size_t left_ = 0;
};
EntrySlabs& Slabs() {
    static EntrySlabs* slabs = new EntrySlabs();  // lives for the process
    return *slabs;
}
template <class T>
struct EntryAllocator {
    using value_type = T;
    EntryAllocator() = default;
    template <class U>
    EntryAllocator(const EntryAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes > EntrySlabs::kLargest || alignof(T) > 16) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(Slabs().Take(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) > EntrySlabs::kLargest || alignof(T) > 16) ::operator delete(p);
    }
    template <class U>
    bool operator==(const EntryAllocator<U>&) const noexcept {
        return true;
    }
};
template <class K, class V>
using EntryMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, EntryAllocator<std::pair<const K, V>>>;

struct RegistryState {
    std::mutex mutex;
    EntryMap<std::type_index, const TypeDescriptor*> byId;
    // Keyed by the descriptors' own names: a descriptor lives for the process once added.
    EntryMap<std::string_view, const TypeDescriptor*> byName;
    // Declared as the base of a built descriptor.
    std::unordered_set<const TypeDescriptor*, std::hash<const TypeDescriptor*>, std::equal_to<const TypeDescriptor*>,
                       EntryAllocator<const TypeDescriptor*>>
        bases;
    RegistryState() {
        byId.reserve(1024);
        byName.reserve(2048);
    }
};
RegistryState& Registry() {
    static RegistryState* state = new RegistryState();  // lives for the process
    return *state;
}
}  // namespace

void TypeRegistry::Add(const TypeDescriptor& type) {
    RegistryState& r = Registry();
    // The base chain first: naming a base may build its descriptor (and add it) now. Walked again
    // under the lock, it builds nothing.
    for (const TypeDescriptor* b = type.Base(); b; b = b->Base()) {
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    r.byId.emplace(type.Id(), &type);
    r.byName.emplace(type.Name(), &type);
    r.byName.emplace(type.FullName(), &type);
    if (type.Base()) {
        for (const TypeDescriptor* b = type.Base(); b; b = b->Base()) r.bases.insert(b);
        detail::derivedRecordsVersion.fetch_add(1, std::memory_order_release);
    }
}
bool HasDerivedRecords(const TypeDescriptor& type) {
    RegistryState& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.bases.count(&type) != 0;
}
namespace detail {
std::atomic<uint64_t> derivedRecordsVersion{0};
}
const TypeDescriptor* TypeRegistry::FindByName(std::string_view name) {
    RegistryState& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
const TypeDescriptor* TypeRegistry::FindById(std::type_index id) {
    RegistryState& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byId.find(id);
    return it == r.byId.end() ? nullptr : it->second;
}

}  // namespace engine
