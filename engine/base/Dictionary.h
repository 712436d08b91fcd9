#pragma once
// Dictionary<K, V>: a hash map with the managed runtime's enumeration order.
//
// Entries live in one array in the order they were placed; the bucket array holds 1-based indices
// into it and each entry links to the next one of its chain. A new key goes into the most recently
// freed entry when there is one (freed entries form a LIFO free list), otherwise it is appended at
// the end. Growing the table keeps every entry at its index, and Clear starts over. Enumeration
// walks the entry array, so the order is: insertion order while nothing is removed, and a key added
// after removals takes the place of the most recently removed one.
//
// Modification during enumeration follows the .NET 5 runtime: adding a key invalidates
// running enumerations (the next advance throws InvalidOperationException); overwriting the value
// of an existing key, Remove and Clear do not. A reference to an entry obtained during enumeration
// is invalid once that entry is removed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/Hashing.h"

namespace engine {

namespace detail {

// Text of a key in error messages (the runtime prints key.ToString()).
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_same_v<K, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (requires { key.ToString(); }) {
        return std::string(key.ToString());
    } else if constexpr (requires(std::ostream& os) { os << key; }) {
        std::ostringstream os;
        os << key;
        return os.str();
    } else {
        return typeid(K).name();
    }
}

[[noreturn]] inline void ThrowEnumerationModified() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

// The runtime's table sizes: primes, each about twice the one before.
inline constexpr int32_t kHashPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
inline constexpr int32_t kMaxPrimeArrayLength = 0x7FFFFFC3;

inline bool IsPrimeNumber(int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (int64_t d = 3; d * d <= candidate; d += 2)
        if (candidate % d == 0) return false;
    return true;
}

inline int32_t HashPrimeAtLeast(int32_t min) {
    for (int32_t p : kHashPrimes)
        if (p >= min) return p;
    for (int64_t i = (min | 1); i < std::numeric_limits<int32_t>::max(); i += 2)
        if (IsPrimeNumber(static_cast<int32_t>(i)) && (i - 1) % 101 != 0) return static_cast<int32_t>(i);
    return min;
}

inline int32_t HashExpandPrime(int32_t oldSize) {
    const int64_t newSize = 2 * static_cast<int64_t>(oldSize);
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    if (newSize > kMaxPrimeArrayLength) throw OverflowException("Hash table capacity overflowed.");
    return HashPrimeAtLeast(static_cast<int32_t>(newSize));
}

constexpr int32_t kStartOfFreeList = -3;

// The table shared by Dictionary (Slot = pair<const K, V>) and HashSet (Slot = T).
template <class Slot, class Key, class KeyOf, class HashFn, class Eq>
class OrderedHashTable {
public:
    struct Entry {
        uint32_t hash;
        int32_t next;  // >= -1: live (chain link, -1 ends); <= -2: free (kStartOfFreeList - next free)
        alignas(Slot) unsigned char storage[sizeof(Slot)];

        Slot& slot() noexcept { return *std::launder(reinterpret_cast<Slot*>(storage)); }
        const Slot& slot() const noexcept { return *std::launder(reinterpret_cast<const Slot*>(storage)); }
        bool Live() const noexcept { return next >= -1; }
    };

    OrderedHashTable() = default;
    OrderedHashTable(const HashFn& h, const Eq& e) : hash_(h), eq_(e) {}
    ~OrderedHashTable() {
        DestroyAll();
        Free();
    }

    OrderedHashTable(const OrderedHashTable& o) : hash_(o.hash_), eq_(o.eq_) { CopyFrom(o); }
    OrderedHashTable(OrderedHashTable&& o) noexcept : hash_(o.hash_), eq_(o.eq_) { Steal(o); }
    OrderedHashTable& operator=(const OrderedHashTable& o) {
        if (this != &o) {
            OrderedHashTable tmp(o);
            *this = std::move(tmp);
        }
        return *this;
    }
    OrderedHashTable& operator=(OrderedHashTable&& o) noexcept {
        if (this != &o) {
            DestroyAll();
            Free();
            hash_ = o.hash_;
            eq_ = o.eq_;
            Steal(o);
        }
        return *this;
    }

    int32_t Count() const noexcept { return count_ - freeCount_; }
    int32_t Capacity() const noexcept { return capacity_; }
    uint32_t Version() const noexcept { return version_; }
    int32_t EntryLimit() const noexcept { return count_; }
    Entry* Entries() noexcept { return entries_; }
    const Entry* Entries() const noexcept { return entries_; }

    template <class Q>
    uint32_t HashOf(const Q& key) const noexcept {
        uint64_t h = static_cast<uint64_t>(hash_(key));
        return static_cast<uint32_t>((h * 0x9E3779B97F4A7C15ull) >> 32);
    }

    template <class Q>
    int32_t FindIndex(const Q& key) const {
        if (!buckets_) return -1;
        const uint32_t h = HashOf(key);
        int32_t i = buckets_[h >> shift_] - 1;
        const Entry* entries = entries_;
        while (i >= 0) {
            const Entry& e = entries[i];
            if (e.hash == h && eq_(KeyOf{}(e.slot()), key)) return i;
            i = e.next;
        }
        return -1;
    }

    // Finds key or places a new slot built by make(where) (placement-constructs a Slot).
    // Returns (index, inserted).
    template <class Q, class Make>
    std::pair<int32_t, bool> FindOrInsert(const Q& key, Make&& make) {
        if (!buckets_) Initialize(0);
        const uint32_t h = HashOf(key);
        {
            int32_t i = buckets_[h >> shift_] - 1;
            while (i >= 0) {
                Entry& e = entries_[i];
                if (e.hash == h && eq_(KeyOf{}(e.slot()), key)) return {i, false};
                i = e.next;
            }
        }
        int32_t index;
        bool fromFree = freeCount_ > 0;
        if (fromFree) {
            index = freeList_;
        } else {
            if (count_ == capacity_) Resize(HashExpandPrime(count_));
            index = count_;
        }
        Entry& e = entries_[index];
        const int32_t savedNext = e.next;
        make(static_cast<void*>(e.storage));  // may throw; nothing changed yet
        if (fromFree) {
            freeList_ = kStartOfFreeList - savedNext;
            --freeCount_;
        } else {
            ++count_;
        }
        int32_t& bucket = buckets_[h >> shift_];
        e.hash = h;
        e.next = bucket - 1;
        bucket = index + 1;
        ++version_;
        return {index, true};
    }

    // Removes key; when out is given the slot is moved into it first.
    template <class Q, class Out>
    bool Erase(const Q& key, Out&& out) {
        if (!buckets_) return false;
        const uint32_t h = HashOf(key);
        int32_t& bucket = buckets_[h >> shift_];
        int32_t last = -1;
        int32_t i = bucket - 1;
        while (i >= 0) {
            Entry& e = entries_[i];
            if (e.hash == h && eq_(KeyOf{}(e.slot()), key)) {
                // key may refer into the slot: it is not used after this point.
                if (last < 0) {
                    bucket = e.next + 1;
                } else {
                    entries_[last].next = e.next;
                }
                e.next = kStartOfFreeList - freeList_;
                freeList_ = i;
                ++freeCount_;
                out(e.slot());
                e.slot().~Slot();
                return true;
            }
            last = i;
            i = e.next;
        }
        return false;
    }

    void Clear() {
        if (count_ > 0) {
            DestroyAll();
            std::fill_n(buckets_, bucketCount_, 0);
            count_ = 0;
            freeList_ = -1;
            freeCount_ = 0;
        }
    }

    int32_t EnsureCapacity(int32_t capacity) {
        if (capacity < 0) throw ArgumentOutOfRangeException("Non-negative number required. (Parameter 'capacity')");
        if (capacity_ >= capacity) return capacity_;
        if (!buckets_) return Initialize(capacity);
        Resize(HashPrimeAtLeast(capacity));
        return capacity_;
    }

    // The runtime's TrimExcess: when the prime for Count is below the capacity, moves the live
    // entries, in order, into a table of that size (dropping free entries); otherwise changes
    // nothing, so free entries keep their places and their reuse order.
    void Compact() {
        const int32_t newSize = HashPrimeAtLeast(Count());
        if (!entries_ || newSize >= capacity_) return;
        OrderedHashTable tmp(hash_, eq_);
        tmp.Initialize(newSize);
        for (int32_t i = 0; i < count_; ++i) {
            Entry& e = entries_[i];
            if (!e.Live()) continue;
            tmp.AppendRelocated(e);
        }
        *this = std::move(tmp);
    }

    HashFn& Hasher() noexcept { return hash_; }
    const Eq& KeyEq() const noexcept { return eq_; }

private:
    int32_t Initialize(int32_t capacity) {
        const int32_t size = HashPrimeAtLeast(capacity);
        Free();
        Allocate(size);
        freeList_ = -1;
        return size;
    }

    // The buckets and the entries of a table of `size` share one block: one allocation per growth.
    static constexpr std::align_val_t kBlockAlign{alignof(Entry) > alignof(int32_t) ? alignof(Entry) : alignof(int32_t)};
    static size_t EntriesOffset(uint32_t buckets) noexcept {
        const size_t a = static_cast<size_t>(kBlockAlign);
        return (buckets * sizeof(int32_t) + a - 1) / a * a;
    }
    void Allocate(int32_t size) {
        uint32_t n = 4;
        int shift = 30;
        while (n < static_cast<uint32_t>(size)) {
            n <<= 1;
            --shift;
        }
        const size_t offset = EntriesOffset(n);
        auto* block = static_cast<unsigned char*>(
            ::operator new(offset + static_cast<size_t>(size) * sizeof(Entry), kBlockAlign));
        buckets_ = reinterpret_cast<int32_t*>(block);
        std::fill_n(buckets_, n, 0);
        entries_ = reinterpret_cast<Entry*>(block + offset);
        bucketCount_ = n;
        shift_ = shift;
        capacity_ = size;
    }
    // Frees the block (the slots are destroyed already).
    void Free() noexcept {
        if (buckets_) ::operator delete(static_cast<void*>(buckets_), kBlockAlign);
        buckets_ = nullptr;
        entries_ = nullptr;
    }

    static void Relocate(Entry& to, Entry& from) {
        if constexpr (requires { typename Slot::first_type; typename Slot::second_type; }) {
            using K = std::remove_const_t<typename Slot::first_type>;
            // The key is const inside the slot; it is moved out of an entry that is destroyed next.
            ::new (static_cast<void*>(to.storage))
                Slot(std::move(const_cast<K&>(from.slot().first)), std::move(from.slot().second));
        } else {
            ::new (static_cast<void*>(to.storage)) Slot(std::move(from.slot()));
        }
        from.slot().~Slot();
    }

    void Resize(int32_t newSize) {
        int32_t* oldBlock = buckets_;
        Entry* old = entries_;
        buckets_ = nullptr;
        entries_ = nullptr;
        try {
            Allocate(newSize);
        } catch (...) {
            buckets_ = oldBlock;
            entries_ = old;
            throw;
        }
        for (int32_t i = 0; i < count_; ++i) {
            Entry& from = old[i];
            Entry& to = entries_[i];
            to.hash = from.hash;
            to.next = from.next;
            if (from.Live()) Relocate(to, from);
        }
        if (oldBlock) ::operator delete(static_cast<void*>(oldBlock), kBlockAlign);
        for (int32_t i = 0; i < count_; ++i) {
            Entry& e = entries_[i];
            if (!e.Live()) continue;
            int32_t& bucket = buckets_[e.hash >> shift_];
            e.next = bucket - 1;
            bucket = i + 1;
        }
    }

    void AppendRelocated(Entry& from) {
        Entry& to = entries_[count_];
        Relocate(to, from);
        to.hash = from.hash;
        int32_t& bucket = buckets_[to.hash >> shift_];
        to.next = bucket - 1;
        bucket = count_ + 1;
        ++count_;
    }

    void DestroyAll() noexcept {
        if constexpr (!std::is_trivially_destructible_v<Slot>) {
            for (int32_t i = 0; i < count_; ++i) {
                Entry& e = entries_[i];
                if (e.Live()) e.slot().~Slot();
            }
        }
    }

    // Copy in enumeration order, dropping free entries (as the runtime's copy constructor does).
    void CopyFrom(const OrderedHashTable& o) {
        if (o.Count() == 0) return;
        Initialize(o.Count());
        for (int32_t i = 0; i < o.count_; ++i) {
            const Entry& from = o.entries_[i];
            if (!from.Live()) continue;
            Entry& to = entries_[count_];
            ::new (static_cast<void*>(to.storage)) Slot(from.slot());
            to.hash = from.hash;
            int32_t& bucket = buckets_[to.hash >> shift_];
            to.next = bucket - 1;
            bucket = count_ + 1;
            ++count_;
        }
    }

    void Steal(OrderedHashTable& o) noexcept {
        entries_ = std::exchange(o.entries_, nullptr);
        buckets_ = std::exchange(o.buckets_, nullptr);
        capacity_ = o.capacity_;
        bucketCount_ = o.bucketCount_;
        shift_ = o.shift_;
        count_ = o.count_;
        freeList_ = o.freeList_;
        freeCount_ = o.freeCount_;
        ++version_;
        o.capacity_ = 0;
        o.bucketCount_ = 0;
        o.count_ = 0;
        o.freeList_ = -1;
        o.freeCount_ = 0;
        ++o.version_;
    }

    Entry* entries_ = nullptr;   // inside the block that buckets_ starts
    int32_t* buckets_ = nullptr;
    int32_t capacity_ = 0;
    uint32_t bucketCount_ = 0;
    int shift_ = 30;
    int32_t count_ = 0;
    int32_t freeList_ = -1;
    int32_t freeCount_ = 0;
    uint32_t version_ = 0;
    [[no_unique_address]] HashFn hash_{};
    [[no_unique_address]] Eq eq_{};
};

// Iterator over the live entries of a table, checking the version on every advance.
template <class Table, class Ref, class Project>
class OrderedHashIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using value_type = std::remove_cvref_t<Ref>;
    using pointer = std::add_pointer_t<std::remove_reference_t<Ref>>;

    OrderedHashIterator() = default;
    OrderedHashIterator(Table* table, int32_t index) : table_(table), index_(index), version_(table->Version()) {
        SkipFree();
    }

    reference operator*() const { return Project{}(table_->Entries()[index_].slot()); }
    pointer operator->() const { return std::addressof(**this); }
    OrderedHashIterator& operator++() {
        if (version_ != table_->Version()) ThrowEnumerationModified();
        ++index_;
        SkipFree();
        return *this;
    }
    OrderedHashIterator operator++(int) {
        OrderedHashIterator tmp = *this;
        ++*this;
        return tmp;
    }
    bool operator==(const OrderedHashIterator& o) const {
        const bool endA = AtEnd(), endB = o.AtEnd();
        if (endA || endB) return endA == endB;
        return index_ == o.index_;
    }
    int32_t Index() const noexcept { return index_; }

private:
    bool AtEnd() const noexcept { return table_ == nullptr || index_ >= table_->EntryLimit(); }
    void SkipFree() {
        while (index_ < table_->EntryLimit() && !table_->Entries()[index_].Live()) ++index_;
    }
    Table* table_ = nullptr;
    int32_t index_ = 0;
    uint32_t version_ = 0;
};

struct ProjectSelf {
    template <class S>
    S& operator()(S& s) const noexcept { return s; }
};
struct ProjectFirst {
    template <class S>
    auto& operator()(S& s) const noexcept { return s.first; }
};
struct ProjectSecond {
    template <class S>
    auto& operator()(S& s) const noexcept { return s.second; }
};

struct PairKeyOf {
    template <class P>
    const auto& operator()(const P& p) const noexcept { return p.first; }
};

template <class Eq, class Q, class K>
concept LookupKey = std::is_same_v<std::remove_cvref_t<Q>, K> || requires { typename Eq::is_transparent; };

}  // namespace detail

template <class K, class V, class HashFn = Hash<K>, class Eq = EqualTo<K>>
class Dictionary {
    using Table = detail::OrderedHashTable<std::pair<const K, V>, K, detail::PairKeyOf, HashFn, Eq>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = detail::OrderedHashIterator<Table, value_type&, detail::ProjectSelf>;
    using const_iterator = detail::OrderedHashIterator<const Table, const value_type&, detail::ProjectSelf>;

    Dictionary() = default;
    explicit Dictionary(int32_t capacity) { EnsureCapacity(capacity); }
    Dictionary(std::initializer_list<value_type> items) {
        EnsureCapacity(static_cast<int32_t>(items.size()));
        for (const auto& kv : items) Add(kv.first, kv.second);
    }

    int32_t Count() const noexcept { return table_.Count(); }
    bool Empty() const noexcept { return table_.Count() == 0; }
    // Size of the entry array; grows through the runtime's prime sizes.
    int32_t Capacity() const noexcept { return table_.Capacity(); }
    int32_t EnsureCapacity(int32_t capacity) { return table_.EnsureCapacity(capacity); }
    // Drops the places of removed entries; the remaining order stays.
    void TrimExcess() { table_.Compact(); }

    // Set-or-add access: a missing key is added with V's default value.
    V& operator[](const K& key) { return SlotAt(table_.FindOrInsert(key, [&](void* at) {
                                                        ::new (at) value_type(std::piecewise_construct,
                                                                              std::forward_as_tuple(key),
                                                                              std::forward_as_tuple());
                                                    }).first).second; }
    V& operator[](K&& key) {
        return SlotAt(table_.FindOrInsert(key, [&](void* at) {
                   ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                         std::forward_as_tuple());
               }).first)
            .second;
    }

    // Set-or-add by a lookup key (e.g. a string_view for string keys); K is built only to add.
    template <class Q>
        requires(!std::is_same_v<std::remove_cvref_t<Q>, K> && detail::LookupKey<Eq, Q, K> &&
                 std::is_constructible_v<K, const Q&>)
    V& operator[](const Q& key) {
        return SlotAt(table_.FindOrInsert(key, [&](void* at) {
                   ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(K(key)), std::forward_as_tuple());
               }).first)
            .second;
    }

    // Stores value under key (adding or replacing).
    template <class VArg>
    void Set(const K& key, VArg&& value) {
        auto [index, inserted] = table_.FindOrInsert(key, [&](void* at) {
            ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                  std::forward_as_tuple(std::forward<VArg>(value)));
        });
        if (!inserted) SlotAt(index).second = std::forward<VArg>(value);
    }

    // Read of a key that must be present: KeyNotFoundException naming the key otherwise.
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    V& At(const Q& key) {
        int32_t i = table_.FindIndex(key);
        if (i < 0) ThrowKeyNotFound(key);
        return SlotAt(i).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    const V& At(const Q& key) const {
        int32_t i = table_.FindIndex(key);
        if (i < 0) ThrowKeyNotFound(key);
        return SlotAt(i).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    V& Get(const Q& key) { return At(key); }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    const V& Get(const Q& key) const { return At(key); }

    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    V* Find(const Q& key) {
        int32_t i = table_.FindIndex(key);
        return i < 0 ? nullptr : &SlotAt(i).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    const V* Find(const Q& key) const {
        int32_t i = table_.FindIndex(key);
        return i < 0 ? nullptr : &SlotAt(i).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    bool TryGetValue(const Q& key, V& value) const {
        int32_t i = table_.FindIndex(key);
        if (i < 0) {
            value = V();
            return false;
        }
        value = SlotAt(i).second;
        return true;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    V GetValueOrDefault(const Q& key, V fallback = V()) const {
        int32_t i = table_.FindIndex(key);
        return i < 0 ? std::move(fallback) : SlotAt(i).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    bool ContainsKey(const Q& key) const { return table_.FindIndex(key) >= 0; }
    bool ContainsValue(const V& value) const
        requires requires(const V& a) { a == a; }
    {
        for (const auto& kv : *this)
            if (kv.second == value) return true;
        return false;
    }

    // Adds a new key; a present key is ArgumentException.
    template <class KArg, class VArg>
    void Add(KArg&& key, VArg&& value) {
        const K& k = key;
        auto [index, inserted] = table_.FindOrInsert(k, [&](void* at) {
            ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<KArg>(key)),
                                  std::forward_as_tuple(std::forward<VArg>(value)));
        });
        if (!inserted)
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    detail::KeyText(SlotAt(index).first));
    }
    // Braced values: d.Add(7, {1, 2}).
    void Add(const K& key, V&& value) { Add<const K&, V>(key, std::move(value)); }
    bool TryAdd(const K& key, V&& value) { return TryAdd<const K&, V>(key, std::move(value)); }
    void Set(const K& key, V&& value) { Set<V>(key, std::move(value)); }

    // Adds a new key; returns false (and changes nothing) when it is present.
    template <class KArg, class VArg>
    bool TryAdd(KArg&& key, VArg&& value) {
        const K& k = key;
        return table_
            .FindOrInsert(k, [&](void* at) {
                ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<KArg>(key)),
                                      std::forward_as_tuple(std::forward<VArg>(value)));
            })
            .second;
    }
    // Finds key or adds it with a value built from args; returns (value, added).
    template <class... Args>
    std::pair<V*, bool> TryEmplace(const K& key, Args&&... args) {
        auto [index, inserted] = table_.FindOrInsert(key, [&](void* at) {
            ::new (at) value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                  std::forward_as_tuple(std::forward<Args>(args)...));
        });
        return {&SlotAt(index).second, inserted};
    }

    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    bool Remove(const Q& key) {
        return table_.Erase(key, [](value_type&) {});
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, K>
    bool Remove(const Q& key, V& removed) {
        return table_.Erase(key, [&](value_type& kv) { removed = std::move(kv.second); });
    }
    void Clear() { table_.Clear(); }

    iterator begin() { return iterator(&table_, 0); }
    iterator end() { return iterator(&table_, std::numeric_limits<int32_t>::max()); }
    const_iterator begin() const { return const_iterator(&table_, 0); }
    const_iterator end() const { return const_iterator(&table_, std::numeric_limits<int32_t>::max()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Views over the keys and the values in enumeration order.
    template <class TableT, class Ref, class Project>
    class View {
    public:
        using iterator = detail::OrderedHashIterator<TableT, Ref, Project>;
        explicit View(TableT* t) : t_(t) {}
        iterator begin() const { return iterator(t_, 0); }
        iterator end() const { return iterator(t_, std::numeric_limits<int32_t>::max()); }
        int32_t Count() const noexcept { return t_->Count(); }

    private:
        TableT* t_;
    };
    auto Keys() const { return View<const Table, const K&, detail::ProjectFirst>(&table_); }
    auto Values() { return View<Table, V&, detail::ProjectSecond>(&table_); }
    auto Values() const { return View<const Table, const V&, detail::ProjectSecond>(&table_); }

    bool operator==(const Dictionary& o) const
        requires requires(const V& a) { a == a; }
    {
        if (Count() != o.Count()) return false;
        for (const auto& kv : *this) {
            const V* other = o.Find(kv.first);
            if (!other || !(*other == kv.second)) return false;
        }
        return true;
    }

private:
    value_type& SlotAt(int32_t i) { return table_.Entries()[i].slot(); }
    const value_type& SlotAt(int32_t i) const { return table_.Entries()[i].slot(); }

    template <class Q>
    [[noreturn]] static void ThrowKeyNotFound(const Q& key) {
        std::string text;
        if constexpr (std::is_convertible_v<const Q&, std::string_view>)
            text = std::string(std::string_view(key));
        else
            text = detail::KeyText(key);
        throw KeyNotFoundException("The given key '" + text + "' was not present in the dictionary.");
    }

    Table table_;
};

}  // namespace engine
