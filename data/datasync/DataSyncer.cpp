#include "data/datasync/DataSyncer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// A text as three words: its first and last eight bytes (fewer, zero-extended, when it is
// shorter; first byte lowest) and its size. Two texts of at most 16 bytes are equal when their
// words are; longer ones compare the bytes between as well.
struct TextWords {
    uint64_t head = 0, tail = 0;
    size_t size = 0;
};

// Bytes [s, s + min(len, 8)) of p, which holds n readable bytes, as a number (first byte lowest),
// without reading outside [p, p + n).
inline uint64_t LowBytes(const char* p, size_t n, size_t s, size_t len) noexcept {
    static constexpr uint64_t kLow[8] = {0,          0xFF,         0xFFFF,         0xFFFFFF,
                                         0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF};
    uint64_t w;
    if (n - s >= 8) {
        w = Load8(p + s);
    } else if (n >= 8 && n > s) {
        w = Load8(p + n - 8) >> (8 * (8 - (n - s)));
    } else {
        w = 0;
        for (size_t i = s; i < n; ++i) w |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * (i - s));
    }
    return len >= 8 ? w : w & kLow[len];
}

// The words of [s, e) of p (n readable bytes).
inline TextWords WordsOf(const char* p, size_t n, size_t s, size_t e) noexcept {
    TextWords w;
    w.size = e - s;
    w.head = LowBytes(p, n, s, w.size);
    w.tail = w.size > 8 ? Load8(p + e - 8) : w.head;
    return w;
}
inline TextWords WordsOf(std::string_view text) noexcept { return WordsOf(text.data(), text.size(), 0, text.size()); }

// One number from the words, for a table's multiply-shift.
inline uint64_t WordsKey(const TextWords& w) noexcept {
    return w.head ^ std::rotl(w.tail, 29) ^ (w.size * 0x9E3779B97F4A7C15ull);
}

// Bit i set where p[at + i] is a dot, for the bytes [at, min(at + 16, n)); at < n.
inline uint32_t Dots16(const char* p, size_t n, size_t at) noexcept {
#if defined(__SSE2__)
    const __m128i dot = _mm_set1_epi8('.');
    if (n - at >= 16)
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), dot)));
    if (n >= 16)  // the last 16 bytes of the text, moved down to start at `at`
        return static_cast<uint32_t>(_mm_movemask_epi8(
                   _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)), dot))) >>
               (16 - (n - at));
#endif
    uint32_t bits = 0;
    for (size_t i = at; i < n && i < at + 16; ++i) bits |= static_cast<uint32_t>(p[i] == '.') << (i - at);
    return bits;
}

// Bit i set where p[at + i] is a dot, for the bytes [at, min(at + 64, n)).
inline uint64_t Dots64(const char* p, size_t n, size_t at) noexcept {
    uint64_t bits = 0;
    for (size_t o = 0; o < 64 && at + o < n; o += 16) bits |= uint64_t{Dots16(p, n, at + o)} << o;
    return bits;
}

// The segments of a dotted path, found from bit masks of its dots (64 bytes at a time).
class Segments {
public:
    explicit Segments(std::string_view path) : path_(path), dots_(Dots64(path.data(), path.size(), 0)) {}

    // Moves to the next segment; false after the last one.
    bool Next() noexcept {
        if (last_) return false;
        start_ = next_;
        end_ = NextDot();
        last_ = end_ == path_.size();
        next_ = last_ ? start_ : end_ + 1;
        return true;
    }
    bool Last() const noexcept { return last_; }
    std::string_view Segment() const noexcept { return std::string_view(path_.data() + start_, end_ - start_); }
    const char* Data() const noexcept { return path_.data() + start_; }
    TextWords Words() const noexcept { return WordsOf(path_.data(), path_.size(), start_, end_); }
    // The first eight bytes of the segment (fewer, zero-extended, when it is shorter).
    uint64_t Head() const noexcept { return LowBytes(path_.data(), path_.size(), start_, end_ - start_); }
    size_t Size() const noexcept { return end_ - start_; }
    // What follows the current segment (from the current one when it is the last).
    std::string_view Rest() const noexcept { return path_.substr(next_); }
    std::string_view Path() const noexcept { return path_; }

private:
    size_t NextDot() noexcept {
        while (!dots_) {
            if (path_.size() - base_ <= 64) return path_.size();
            base_ += 64;
            dots_ = Dots64(path_.data(), path_.size(), base_);
        }
        const size_t dot = base_ + static_cast<size_t>(std::countr_zero(dots_));
        dots_ &= dots_ - 1;
        return dot;
    }

    std::string_view path_;
    uint64_t dots_;
    size_t base_ = 0, start_ = 0, end_ = 0, next_ = 0;
    bool last_ = false;
};

struct TypeFacts;
const TypeFacts& FactsOf(const TypeDescriptor& type);

// Storage for what lives as long as the process (a type's facts, its member slots, the steps and
// writes worked out for them), carved from blocks of 64 KiB.
void* Permanent(size_t size, size_t align) {
    constexpr size_t kBlock = 64 * 1024;
    static std::mutex mutex;
    static std::byte* next = nullptr;
    static size_t left = 0;
    if (size + align > kBlock) return ::operator new(size, std::align_val_t(align));  // never freed
    std::lock_guard<std::mutex> lock(mutex);
    size_t pad = (align - reinterpret_cast<uintptr_t>(next) % align) % align;
    if (!next || pad + size > left) {
        next = static_cast<std::byte*>(::operator new(kBlock));
        left = kBlock;
        pad = (align - reinterpret_cast<uintptr_t>(next) % align) % align;
    }
    void* p = next + pad;
    next += pad + size;
    left -= pad + size;
    return p;
}
// A permanent copy of value.
template <class T>
const T* Keep(const T& value) {
    static_assert(std::is_trivially_destructible_v<T>);
    return new (Permanent(sizeof(T), alignof(T))) T(value);
}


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
    // The same, asking type() for the type only the first time.
    template <class TypeOf>
    const TypeFacts& GetBy(TypeOf&& type) const {
        if (const TypeFacts* f = facts_.load(std::memory_order_acquire)) [[likely]] return *f;
        return Get(type());
    }

private:
    mutable std::atomic<const TypeFacts*> facts_{nullptr};
};

// The texts (names, then serializer text keys) that reach each member: properties first, then
// fields, each in declaration order; the first member that a text reaches keeps it. An open hash
// table at most half full whose multiplier is chosen, where one of those tried does it, so that
// every text has a slot of its own: a look-up then reads one slot. The texts point into the
// descriptor, which never changes.
class MemberTable {
public:
    struct Slot {
        uint64_t head = 0, tail = 0;
        size_t size = 0;
        const char* text = nullptr;
        const MemberDescriptor* member = nullptr;
        FactsLink facts;  // of the member's declared type
        mutable std::atomic<const struct DirectWrite*> direct{nullptr};  // the last write's, by resolver
        mutable std::atomic<const struct Step*> step{nullptr};
    };

    explicit MemberTable(const TypeDescriptor& type) {
        struct Entry {
            std::string_view text;
            const MemberDescriptor* member;
            uint64_t key;
        };
        // At most a name and a text key per member: on the stack unless the type is large.
        size_t most = 0;
        if (type.Kind() == TypeKind::Record)
            for (const auto& m : type.Members()) most += m.IsStatic() ? 0 : m.StringKey() ? 2 : 1;
        constexpr size_t kStackEntries = 64;
        Entry stackEntries[kStackEntries];
        std::unique_ptr<Entry[]> heapEntries;
        Entry* const first = most <= kStackEntries ? stackEntries : (heapEntries = std::make_unique<Entry[]>(most)).get();
        const std::span<Entry> all(first, most);
        size_t count = 0;
        const auto add = [&](std::string_view text, const MemberDescriptor* m) {
            for (size_t e = 0; e < count; ++e)
                if (all[e].text == text) return;
            all[count++] = {text, m, WordsKey(WordsOf(text))};
        };
        if (type.Kind() == TypeKind::Record)
            for (const bool properties : {true, false})
                for (const auto& m : type.Members()) {
                    if (m.IsStatic() || m.IsProperty() != properties) continue;
                    add(m.Name(), &m);
                    if (m.StringKey()) add(*m.StringKey(), &m);
                }
        const std::span<const Entry> entries = all.first(count);
        int bits = 3;
        while ((size_t{1} << bits) < 2 * entries.size()) ++bits;
        // Multipliers tried at that size, then at twice and four times it; else linear probing.
        // The taken marks of the largest size tried, on the stack unless the table is large.
        const int firstBits = bits;
        constexpr size_t kStackWords = 64;
        const size_t words = ((size_t{1} << (firstBits + 2)) + 63) / 64;
        uint64_t stackTaken[kStackWords];
        std::unique_ptr<uint64_t[]> heapTaken;
        uint64_t* const taken = words <= kStackWords ? stackTaken : (heapTaken = std::make_unique<uint64_t[]>(words)).get();
        bool found = false;
        uint64_t multiplier = 0x9E3779B97F4A7C15ull;
        for (int grow = 0; grow < 3 && !found; ++grow) {
            bits = firstBits + grow;
            const size_t used = ((size_t{1} << bits) + 63) / 64;
            uint64_t candidate = 0x9E3779B97F4A7C15ull;
            for (int attempt = 0; attempt < 64 && !found; ++attempt) {
                candidate = ((candidate ^ (candidate >> 31)) * 0xBF58476D1CE4E5B9ull) | 1;
                std::fill(taken, taken + used, uint64_t{0});
                found = true;
                for (const Entry& e : entries) {
                    const size_t i = static_cast<size_t>((e.key * candidate) >> (64 - bits));
                    const uint64_t bit = uint64_t{1} << (i % 64);
                    if (taken[i / 64] & bit) {
                        found = false;
                        break;
                    }
                    taken[i / 64] |= bit;
                }
                if (found) multiplier = candidate;
            }
        }
        if (!found) bits = firstBits;
        perfect_ = found;
        multiplier_ = multiplier;
        shift_ = 64 - bits;
        mask_ = (size_t{1} << bits) - 1;
        slots_ = static_cast<Slot*>(Permanent(sizeof(Slot) * (mask_ + 1), alignof(Slot)));
        std::uninitialized_value_construct_n(slots_, mask_ + 1);
        for (const Entry& e : entries) {
            size_t i = Index(e.key);
            while (slots_[i].member) i = (i + 1) & mask_;
            const TextWords w = WordsOf(e.text);
            Slot& slot = slots_[i];
            slot.head = w.head;
            slot.tail = w.tail;
            slot.size = w.size;
            slot.text = e.text.data();
            slot.member = e.member;
        }
    }
    // The slot of the text with these words (text: its bytes), or null.
    const Slot* Find(const TextWords& w, const char* text) const noexcept {
        for (size_t i = Index(WordsKey(w));; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.member) return nullptr;
            if (Matches(slot, w, text)) return &slot;
            if (perfect_) return nullptr;
        }
    }
    const Slot* Find(std::string_view text) const noexcept { return Find(WordsOf(text), text.data()); }
    // Whether the slot is the one of the text with these words.
    static bool Matches(const Slot& slot, const TextWords& w, const char* text) noexcept {
        return slot.head == w.head && slot.tail == w.tail && slot.size == w.size &&
               (w.size <= 16 || std::memcmp(slot.text + 8, text + 8, w.size - 16) == 0);
    }
    MemberTable(const MemberTable&) = delete;
    MemberTable& operator=(const MemberTable&) = delete;

private:
    size_t Index(uint64_t key) const noexcept { return static_cast<size_t>((key * multiplier_) >> shift_); }

    Slot* slots_ = nullptr;
    uint64_t multiplier_ = 0;
    int shift_ = 61;
    size_t mask_ = 0;
    bool perfect_ = false;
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
    bool reference;  // a shared_ptr or an optional: a walk goes on to its target
    // What the lean pass does here: reads a member (a record that is not a wrapped value), a
    // number key (a dictionary keyed by one of these kinds) or a position; anything else is left
    // to the general walk.
    enum class Lean : uint8_t { None, Record, Int32Key, UInt32Key, Int64Key, UInt64Key, List };
    Lean lean = Lean::None;
    MemberTable members;
    FactsLink elementFacts;
    // How the lean pass goes on to an element of a dictionary or a list, worked out on first use.
    mutable std::atomic<const struct Step*> elementStep{nullptr};
    // The slot the lean pass found here last: a segment with the same text takes it without the
    // table's hash (a slot of members, which never goes away).
    mutable std::atomic<const MemberTable::Slot*> lastSlot{nullptr};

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
          reference(kind == TypeKind::SharedPtr || kind == TypeKind::Optional),
          members(t) {
        if (dict) {
            key = &dict->KeyType();
            element = &dict->ValueType();
        } else if (list) {
            element = &list->ElementType();
        } else if (nullable) {
            element = &nullable->TargetType();
        }
        if (dict) {
            switch (key->Kind()) {
                case TypeKind::Int32: lean = Lean::Int32Key; break;
                case TypeKind::UInt32: lean = Lean::UInt32Key; break;
                case TypeKind::Int64: lean = Lean::Int64Key; break;
                case TypeKind::UInt64: lean = Lean::UInt64Key; break;
                default: break;
            }
        } else if (list) {
            lean = Lean::List;
        } else if (kind == TypeKind::Record && !property) {
            lean = Lean::Record;
        }
    }
    const TypeFacts& Element() const { return elementFacts.Get(*element); }

    // Whether a record of this type may be of a derived type (asked of the registry again once a
    // descriptor declaring a base was built since); one that cannot is its own real type.
    bool MayBeDerived() const { return MayBeDerived(engine::DerivedRecordsVersion()); }
    // The same, given the registry's version.
    bool MayBeDerived(uint64_t version) const {
        if (version != derivedSeen_.load(std::memory_order_acquire)) [[unlikely]] {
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
    static auto* made = new detail::PointerCache<TypeDescriptor, const TypeFacts*>();  // the facts are permanent
    std::lock_guard<std::mutex> lock(mutex);
    return made->Get(type, [](const TypeDescriptor* t) {
        return new (Permanent(sizeof(TypeFacts), alignof(TypeFacts))) TypeFacts(*t);
    });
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

// PlainDigits of a segment of `size` bytes whose first eight are `head` (first byte lowest): up to
// eight digits checked and converted in a few word operations.
inline int64_t PlainDigits(std::string_view segment, uint64_t head) noexcept {
    const size_t size = segment.size();
    if (size == 0 || size > 8) return PlainDigits(segment);
    if (size <= 4) {  // the same in 32 bits: four digits, then two pairs
        const uint32_t h = static_cast<uint32_t>(head);
        const uint32_t ones = 0x01010101u >> (8 * (4 - size));
        if (((h + 0x46 * ones) | (h - 0x30 * ones)) & (0x80 * ones)) return -1;
        uint32_t v = (h - 0x30 * ones) << (8 * (4 - size));
        v = v * 10 + (v >> 8);
        return static_cast<int64_t>((v & 0xFF) * 100 + ((v >> 16) & 0xFF));
    }
    const uint64_t ones = 0x0101010101010101ull >> (8 * (8 - size));  // one per byte of the segment
    // A byte above '9' reaches the high bit when 0x46 is added, one below '0' when 0x30 is taken.
    if (((head + 0x46 * ones) | (head - 0x30 * ones)) & (0x80 * ones)) return -1;
    uint64_t v = (head - 0x30 * ones) << (8 * (8 - size));  // eight digits, the missing ones leading zeros
    v = v * 10 + (v >> 8);                                    // pairs
    v = ((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >> 32;
    return static_cast<int64_t>(v);
}

// The segment as a number of an integer kind of 32 bits or more, when it is plain digits.
bool TryPlainInteger(const TypeDescriptor& type, std::string_view segment, uint64_t head, void* out) noexcept {
    const TypeKind kind = type.Kind();
    if (kind < TypeKind::Int32 || kind > TypeKind::UInt64) return false;
    const int64_t v = PlainDigits(segment, head);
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
    Key(const TypeFacts& facts, std::string_view segment, uint64_t head) {
        const TypeDescriptor& k = *facts.key;
        if (TryPlainInteger(k, segment, head, small_)) {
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

// How a member's last-segment write reads its value under one resolver: straight through the
// formatter's direct read, or (read null) through ReadInto.
struct DirectWrite {
    uint64_t resolver;
    IDataSyncDirectRead::ReadFn read;
};

// The member's write under the options' resolver, worked out once per resolver and kept for the
// process (a resolver changes rarely; a few bytes each).
[[gnu::noinline]] const DirectWrite* FillDirectWrite(const MemberTable::Slot& slot, const TypeDescriptor& type,
                                                     const engine::MessagePackSerializerOptions& options) {
    const auto& f = FormatterOf(type, options);
    const auto* direct = dynamic_cast<const IDataSyncDirectRead*>(&f);
    const DirectWrite w{options.Resolver().ResolverId(), direct ? direct->DirectRead(options.Resolver()) : nullptr};
    const DirectWrite* kept = Keep(w);
    slot.direct.store(kept, std::memory_order_release);
    return kept;
}

// The last member's write, in place: its type's direct read when the formatter has one, else
// ReadInto (the same result either way).
inline void WriteMember(const MemberTable::Slot& slot, const TypeDescriptor& type, void* address,
                        std::span<const uint8_t> bytes) {
    const auto& options = engine::MessagePackSerializer::DefaultOptions();
    const DirectWrite* w = slot.direct.load(std::memory_order_acquire);
    if (!w || w->resolver != options.Resolver().ResolverId()) w = FillDirectWrite(slot, type, options);
    if (w->read)
        w->read(bytes, options.MaximumObjectGraphDepth(), address);
    else
        ReadInto(type, address, bytes);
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
[[gnu::always_inline]] inline void DerefFacts(ObjectRef& cur, const TypeFacts*& facts, const Segments& segments) {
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
        if (!target) ThrowNoneBefore(segments.Segment());
        cur = ObjectRef(facts->element, target);
        facts = &facts->Element();
    }
}

int32_t PositionOf(std::string_view segment, uint64_t head) {
    if (const int64_t plain = PlainDigits(segment, head); plain >= 0) return static_cast<int32_t>(plain);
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

// The facts of a walk's root: the last root's are kept (a process of one live tree asks for the
// same type every time); facts never go away, so a stale pointer is still valid.
const TypeFacts& RootFactsOf(const TypeDescriptor& type) {
    static std::atomic<const TypeFacts*> last{nullptr};
    const TypeFacts* f = last.load(std::memory_order_acquire);
    if (f && f->type == &type) return *f;
    f = &FactsOf(type);
    last.store(f, std::memory_order_release);
    return *f;
}

// How the lean pass goes through a record member that is not the last segment, worked out once:
// to a record or container held in place, or behind a reference to one; anything else (an upcast
// or accessors on the way, references in references, a wrapped value) by the member's descriptor
// and the loop's checks.
struct Step {
    enum class Kind : uint8_t { General, InPlace, Reference };
    Kind kind = Kind::General;
    std::ptrdiff_t offset = -1;
    const engine::NullableView* reference = nullptr;
    const TypeFacts* next = nullptr;  // the object reached, after the reference
};

[[gnu::noinline]] const Step* FillStep(const MemberTable::Slot& slot, const TypeFacts& memberFacts) {
    Step step;
    step.offset = slot.member->DirectOffset();
    if (step.offset >= 0) {
        if (!memberFacts.reference) {
            if (!memberFacts.property) {
                step.kind = Step::Kind::InPlace;
                step.next = &memberFacts;
            }
        } else if (const TypeFacts& target = memberFacts.Element(); !target.reference && !target.property) {
            step.kind = Step::Kind::Reference;
            step.reference = memberFacts.nullable;
            step.next = &target;
        }
    }
    const Step* kept = Keep(step);
    slot.step.store(kept, std::memory_order_release);
    return kept;
}

// The same for the elements of a dictionary or a list.
[[gnu::noinline]] void FillElementStep(const TypeFacts& container) {
    Step step;
    const TypeFacts& element = container.Element();
    if (!element.reference) {
        if (!element.property) {
            step.kind = Step::Kind::InPlace;
            step.next = &element;
        }
    } else if (const TypeFacts& target = element.Element(); !target.reference && !target.property) {
        step.kind = Step::Kind::Reference;
        step.reference = element.nullable;
        step.next = &target;
    }
    container.elementStep.store(Keep(step), std::memory_order_release);
}

// The common item in one lean pass: records held in place or behind a reference that holds one,
// dictionaries with plain-digit number keys that hold the entry, lists with a plain position
// inside them, and a last segment naming a record member that is filled in place. Anything else
// (a record to create, a derived or wrapped object, an unknown member, a key to convert, a last
// segment on a dictionary or a list, a path more than kLeanDepth segments deep) returns false
// before anything changed (the parent list is only written past its end): the general walk then
// takes the item from the start, along the same objects.
constexpr size_t kLeanDepth = 16;

bool FastSet(ObjectRef root, std::string_view path, std::span<const uint8_t> bytes, ParentList& parents) {
    static constexpr uint64_t kLow[9] = {0,          0xFF,         0xFFFF,         0xFFFFFF,        0xFFFFFFFF,
                                         0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0}};
    const char* const p = path.data();
    const size_t n = path.size();
    const uint64_t version = engine::DerivedRecordsVersion();
    ParentObject* const out = parents.Reserve(kLeanDepth - 1);
    size_t depth = 0;  // parents written
    void* cur = root.value;
    const TypeFacts* facts = &RootFactsOf(*root.type);
    const MemberDescriptor* via = nullptr;
    while (facts->reference) {
        cur = facts->nullable->Value(cur);
        if (!cur) return false;
        facts = &facts->Element();
    }
    uint64_t dots = Dots64(p, n, 0);
    size_t base = 0, start = 0;
    for (;;) {
        // The segment [start, end): its first eight bytes (zero-extended) and, when longer, its last.
        size_t end;
        for (;;) {
            if (dots) {
                end = base + static_cast<size_t>(std::countr_zero(dots));
                dots &= dots - 1;
                break;
            }
            if (n - base <= 64) {
                end = n;
                break;
            }
            base += 64;
            dots = Dots64(p, n, base);
        }
        const bool last = end == n;
        const size_t size = end - start;
        const uint64_t head =
            (n - start >= 8 ? Load8(p + start) : LowBytes(p, n, start, 8)) & kLow[size < 8 ? size : 8];
        if (depth == kLeanDepth - 1) return false;
        switch (facts->lean) {
            case TypeFacts::Lean::Record: {
                if (facts->MayBeDerived(version)) return false;
                const TextWords words{head, size > 8 ? Load8(p + end - 8) : head, size};
                const MemberTable::Slot* slot = facts->lastSlot.load(std::memory_order_relaxed);
                if (!slot || !MemberTable::Matches(*slot, words, p + start)) [[unlikely]] {
                    slot = facts->members.Find(words, p + start);
                    if (!slot) return false;
                    facts->lastSlot.store(slot, std::memory_order_relaxed);
                }
                if (!last) {
                    const Step* step = slot->step.load(std::memory_order_acquire);
                    if (step && step->kind != Step::Kind::General) [[likely]] {
                        void* holder = static_cast<char*>(cur) + step->offset;
                        void* next = step->kind == Step::Kind::InPlace ? holder : step->reference->Value(holder);
                        if (!next) return false;
                        out[depth++] = ParentObject{ObjectRef(facts->type, cur), via};
                        cur = next;
                        facts = step->next;
                        via = slot->member;
                        start = end + 1;
                        continue;
                    }
                }
                const MemberDescriptor& member = *slot->member;
                void* address = member.Address(cur);
                if (!address) return false;
                const TypeFacts* next = &slot->facts.GetBy([&]() -> const TypeDescriptor& { return member.Type(); });
                if (last) {
                    if (!member.CanWrite() && !next->setter) return false;
                    parents.Extend(depth);
                    WriteMember(*slot, *next->type, address, bytes);
                    return true;
                }
                out[depth++] = ParentObject{ObjectRef(facts->type, cur), via};
                via = &member;
                if (!slot->step.load(std::memory_order_acquire)) FillStep(*slot, *next);  // for the next item
                cur = address;
                facts = next;
                break;
            }
            case TypeFacts::Lean::None: return false;
            default: {
                if (last) return false;
                const int64_t number = PlainDigits(std::string_view(p + start, size), head);
                if (number < 0) return false;
                void* next;
                alignas(8) unsigned char key[8];
                switch (facts->lean) {
                    case TypeFacts::Lean::Int32Key: *reinterpret_cast<int32_t*>(key) = static_cast<int32_t>(number); break;
                    case TypeFacts::Lean::UInt32Key: *reinterpret_cast<uint32_t*>(key) = static_cast<uint32_t>(number); break;
                    case TypeFacts::Lean::Int64Key: *reinterpret_cast<int64_t*>(key) = number; break;
                    case TypeFacts::Lean::UInt64Key: *reinterpret_cast<uint64_t*>(key) = static_cast<uint64_t>(number); break;
                    default: break;
                }
                if (facts->lean == TypeFacts::Lean::List) {
                    const ListView* list = facts->list;
                    next = number < list->Count(cur) ? list->At(cur, static_cast<int32_t>(number)) : nullptr;
                } else {
                    next = facts->dict->Find(cur, key);
                }
                if (!next) return false;
                out[depth++] = ParentObject{ObjectRef(facts->type, cur), via};
                via = nullptr;
                const Step* step = facts->elementStep.load(std::memory_order_acquire);
                if (step && step->kind != Step::Kind::General) [[likely]] {
                    if (step->kind == Step::Kind::Reference) {
                        next = step->reference->Value(next);
                        if (!next) return false;
                    }
                    cur = next;
                    facts = step->next;
                    start = end + 1;
                    continue;
                }
                if (!step) FillElementStep(*facts);  // for the next item
                cur = next;
                facts = &facts->Element();
                break;
            }
        }
        // To the object itself; a wrapped value reached through a member is left to the general
        // walk (one reached by a key or a position has no members: its next segment returns).
        while (facts->reference) {
            cur = facts->nullable->Value(cur);
            if (!cur) return false;
            facts = &facts->Element();
        }
        if (via && facts->property) return false;
        start = end + 1;
    }
}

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

void ParentList::Grow(size_t atLeast) {
    size_t capacity = capacity_ * 2;
    while (capacity < atLeast) capacity *= 2;
    auto bigger = std::make_unique<ParentObject[]>(capacity);
    std::copy(data_, data_ + size_, bigger.get());
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ = capacity;
}

const MemberDescriptor* DataSyncer::GetMemberInfo(const TypeDescriptor& type, std::string_view memberName) {
    const MemberTable::Slot* slot = FactsOf(type).members.Find(memberName);
    return slot ? slot->member : nullptr;
}

Box DataSyncer::GetValue(ObjectRef obj, const MemberDescriptor* member) {
    if (obj.IsNone() || !member || !member->CanRead()) return {};
    return member->Get(obj.value);
}

const TypeDescriptor* DataSyncer::GetValueType(const MemberDescriptor* member) noexcept {
    return member ? &member->Type() : nullptr;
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
    if (!isDelete) {
        CheckOneValue(propertyPath, value);
        const size_t parents = parentObjects.size();
        if (fastWalk && FastSet(obj, propertyPath, value, parentObjects)) return true;
        parentObjects.truncate(parents);
    }
    return GeneralWalk(obj, propertyPath, value, isDelete);
}

// Out of line: its frame is paid only by the items that need it.
[[gnu::noinline]] bool DataSyncer::GeneralWalk(ObjectRef obj, std::string_view propertyPath,
                                               std::span<const uint8_t> value, bool isDelete) {
    std::vector<Box> keep;  // records created for members that could not store them
    ObjectRef cur = obj;
    const MemberDescriptor* via = nullptr;
    Segments segments(propertyPath);
    bool resolved = false;  // cur is already the object itself (not a reference to it)
    const TypeFacts* facts = &FactsOf(*obj.type);
    while (segments.Next()) {
        const bool last = segments.Last();
        if (!resolved) DerefFacts(cur, facts, segments);
        resolved = false;
        if (const DictView* view = facts->dict) {
            const Key key(*facts, segments.Segment(), segments.Head());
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
            parentObjects.push_back(cur, via);
            cur = ObjectRef(facts->element, next);
            facts = &facts->Element();
            via = nullptr;
        } else if (const ListView* view = facts->list) {
            const int32_t position = PositionOf(segments.Segment(), segments.Head());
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
            parentObjects.push_back(cur, via);
            cur = ObjectRef(facts->element, next);
            facts = &facts->Element();
            via = nullptr;
        } else {
            const MemberTable::Slot* slot = facts->members.Find(segments.Words(), segments.Data());
            if (!slot) {
                LogUnknownMember(propertyPath, segments.Segment(), *cur.type);
                return false;
            }
            const MemberDescriptor& member = *slot->member;
            if (last) {
                SetMemberValue(cur, member, value);
                return true;
            }
            parentObjects.push_back(cur, via);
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
            DerefFacts(next, nextFacts, segments);
            if (nextFacts->property) {
                const AnyRef wrapped = next.type->As<IDataSyncProperty>(next.value)->GetValue();
                const TypeDescriptor* wrappedType = engine::TypeRegistry::FindById(wrapped.type);
                if (!wrappedType || wrapped.IsNone()) {
                    LogUnknownMember(propertyPath, segments.Rest(), *next.type);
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
    Segments segments(propertyPath);
    bool none = false;
    std::vector<Box> keep;
    while (segments.Next()) {
        const std::string_view segment = segments.Segment();
        cur = Deref(cur, none);
        if (none) return {};
        const TypeFacts& facts = FactsOf(*cur.type);
        if (const DictView* view = facts.dict) {
            const Key key(facts, segment, segments.Head());
            void* next = view->Find(cur.value, key.Get());
            if (!next) return {};
            cur = ObjectRef(&view->ValueType(), next);
        } else if (const ListView* view = facts.list) {
            const int32_t position = PositionOf(segment, segments.Head());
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

const ParentList& DataSyncer::ExecuteSync(ObjectRef data, std::string_view pattern,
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
