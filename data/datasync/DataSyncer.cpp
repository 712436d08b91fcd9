#include "data/datasync/DataSyncer.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "data/datasync/PointerCache.h"
#include "engine/base/DerivedRecords.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"

namespace Vantor::DataSync::Runtime {

using engine::Box;
using engine::DictView;
using engine::ListView;
using engine::MemberDescriptor;
using engine::TypeDescriptor;
using engine::TypeKind;

namespace {

// ---- what the walk needs of a type, worked out once per type ----

uint64_t Load8(const char* p) noexcept {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
uint32_t Load4(const char* p) noexcept {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
// a[0, n) == b[0, n) for the short names of members, without a library call.
bool SameText(const char* a, const char* b, size_t n) noexcept {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n >= 8) return Load8(a) == Load8(b) && Load8(a + n - 8) == Load8(b + n - 8);
    if (n >= 4) return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// A hash of a text from its length and its first and last eight bytes (a table look-up compares
// the whole text afterwards).
uint64_t TextHash(const char* p, size_t n) noexcept {
    uint64_t a, b;
    if (n >= 8) {
        a = Load8(p);
        b = Load8(p + n - 8);
    } else if (n >= 4) {
        a = Load4(p);
        b = Load4(p + n - 4);
    } else {
        a = n ? (uint64_t{static_cast<uint8_t>(p[0])} | uint64_t{static_cast<uint8_t>(p[n / 2])} << 8 |
                 uint64_t{static_cast<uint8_t>(p[n - 1])} << 16)
              : 0;
        b = 0;
    }
    uint64_t h = (a ^ (b >> 7) ^ (b << 29) ^ n) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    return h;
}

struct TypeFacts;
const TypeFacts& FactsOf(const TypeDescriptor& type);

// The facts of a type reached from another one (a member's type, an element type), linked on
// first use so that a walk moves from facts to facts without a look-up.
class FactsLink {
public:
    const TypeFacts& Get(const TypeDescriptor& type) const {
        if (const TypeFacts* f = facts_.load(std::memory_order_acquire)) return *f;
        const TypeFacts& f = FactsOf(type);
        facts_.store(&f, std::memory_order_release);
        return f;
    }

private:
    mutable std::atomic<const TypeFacts*> facts_{nullptr};
};

// The texts (names, then serializer text keys) that reach each member: properties first, then
// fields, each in declaration order; the first member that a text reaches keeps it. An open
// hash table at most half full; the texts point into the descriptor, which never changes.
class MemberTable {
public:
    struct Slot {
        const char* text = nullptr;
        size_t size = 0;
        const MemberDescriptor* member = nullptr;
        FactsLink facts;  // of the member's declared type
    };

    explicit MemberTable(const TypeDescriptor& type) {
        if (type.Kind() != TypeKind::Record) return;
        std::vector<std::pair<std::string_view, const MemberDescriptor*>> entries;
        const auto add = [&](std::string_view text, const MemberDescriptor* m) {
            for (const auto& e : entries)
                if (e.first == text) return;
            entries.emplace_back(text, m);
        };
        for (const bool properties : {true, false})
            for (const auto& m : type.Members()) {
                if (m.IsStatic() || m.IsProperty() != properties) continue;
                add(m.Name(), &m);
                if (m.StringKey()) add(*m.StringKey(), &m);
            }
        size_t size = 8;
        while (size < 2 * entries.size()) size *= 2;
        slots_ = std::make_unique<Slot[]>(size);
        mask_ = size - 1;
        for (const auto& [text, m] : entries) {
            size_t i = TextHash(text.data(), text.size()) & mask_;
            while (slots_[i].member) i = (i + 1) & mask_;
            slots_[i].text = text.data();
            slots_[i].size = text.size();
            slots_[i].member = m;
        }
    }
    const Slot* Find(std::string_view text) const noexcept {
        if (!slots_) return nullptr;
        for (size_t i = TextHash(text.data(), text.size()) & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.member) return nullptr;
            if (slot.size == text.size() && SameText(slot.text, text.data(), text.size())) return &slot;
        }
    }

private:
    std::unique_ptr<Slot[]> slots_;
    size_t mask_ = 0;
};

// A type's kind, container views, key and element types, the data-sync interfaces it has
// (interface casts compare type names) and its member table.
struct TypeFacts {
    const TypeDescriptor* type;
    TypeKind kind;
    const DictView* dict;
    const ListView* list;
    const engine::NullableView* nullable;
    const TypeDescriptor* key = nullptr;      // of a dictionary
    const TypeDescriptor* element = nullptr;  // value of a dictionary, element of a list, target of a nullable
    bool setter, syncDict, syncList, property;
    MemberTable members;
    FactsLink elementFacts;

    explicit TypeFacts(const TypeDescriptor& t)
        : type(&t),
          kind(t.Kind()),
          dict(t.Dict()),
          list(t.List()),
          nullable(t.Nullable()),
          setter(t.Implements<IDataSyncSetter>()),
          syncDict(t.Implements<IDataSyncDict>()),
          syncList(t.Implements<IDataSyncList>()),
          property(t.Implements<IDataSyncProperty>()),
          members(t) {
        if (dict) {
            key = &dict->KeyType();
            element = &dict->ValueType();
        } else if (list) {
            element = &list->ElementType();
        } else if (nullable) {
            element = &nullable->TargetType();
        }
    }
    const TypeFacts& Element() const { return elementFacts.Get(*element); }

    // Whether a record of this type may be of a derived type (asked of the registry again once a
    // descriptor declaring a base was built since); one that cannot is its own real type.
    bool MayBeDerived() const {
        const uint64_t version = engine::DerivedRecordsVersion();
        if (version != derivedSeen_.load(std::memory_order_acquire)) {
            derived_.store(engine::HasDerivedRecords(*type), std::memory_order_relaxed);
            derivedSeen_.store(version, std::memory_order_release);
        }
        return derived_.load(std::memory_order_relaxed);
    }

private:
    mutable std::atomic<uint64_t> derivedSeen_{~uint64_t{0}};
    mutable std::atomic<bool> derived_{true};
};

// One set of facts per type for the process; each thread finds it without locking.
[[gnu::noinline]] const TypeFacts* SharedFactsOf(const TypeDescriptor* type) {
    static std::mutex mutex;
    static auto* made = new std::unordered_map<const TypeDescriptor*, std::unique_ptr<const TypeFacts>>();
    std::lock_guard<std::mutex> lock(mutex);
    auto& facts = (*made)[type];
    if (!facts) facts = std::make_unique<const TypeFacts>(*type);
    return facts.get();
}
const TypeFacts& FactsOf(const TypeDescriptor& type) {
    thread_local detail::PointerCache<TypeDescriptor, const TypeFacts*> local;
    return *local.Get(&type, SharedFactsOf);
}

// ---- reading values ----

const engine::IMessagePackFormatterBase& FormatterOf(const TypeDescriptor& type,
                                                      const engine::MessagePackSerializerOptions& options);

// A reference (std::shared_ptr) or nullable value whose formatter no resolver knows: nil for none,
// otherwise the target's formatter (filling a present target in place when it can).
class ReferenceFormatter final : public engine::IMessagePackFormatterBase {
public:
    explicit ReferenceFormatter(const TypeDescriptor& type) : type_(type) {}
    std::type_index Type() const override { return type_.Id(); }
    bool CanDeserializeInto() const override { return true; }
    void SerializeUntyped(engine::MessagePackWriter& writer, const void* value,
                          const engine::MessagePackSerializerOptions& options) const override {
        const engine::NullableView* nv = type_.Nullable();
        const void* target = nv->Value(value);
        if (!target) {
            writer.WriteNil();
            return;
        }
        FormatterOf(nv->TargetType(), options).SerializeUntyped(writer, target, options);
    }
    void DeserializeIntoUntyped(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options,
                                void* holder) const override {
        const engine::NullableView* nv = type_.Nullable();
        if (reader.TryReadNil()) {
            nv->Reset(holder);
            return;
        }
        const auto& f = FormatterOf(nv->TargetType(), options);
        void* target = nv->Value(holder);
        if (!target || !f.CanDeserializeInto()) target = nv->Emplace(holder);  // a new object
        f.DeserializeIntoUntyped(reader, options, target);
    }

private:
    const TypeDescriptor& type_;
};

// One reference formatter per type for the process.
const engine::IMessagePackFormatterBase* ReferenceFormatterOf(const TypeDescriptor& type) {
    static std::mutex mutex;
    static auto* made = new std::unordered_map<const TypeDescriptor*, const ReferenceFormatter*>();
    std::lock_guard<std::mutex> lock(mutex);
    auto& f = (*made)[&type];
    if (!f) f = new ReferenceFormatter(type);
    return f;
}

// Formatters by descriptor, from the given options (one resolver look-up per type and options).
const engine::IMessagePackFormatterBase& FormatterOf(const TypeDescriptor& type,
                                                      const engine::MessagePackSerializerOptions& options) {
    struct Slot {
        const TypeDescriptor* type = nullptr;
        uint64_t resolver = 0;
        const engine::IMessagePackFormatterBase* formatter = nullptr;
    };
    thread_local Slot last[64];
    const uint64_t id = options.Resolver().ResolverId();
    Slot& slot = last[(reinterpret_cast<uintptr_t>(&type) >> 4) % 64];
    if (slot.type == &type && slot.resolver == id) return *slot.formatter;
    const engine::IMessagePackFormatterBase* f = options.Resolver().GetFormatter(type.Id());
    if (!f && type.Nullable()) f = ReferenceFormatterOf(type);
    if (!f) throw engine::MessagePackSerializationException("No formatter is registered for type '" + type.Name() + "'.");
    slot = Slot{&type, id, f};
    return *f;
}

template <class I>
I* AsSync(ObjectRef obj) {
    const TypeFacts& t = FactsOf(*obj.type);
    bool has;
    if constexpr (std::is_same_v<I, IDataSyncSetter>) has = t.setter;
    else if constexpr (std::is_same_v<I, IDataSyncDict>) has = t.syncDict;
    else if constexpr (std::is_same_v<I, IDataSyncList>) has = t.syncList;
    else has = t.property;
    return has ? obj.type->As<I>(obj.value) : nullptr;
}

// Up to nine decimal digits and nothing else: the value (it fits any integer of 32 bits or more);
// -1 for anything else (signs, white space, longer numbers go through the general parse).
int64_t PlainDigits(std::string_view segment) noexcept {
    if (segment.empty() || segment.size() > 9) return -1;
    int64_t value = 0;
    for (const char c : segment) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The segment as a number of an integer kind of 32 bits or more, when it is plain digits.
bool TryPlainInteger(const TypeDescriptor& type, std::string_view segment, void* out) noexcept {
    const TypeKind kind = type.Kind();
    if (kind < TypeKind::Int32 || kind > TypeKind::UInt64) return false;
    const int64_t v = PlainDigits(segment);
    if (v < 0) return false;
    switch (kind) {
        case TypeKind::Int32: *static_cast<int32_t*>(out) = static_cast<int32_t>(v); break;
        case TypeKind::UInt32: *static_cast<uint32_t*>(out) = static_cast<uint32_t>(v); break;
        case TypeKind::Int64: *static_cast<int64_t*>(out) = v; break;
        default: *static_cast<uint64_t*>(out) = static_cast<uint64_t>(v); break;
    }
    return true;
}

// A dictionary key converted from a segment: numbers on the stack, anything else boxed.
class Key {
public:
    Key(const TypeFacts& facts, std::string_view segment) {
        const TypeDescriptor& k = *facts.key;
        if (TryPlainInteger(k, segment, small_)) {
            ptr_ = small_;
        } else if (k.IsNumber() || k.Kind() == TypeKind::Bool) {
            k.FromText(segment, small_);
            ptr_ = small_;
        } else {
            box_ = facts.dict->KeyFromText(segment);
            ptr_ = box_.Get();
        }
    }
    const void* Get() const noexcept { return ptr_; }

private:
    alignas(8) unsigned char small_[8] = {};
    Box box_;
    const void* ptr_ = nullptr;
};

// The read-into call for a type known at run time: fills *target (an instance of type).
void ReadInto(const TypeDescriptor& type, void* target, std::span<const uint8_t> bytes) {
    const auto& options = engine::MessagePackSerializer::DefaultOptions();
    const auto& f = FormatterOf(type, options);
    engine::MessagePackReader reader(bytes, options.MaximumObjectGraphDepth());
    f.DeserializeIntoUntyped(reader, options, target);
}

// A copy of current (or a default value when there is none), with the stored value read into it.
Box ReadValue(const TypeDescriptor& type, const void* current, std::span<const uint8_t> bytes) {
    Box b = type.New();
    if (current) type.Copy(b.Get(), current);
    ReadInto(type, b.Get(), bytes);
    return b;
}

// Follows references and nullable values to the object, and a polymorphic record to its real type.
inline ObjectRef Deref(ObjectRef cur, bool& isNone) {
    isNone = false;
    while (cur.type) {
        const TypeKind kind = cur.type->Kind();
        if (kind == TypeKind::Record) {
            auto [runtime, p] = cur.type->RuntimeType(cur.value);
            return ObjectRef(runtime, p);
        }
        if (kind != TypeKind::SharedPtr && kind != TypeKind::Optional) break;
        void* target = cur.type->Nullable()->Value(cur.value);
        if (!target) {
            isNone = true;
            break;
        }
        cur = ObjectRef(cur.type->Element(), target);  // the nullable's target type
    }
    return cur;
}
[[noreturn, gnu::noinline]] void ThrowNoneBefore(std::string_view segment) {
    throw engine::NullReferenceException("The object before segment '" + std::string(segment) + "' is none.");
}

// Deref along the facts: cur and facts move together to the object and its type's facts.
// Inlined: cur stays in registers across the walk.
[[gnu::always_inline]] inline void DerefFacts(ObjectRef& cur, const TypeFacts*& facts, std::string_view segment) {
    for (;;) {
        if (facts->kind == TypeKind::Record) {
            if (!facts->MayBeDerived()) return;
            auto [runtime, p] = cur.type->RuntimeType(cur.value);
            if (runtime != cur.type) facts = &FactsOf(*runtime);
            cur = ObjectRef(runtime, p);
            return;
        }
        if (facts->kind != TypeKind::SharedPtr && facts->kind != TypeKind::Optional) return;
        void* target = facts->nullable->Value(cur.value);
        if (!target) ThrowNoneBefore(segment);
        cur = ObjectRef(facts->element, target);
        facts = &facts->Element();
    }
}

int32_t PositionOf(std::string_view segment) {
    if (const int64_t plain = PlainDigits(segment); plain >= 0) return static_cast<int32_t>(plain);
    int32_t position = 0;
    engine::TypeOf<int32_t>().FromText(segment, &position);  // FormatException when not a number
    if (position < 0)
        throw engine::ArgumentOutOfRangeException("A list position cannot be negative: '" + std::string(segment) + "'.");
    return position;
}

void LogUnknownMember(std::string_view path, std::string_view segment, const TypeDescriptor& type) {
    engine::Log::Error("[DataSync] Unknown path '" + std::string(path) + "': no member '" + std::string(segment) +
                       "' on " + type.Name() + ".");
}

// SetNewValue: an owner that takes values as an observable gets it through SetValue; otherwise the
// member is written when it can be.
void SetNewValue(ObjectRef owner, const MemberDescriptor& member, const Box& value) {
    if (auto* setter = AsSync<IDataSyncSetter>(owner)) {
        setter->SetValue(AnyRef(value.Type()->Id(), value.Get()));
        return;
    }
    if (member.CanWrite()) member.Set(owner.value, value.Get());
}

// The value of a record member to walk into; a reference that holds none gets a new record.
ObjectRef WalkMember(ObjectRef owner, const MemberDescriptor& member, std::vector<Box>& keep) {
    const TypeDescriptor& type = member.Type();
    if (void* address = member.Address(owner.value)) {
        const engine::NullableView* nv = type.Kind() == TypeKind::SharedPtr ? type.Nullable() : nullptr;
        if (nv && !nv->HasValue(address)) {
            Box created = DataSyncer::CreateNewValue(type);
            SetNewValue(owner, member, created);
            if (!nv->HasValue(address)) {  // not stored: walk on in the new record anyway
                keep.push_back(std::move(created));
                return ObjectRef(&type, keep.back().Get());
            }
        }
        return ObjectRef(&type, address);
    }
    if (type.Kind() != TypeKind::SharedPtr)
        throw engine::NotSupportedException("Member '" + member.Name() +
                                            "' is reached through accessors and holds a value; a path cannot go through it.");
    Box holder = member.Get(owner.value);
    if (!type.Nullable()->HasValue(holder.Get())) {
        holder = DataSyncer::CreateNewValue(type);
        SetNewValue(owner, member, holder);
    }
    keep.push_back(std::move(holder));
    return ObjectRef(&type, keep.back().Get());
}

// SetValue: the write of the final record member.
void SetMemberValue(ObjectRef owner, const MemberDescriptor& member, std::span<const uint8_t> bytes) {
    const TypeDescriptor& type = member.Type();
    void* address = member.Address(owner.value);
    if (address && (member.CanWrite() || FactsOf(type).setter)) {
        // Observables and writable members are filled in place (an observable keeps its object
        // and listeners; taking over its own object afterwards is a no-op).
        ReadInto(type, address, bytes);
        return;
    }
    // A member without setter: the read still fills a referenced object in place; the result
    // itself is not stored.
    Box copy = member.Get(owner.value);
    ReadInto(type, copy.Get(), bytes);
    if (!address && member.CanWrite()) member.Set(owner.value, copy.Get());
}

void WriteDictionaryEntry(ObjectRef dict, const DictView& view, const Key& key, std::span<const uint8_t> bytes,
                          bool isDelete) {
    const TypeDescriptor& valueType = view.ValueType();
    if (auto* sync = AsSync<IDataSyncDict>(dict)) {
        const AnyRef k(view.KeyType().Id(), key.Get());
        if (isDelete) {
            sync->DataSyncRemove(k);
            return;
        }
        Box value = ReadValue(valueType, view.Find(dict.value, key.Get()), bytes);
        sync->DataSyncSetValue(k, AnyRef(valueType.Id(), value.Get()));
        return;
    }
    if (isDelete) {
        view.Remove(dict.value, key.Get());
        return;
    }
    Box value = ReadValue(valueType, view.Find(dict.value, key.Get()), bytes);
    view.Set(dict.value, key.Get(), value.Get());
}

void WriteListElement(ObjectRef list, const ListView& view, int32_t position, std::span<const uint8_t> bytes,
                      bool isDelete) {
    const TypeDescriptor& elementType = view.ElementType();
    const int32_t count = view.Count(list.value);
    const void* current = position < count ? view.At(list.value, position) : nullptr;
    if (auto* sync = AsSync<IDataSyncList>(list)) {
        if (isDelete) {
            sync->DataSyncSetValue(-1, AnyRef::Of(position));
            return;
        }
        Box value = ReadValue(elementType, current, bytes);
        sync->DataSyncSetValue(position, AnyRef(elementType.Id(), value.Get()));
        return;
    }
    if (isDelete) {
        view.RemoveAt(list.value, position);
        return;
    }
    Box value = ReadValue(elementType, current, bytes);
    if (position < count)
        view.Set(list.value, position, value.Get());
    else
        view.Add(list.value, value.Get());
}

// The position of the first '.' at or after start, or path.size(): eight bytes at a time.
inline size_t FindDot(std::string_view path, size_t start) noexcept {
    const char* p = path.data();
    const size_t n = path.size();
    size_t i = start;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            const uint64_t x = word ^ (kOnes * '.');  // a zero byte where a dot is
            // The lowest flagged byte is the first zero byte (flags above it may be borrows).
            if (const uint64_t zero = (x - kOnes) & ~x & kHigh) return i + (std::countr_zero(zero) >> 3);
        }
    }
    for (; i < n; ++i)
        if (p[i] == '.') return i;
    return n;
}

// The next segment of a path: [start, dot) and whether it is the last one.
struct Segments {
    std::string_view path;
    size_t start = 0;
    bool done = false;
    bool Next(std::string_view& segment, bool& last) {
        if (done) return false;
        const size_t dot = FindDot(path, start);
        last = dot == path.size();
        segment = std::string_view(path.data() + start, dot - start);
        if (last)
            done = true;
        else
            start = dot + 1;
        return true;
    }
};

std::string ExceptionText(const std::exception& e) {
    if (const auto* ee = dynamic_cast<const engine::Exception*>(&e)) return std::string(ee->TypeName()) + ": " + e.what();
    return e.what();
}

// A value of one byte that is a whole value: a fixint, nil, a flag, an empty array, map or text.
constexpr bool IsWholeByte(uint8_t c) noexcept {
    return c <= 0x7f || c >= 0xe0 || c == 0xc0 || c == 0xc2 || c == 0xc3 || c == 0x80 || c == 0x90 || c == 0xa0;
}

// The full check: a skip pass over the value.
[[gnu::noinline]] void CheckOneValueSlow(std::string_view path, std::span<const uint8_t> bytes) {
    engine::MessagePackReader reader(bytes, engine::MessagePackSerializer::DefaultOptions().MaximumObjectGraphDepth());
    try {
        reader.Skip();
    } catch (const std::exception& e) {
        throw DataSyncException(std::string(path),
                                "The value is not one well-formed MessagePack value; nothing was changed. " + ExceptionText(e));
    }
    if (reader.Consumed() != bytes.size())
        throw DataSyncException(std::string(path), "The value is followed by " + std::to_string(bytes.size() - reader.Consumed()) +
                                                       " more bytes; nothing was changed.");
}

// The size of a number of fixed width by its first byte (0 for anything else).
constexpr size_t FixedNumberSize(uint8_t c) noexcept {
    switch (c) {
        case 0xcc: case 0xd0: return 2;
        case 0xcd: case 0xd1: return 3;
        case 0xce: case 0xd2: case 0xca: return 5;
        case 0xcf: case 0xd3: case 0xcb: return 9;
        default: return 0;
    }
}

// A change value must be exactly one well-formed value (within the read's depth guard): one that
// is truncated, malformed or followed by more bytes is refused before anything changes. A value
// of the wrong type still fails where it is read.
void CheckOneValue(std::string_view path, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return CheckOneValueSlow(path, bytes);
    if (bytes.size() == 1 ? IsWholeByte(bytes[0]) : FixedNumberSize(bytes[0]) == bytes.size()) return;
    CheckOneValueSlow(path, bytes);
}

}  // namespace

const MemberDescriptor* DataSyncer::GetMemberInfo(const TypeDescriptor& type, std::string_view memberName) {
    const MemberTable::Slot* slot = FactsOf(type).members.Find(memberName);
    return slot ? slot->member : nullptr;
}

Box DataSyncer::CreateNewValue(const TypeDescriptor& type) {
    Box b = type.New();
    void* target = b.Get();
    const TypeDescriptor* targetType = &type;
    if (type.Kind() == TypeKind::SharedPtr) {
        target = type.Nullable()->Emplace(b.Get());
        targetType = &type.Nullable()->TargetType();
    }
    if (target && targetType->Kind() == TypeKind::Record)
        if (auto* hook = targetType->As<engine::IMessagePackSerializationCallbackReceiver>(target))
            hook->OnAfterDeserialize();
    return b;
}

std::pair<const TypeDescriptor*, const TypeDescriptor*> DataSyncer::GetDictionaryKeyValueType(ObjectRef dictionaryObject) {
    bool none = false;
    ObjectRef d = dictionaryObject.type ? Deref(dictionaryObject, none) : dictionaryObject;
    if (none || !d.type || !d.type->Dict()) throw engine::ArgumentException("The provided object is not a generic Dictionary.");
    return {&d.type->Dict()->KeyType(), &d.type->Dict()->ValueType()};
}

bool DataSyncer::SetPropertyValue(ObjectRef obj, std::string_view propertyPath, std::span<const uint8_t> value,
                                  bool isDelete) {
    if (obj.IsNone() || !obj.type) return false;
    if (!isDelete) CheckOneValue(propertyPath, value);
    std::vector<Box> keep;  // records created for members that could not store them
    ObjectRef cur = obj;
    const MemberDescriptor* via = nullptr;
    Segments segments{propertyPath};
    std::string_view segment;
    bool last = false;
    bool resolved = false;  // cur is already the object itself (not a reference to it)
    const TypeFacts* facts = &FactsOf(*obj.type);
    while (segments.Next(segment, last)) {
        if (!resolved) DerefFacts(cur, facts, segment);
        resolved = false;
        if (const DictView* view = facts->dict) {
            const Key key(*facts, segment);
            if (last) {
                WriteDictionaryEntry(cur, *view, key, value, isDelete);
                return true;
            }
            void* next = view->Find(cur.value, key.Get());
            if (!next) {
                Box created = CreateNewValue(*facts->element);
                view->Set(cur.value, key.Get(), created.Get());
                next = view->Find(cur.value, key.Get());
            }
            parentObjects.push_back({cur, via});
            cur = ObjectRef(facts->element, next);
            facts = &facts->Element();
            via = nullptr;
        } else if (const ListView* view = facts->list) {
            const int32_t position = PositionOf(segment);
            if (last) {
                WriteListElement(cur, *view, position, value, isDelete);
                return true;
            }
            void* next;
            if (position < view->Count(cur.value)) {
                next = view->At(cur.value, position);
            } else {
                Box created = CreateNewValue(*facts->element);
                view->Add(cur.value, created.Get());  // at the end, whatever the position
                next = view->At(cur.value, view->Count(cur.value) - 1);
            }
            parentObjects.push_back({cur, via});
            cur = ObjectRef(facts->element, next);
            facts = &facts->Element();
            via = nullptr;
        } else {
            const MemberTable::Slot* slot = facts->members.Find(segment);
            if (!slot) {
                LogUnknownMember(propertyPath, segment, *cur.type);
                return false;
            }
            const MemberDescriptor& member = *slot->member;
            if (last) {
                SetMemberValue(cur, member, value);
                return true;
            }
            parentObjects.push_back({cur, via});
            // A member held in place, or a reference that holds its record, is followed at once;
            // anything else (an empty reference, a member behind accessors) takes the general walk.
            const TypeFacts* nextFacts = &slot->facts.Get(member.Type());
            void* address = member.Address(cur.value);
            void* target = address && nextFacts->kind == TypeKind::SharedPtr ? nextFacts->nullable->Value(address) : nullptr;
            ObjectRef next;
            if (target) {
                next = ObjectRef(nextFacts->element, target);
                nextFacts = &nextFacts->Element();
            } else if (address && nextFacts->kind != TypeKind::SharedPtr) {
                next = ObjectRef(nextFacts->type, address);  // a member held in place
            } else {
                next = WalkMember(cur, member, keep);
            }
            DerefFacts(next, nextFacts, segment);
            if (nextFacts->property) {
                const AnyRef wrapped = next.type->As<IDataSyncProperty>(next.value)->GetValue();
                const TypeDescriptor* wrappedType = engine::TypeRegistry::FindById(wrapped.type);
                if (!wrappedType || wrapped.IsNone()) {
                    LogUnknownMember(propertyPath, segments.path.substr(segments.start), *next.type);
                    return false;
                }
                next = ObjectRef(wrappedType, const_cast<void*>(wrapped.value));
                nextFacts = &FactsOf(*wrappedType);
            }
            cur = next;
            facts = nextFacts;
            resolved = true;
            via = &member;
        }
    }
    return true;
}

ObjectRef DataSyncer::GetPropertyValue(ObjectRef obj, std::string_view propertyPath) {
    if (obj.IsNone() || !obj.type) return {};
    ObjectRef cur = obj;
    Segments segments{propertyPath};
    std::string_view segment;
    bool last = false;
    bool none = false;
    std::vector<Box> keep;
    while (segments.Next(segment, last)) {
        cur = Deref(cur, none);
        if (none) return {};
        const TypeFacts& facts = FactsOf(*cur.type);
        if (const DictView* view = facts.dict) {
            const Key key(facts, segment);
            void* next = view->Find(cur.value, key.Get());
            if (!next) return {};
            cur = ObjectRef(&view->ValueType(), next);
        } else if (const ListView* view = facts.list) {
            const int32_t position = PositionOf(segment);
            if (position >= view->Count(cur.value)) return {};
            cur = ObjectRef(&view->ElementType(), view->At(cur.value, position));
        } else {
            if (auto* property = AsSync<IDataSyncProperty>(cur)) {
                const AnyRef wrapped = property->GetValue();
                const TypeDescriptor* wrappedType = engine::TypeRegistry::FindById(wrapped.type);
                if (!wrappedType) return {};
                cur = ObjectRef(wrappedType, const_cast<void*>(wrapped.value));
                if (cur.type->Kind() != TypeKind::Record) return {};
            }
            const MemberDescriptor* member = GetMemberInfo(*cur.type, segment);
            if (!member) return {};
            void* address = member->Address(cur.value);
            if (!address) {
                if (member->Type().Kind() != TypeKind::SharedPtr) return {};
                keep.push_back(member->Get(cur.value));
                address = keep.back().Get();
            }
            cur = ObjectRef(&member->Type(), address);
        }
    }
    cur = Deref(cur, none);
    // A reference read through accessors points into a copy of the holder: give its target.
    return none ? ObjectRef() : cur;
}

const std::vector<ParentObject>& DataSyncer::ExecuteSync(ObjectRef data, std::string_view pattern,
                                                         std::span<const uint8_t> bytes, bool isDelete) {
    parentObjects.clear();
    if (bytes.empty()) return parentObjects;
    try {
        SetPropertyValue(data, pattern, bytes, isDelete);
    } catch (const DataSyncException&) {
        throw;
    } catch (const std::exception& e) {
        throw DataSyncException(std::string(pattern), ExceptionText(e));
    }
    return parentObjects;
}

}  // namespace Vantor::DataSync::Runtime
