/*
 * Wraps the ordered hash table so that each item serves as its own key. Single-item calls go
 * straight to the table, and the set operations are loops over Add, Remove and Contains that
 * accept a range of items, not just another set. Iterators point at the table inside the set, so
 * they must not outlive it.
 */
#pragma once
// HashSet<T>: a hash set with the managed runtime's enumeration order (the same table as
// Dictionary: insertion order, a new item takes the place of the most recently removed one,
// Clear starts over). Adding an item invalidates running enumerations; Remove and Clear do not
// (.NET 5 rules).
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/base/Dictionary.h"

namespace engine {

template <class T, class HashFn = Hash<T>, class Eq = EqualTo<T>>
class HashSet {
    struct SelfKeyOf {
        const T& operator()(const T& v) const noexcept { return v; }
    };
    using Table = detail::OrderedHashTable<T, T, SelfKeyOf, HashFn, Eq>;

public:
    using value_type = T;
    using key_type = T;
    using const_iterator = detail::OrderedHashIterator<const Table, const T&, detail::ProjectSelf>;
    using iterator = const_iterator;

    HashSet() = default;
    explicit HashSet(int32_t capacity) { EnsureCapacity(capacity); }
    HashSet(std::initializer_list<T> items) {
        for (const auto& v : items) Add(v);
    }
    template <class Range>
        requires requires(const Range& r) { std::begin(r); std::end(r); }
    // The constraint keeps this constructor away from numbers: a size_t argument would otherwise
    // match it better than the int32_t capacity constructor.
    explicit HashSet(const Range& items) {
        for (const auto& v : items) Add(v);
    }

    int32_t Count() const noexcept { return table_.Count(); }
    bool Empty() const noexcept { return table_.Count() == 0; }
    int32_t Capacity() const noexcept { return table_.Capacity(); }
    int32_t EnsureCapacity(int32_t capacity) { return table_.EnsureCapacity(capacity); }
    void TrimExcess() { table_.Compact(); }

    // Adds item; false when it is present already.
    template <class U>
    bool Add(U&& item) {
        // When U is not T, this line converts the item to a temporary for the lookup, and the
        // callback builds the stored T from the original argument, directly in the entry's memory.
        const T& key = item;
        return table_.FindOrInsert(key, [&](void* at) { ::new (at) T(std::forward<U>(item)); }).second;
    }
    template <class Q>
        requires detail::LookupKey<Eq, Q, T>
    bool Contains(const Q& item) const { return table_.FindIndex(item) >= 0; }
    template <class Q>
        requires detail::LookupKey<Eq, Q, T>
    bool Remove(const Q& item) {
        return table_.Erase(item, [](T&) {});
    }
    // The stored item equal to the one given.
    template <class Q>
        requires detail::LookupKey<Eq, Q, T>
    bool TryGetValue(const Q& item, T& actual) const {
        int32_t i = table_.FindIndex(item);
        if (i < 0) {
            // A miss overwrites actual too, so T needs a default constructor here.
            actual = T();
            return false;
        }
        actual = table_.Entries()[i].slot();
        return true;
    }
    void Clear() { table_.Clear(); }

    template <class Pred>
    int32_t RemoveWhere(Pred&& pred) {
        int32_t removed = 0;
        for (int32_t i = 0; i < table_.EntryLimit(); ++i) {
            auto& e = table_.Entries()[i];
            if (!e.Live() || !pred(static_cast<const T&>(e.slot()))) continue;
            // Remove gets a copy because a reference to the slot would name the very item being
            // erased.
            T copy = e.slot();
            if (Remove(copy)) ++removed;
        }
        return removed;
    }

    template <class Range>
    void UnionWith(const Range& other) {
        for (const auto& v : other) Add(v);
    }
    template <class Range>
    void ExceptWith(const Range& other) {
        // Subtracting a set from itself empties it. Addresses are compared as void pointers
        // because Range can be another type.
        if (static_cast<const void*>(&other) == static_cast<const void*>(this)) {
            Clear();
            return;
        }
        for (const auto& v : other) Remove(v);
    }
    // Keeps only the items also in other; the kept items stay in place.
    template <class Range>
    void IntersectWith(const Range& other) {
        if (static_cast<const void*>(&other) == static_cast<const void*>(this) || Count() == 0) return;
        // Collecting the common items first means other is walked once and needs no lookup of its
        // own. For {1,2,3} and the range 3,4,1, keep holds 3 and 1, so only 2 is removed.
        HashSet keep;
        for (const auto& v : other)
            if (Contains(v)) keep.Add(v);
        RemoveWhere([&](const T& v) { return !keep.Contains(v); });
    }
    template <class Range>
    bool Overlaps(const Range& other) const {
        for (const auto& v : other)
            if (Contains(v)) return true;
        return false;
    }
    template <class Range>
    bool IsSubsetOf(const Range& other) const {
        HashSet o;
        for (const auto& v : other) o.Add(v);
        for (const auto& v : *this)
            if (!o.Contains(v)) return false;
        return true;
    }
    template <class Range>
    bool SetEquals(const Range& other) const {
        // Counting distinct items makes repeats in other harmless: {1,2} equals the range 1,2,2,
        // while 1,1 leaves o with one item against two and fails.
        HashSet o;
        for (const auto& v : other) {
            if (!Contains(v)) return false;
            o.Add(v);
        }
        return o.Count() == Count();
    }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    const_iterator begin() const { return const_iterator(&table_, 0); }
    // The end is a fixed index rather than the current entry limit, so it stays the same when the
    // set changes size.
    const_iterator end() const { return const_iterator(&table_, std::numeric_limits<int32_t>::max()); }

    bool operator==(const HashSet& o) const { return SetEquals(o); }

private:
    Table table_;
};

}  // namespace engine
