/*
 * Offers static helpers that keep no state of their own and take containers mostly by pointer, so
 * that a missing one can be handled. Reference overloads forward the address to the pointer form
 * and so give the same results. Reads and searches mostly answer a null container with a default,
 * while operations that cannot go on without one throw through RequirePresent. Searches by
 * predicate also accept a null predicate and then find nothing. The private templates at the end
 * carry the shared loops behind Max, Min and the FindAll functions.
 */
#pragma once
// Generic helpers over lists, arrays and dictionaries with tolerant reads, finds, swaps, max/min
// and random picks. "Absent" is a null pointer to the container (the reference forms never are);
// each operation treats absent, empty and out-of-range input as documented below. Random picks
// use the engine's generator; Shuffle a generator of its own, seeded when a seed is given.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Random.h"

namespace Com::Vantor::EngineBase {

template <class T, class TKey>
using SelectHandler = std::function<TKey(const T&)>;

namespace collection_detail {
// Turns a null container into an exception that callers can catch, before anything dereferences
// it.
template <class C>
void RequirePresent(const C* c) {
    if (!c) throw engine::NullReferenceException();
}
[[noreturn]] inline void OutOfRange(const char* param) {
    throw engine::ArgumentOutOfRangeException(std::string(param) +
                                              " (Index was out of range. Must be non-negative and less than the size of the collection.)");
}
// Holds for raw pointers and for class types that compare with nullptr, such as std::function and
// smart pointers. A plain int does not qualify.
template <class T>
concept Nullable = std::is_pointer_v<T> || requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
};
// For a type that cannot be null the test is settled at compile time as false, so templates can
// call this on any element or predicate type.
template <class T>
bool IsAbsent(const T& v) {
    if constexpr (Nullable<T>)
        return v == nullptr;
    else
        return false;
}
// Gives sizes as int32_t to match the signed index parameters, so comparing with a negative index
// does not convert it to a huge unsigned value.
template <class C>
int32_t Count(const C& c) {
    return static_cast<int32_t>(c.size());
}
}  // namespace collection_detail

class CollectionKit {
public:
    template <class C>
    static bool IsNullOrEmpty(const C* collection) {
        // The null test has to come first, since size() is called through the pointer.
        return !collection || collection->size() == 0;
    }
    template <class C>
    static bool IsNullOrEmpty(const C& collection) {
        return IsNullOrEmpty(&collection);
    }

    template <class C>
    static bool IsSafeRange(const C* collection, int32_t index) {
        return collection && index >= 0 && index < collection_detail::Count(*collection);
    }
    template <class C>
    static bool IsSafeRange(const C& collection, int32_t index) {
        return IsSafeRange(&collection, index);
    }

    // Returns a copy, never a reference into the container, so the result outlives later changes
    // to it. T must be default constructible, because a bad index or a null container yields T{}.
    template <class C>
    static auto GetElementByIndex(const C* collection, int32_t index) {
        using T = std::remove_cvref_t<decltype((*collection)[0])>;
        return IsSafeRange(collection, index) ? (*collection)[static_cast<size_t>(index)] : T{};
    }
    template <class C>
    static auto GetElementByIndex(const C& collection, int32_t index) {
        return GetElementByIndex(&collection, index);
    }

    // Index clamped into the list; the default for an absent or empty list.
    template <class C>
    static auto GetElementSafe(const C* collection, int32_t index) {
        using T = std::remove_cvref_t<decltype((*collection)[0])>;
        if (IsNullOrEmpty(collection)) return T{};
        const int32_t n = collection_detail::Count(*collection);
        // With three elements, index -4 reads element 0 and index 7 reads element 2. The empty
        // case has already returned, so n - 1 is at least 0.
        index = index < 0 ? 0 : (index >= n ? n - 1 : index);
        return (*collection)[static_cast<size_t>(index)];
    }
    template <class C>
    static auto GetElementSafe(const C& collection, int32_t index) {
        return GetElementSafe(&collection, index);
    }

    template <class C, class V>
    static void AddNoNull(C* list, const V& value) {
        // The value is tested before the list, so adding an absent value does nothing even when
        // the list is null.
        if (collection_detail::IsAbsent(value)) return;
        collection_detail::RequirePresent(list);
        list->push_back(value);
    }
    // Compares with each element by ==, so the cost grows with the list; filling a long list this
    // way takes quadratic time.
    template <class C, class V>
    static void AddNoContains(C* list, const V& t) {
        collection_detail::RequirePresent(list);
        for (const auto& e : *list)
            if (e == t) return;
        list->push_back(t);
    }

    template <class T>
    static void AddRange(std::vector<T>* dest, const std::vector<T>* source) {
        if (!dest || !source) return;
        // Growing dest while iterating over the same vector would invalidate the iterators. With
        // the copy, adding [1, 2] to itself gives [1, 2, 1, 2].
        std::vector<T> copy = *source;  // dest and source may be the same list
        for (auto& e : copy) dest->push_back(std::move(e));
    }
    template <class K, class V>
    static void AddRange(engine::Dictionary<K, V>* dest, const engine::Dictionary<K, V>* source) {
        if (!dest || !source) return;
        for (const auto& [k, v] : *source) dest->Set(k, v);
    }

    // Copies the elements only: where they are pointers, both lists refer to the same objects
    // afterwards. DeepClone is the one that clones the objects.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>* cloneList) {
        collection_detail::RequirePresent(cloneList);
        return *cloneList;
    }
    // Each element's own Clone(); an absent element is a null-reference error.
    template <class T>
    static std::vector<T> DeepClone(const std::vector<T>* cloneList) {
        collection_detail::RequirePresent(cloneList);
        std::vector<T> out;
        out.reserve(cloneList->size());
        for (const auto& e : *cloneList) {
            if (collection_detail::IsAbsent(e)) throw engine::NullReferenceException();
            // Elements that offer Clone through -> take the first branch and plain values the
            // second. Either way the result of Clone must convert to T to fit the new list.
            if constexpr (requires { e->Clone(); })
                out.push_back(e->Clone());
            else
                out.push_back(e.Clone());
        }
        return out;
    }

    template <class C, class F>
    static void ForEach(const C* list, const F& action) {
        if (!list || collection_detail::IsAbsent(action)) return;
        for (const auto& e : *list) action(e);
    }

    template <class C, class F>
    static auto Find(const C* array, const F& match) {
        using T = std::remove_cvref_t<decltype(*std::begin(*array))>;
        // A miss gives T{}, which can look the same as a stored element: finding 0 in a list of
        // int is ambiguous. FindIndex tells the two apart with -1.
        if (!array || collection_detail::IsAbsent(match)) return T{};
        for (const auto& e : *array)
            if (match(e)) return e;
        return T{};
    }

    template <class C, class F>
    static int32_t FindIndex(const C* array, const F& match) {
        if (!array || collection_detail::IsAbsent(match)) return -1;
        return FindIndex(array, 0, collection_detail::Count(*array), match);
    }
    template <class C, class F>
    static int32_t FindIndex(const C* array, int32_t startIndex, int32_t count, const F& match) {
        if (!array || collection_detail::IsAbsent(match)) return -1;
        const int32_t n = collection_detail::Count(*array);
        // A startIndex equal to n is allowed; with a count of 0 it searches nothing and gives -1.
        if (startIndex < 0 || startIndex > n) throw engine::ArgumentOutOfRangeException("startIndex is out of range");
        // Subtracting avoids the overflow that startIndex + count could cause. With n = 5 and
        // startIndex = 4, a count of 1 passes (4 > 4 is false) and a count of 2 throws (4 > 3).
        if (count < 0 || startIndex > n - count) throw engine::ArgumentOutOfRangeException("count is out of range");
        for (int32_t i = startIndex; i < startIndex + count; ++i)
            if (match((*array)[static_cast<size_t>(i)])) return i;
        return -1;
    }

    // First pair whose value (FindByValue) or key (FindByKey) matches.
    template <class K, class V, class F>
    static std::optional<std::pair<K, V>> FindByValue(const engine::Dictionary<K, V>* dictionary, const F& match) {
        // An empty optional marks a miss, so a found pair holding default values is still told
        // apart from it.
        if (!dictionary || collection_detail::IsAbsent(match)) return std::nullopt;
        for (const auto& [k, v] : *dictionary)
            if (match(v)) return std::pair<K, V>(k, v);
        return std::nullopt;
    }
    template <class K, class V, class F>
    static std::optional<std::pair<K, V>> FindByKey(const engine::Dictionary<K, V>* dictionary, const F& match) {
        if (!dictionary || collection_detail::IsAbsent(match)) return std::nullopt;
        for (const auto& [k, v] : *dictionary)
            if (match(k)) return std::pair<K, V>(k, v);
        return std::nullopt;
    }
    template <class K, class V, class F>
    static engine::Dictionary<K, V> FindAllByKey(const engine::Dictionary<K, V>* dictionary, const F& match) {
        // The lambda fits the one-argument predicate to the three-argument test that FindAllBy
        // calls.
        return FindAllBy(dictionary, match, [](const F& m, const K& k, const V&) { return m(k); });
    }
    template <class K, class V, class F>
    static engine::Dictionary<K, V> FindAllByValue(const engine::Dictionary<K, V>* dictionary, const F& match) {
        return FindAllBy(dictionary, match, [](const F& m, const K&, const V& v) { return m(v); });
    }
    template <class K, class V, class F>
    static engine::Dictionary<K, V> FindAllByPair(const engine::Dictionary<K, V>* dictionary, const F& match) {
        // Builds a temporary pair for each entry, so key and value are copied even for entries
        // that do not match.
        return FindAllBy(dictionary, match, [](const F& m, const K& k, const V& v) { return m(std::pair<K, V>(k, v)); });
    }

    // Exchanges two positions (the list's range error outside it); null for an absent list.
    template <class T>
    static std::vector<T>* Swap(std::vector<T>* list, int32_t indexA, int32_t indexB) {
        if (!list) return nullptr;
        const int32_t n = collection_detail::Count(*list);
        // Both indices are checked before anything is written, so a failed call leaves the list as
        // it was.
        if (indexA < 0 || indexA >= n) collection_detail::OutOfRange("index");
        if (indexB < 0 || indexB >= n) collection_detail::OutOfRange("index");
        T a = (*list)[static_cast<size_t>(indexA)];
        T b = (*list)[static_cast<size_t>(indexB)];
        (*list)[static_cast<size_t>(indexA)] = std::move(b);
        (*list)[static_cast<size_t>(indexB)] = std::move(a);
        return list;
    }
    // Swaps the first occurrences of a and b when both are in the list.
    template <class T>
    static std::vector<T>* SwapValues(std::vector<T>* list, const T& a, const T& b) {
        if (!list) return nullptr;
        int32_t ia = -1, ib = -1;
        for (int32_t i = 0; i < collection_detail::Count(*list); ++i) {
            // The ia < 0 and ib < 0 guards keep the first match. For [3, 5, 3] with a = 3 and b =
            // 5 the indices are 0 and 1, giving [5, 3, 3]. If a equals b, both indices coincide
            // and the swap changes nothing.
            if (ia < 0 && (*list)[static_cast<size_t>(i)] == a) ia = i;
            if (ib < 0 && (*list)[static_cast<size_t>(i)] == b) ib = i;
        }
        if (ia >= 0 && ib >= 0) Swap(list, ia, ib);
        return list;
    }

    // Default ordering; absent elements of a nullable type are skipped (empty: nothing), an
    // empty list of values is InvalidOperationException "Sequence contains no elements".
    template <class T>
    static T Max(const std::vector<T>* values) {
        // The arguments are reversed so that a candidate wins when the current best is less than
        // it. The comparison is strict, so the first of several equal elements is kept.
        return Extreme(values, [](const T& a, const T& b) { return Less(b, a); });
    }
    template <class T>
    static T Min(const std::vector<T>* values) {
        return Extreme(values, [](const T& a, const T& b) { return Less(a, b); });
    }
    template <class T, class F>
    static T Max(const std::vector<T>* list, const F& handler) {
        // The sign tells ByKey which direction wins: 1 here for the largest key, -1 in Min for the
        // smallest.
        return ByKey(list, handler, 1);
    }
    template <class T, class F>
    static T Min(const std::vector<T>* list, const F& handler) {
        return ByKey(list, handler, -1);
    }

    // An element at an index drawn from the engine's generator.
    template <class T>
    static T GetRandomValue(const std::vector<T>* list) {
        collection_detail::RequirePresent(list);
        const int32_t i = engine::Random::Range(0, collection_detail::Count(*list));
        // An empty list has a count of 0, so a draw of 0 is stopped here before the element is
        // read.
        if (i >= collection_detail::Count(*list)) collection_detail::OutOfRange("index");
        return (*list)[static_cast<size_t>(i)];
    }
    template <class T>
    static T GetRandomValue(const std::vector<T>& list) {
        return GetRandomValue(&list);
    }
    // A random element among those satisfying cond (an absent cond accepts all); the default when
    // none does.
    template <class T, class F>
    static T GetRandomValue(const std::vector<T>* list, const F& cond) {
        collection_detail::RequirePresent(list);
        // Collects positions rather than elements, so only the chosen element is copied. The
        // condition runs over the whole list before the single draw, which gives each match an
        // equal share.
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < collection_detail::Count(*list); ++i)
            if (collection_detail::IsAbsent(cond) || cond((*list)[static_cast<size_t>(i)])) indices.push_back(i);
        if (indices.empty()) return T{};
        return (*list)[static_cast<size_t>(GetRandomValue(&indices))];
    }

    // Up to numRequired distinct positions by selection sampling from the end: picked elements
    // appear from the end of the list towards its start.
    template <class T>
    static std::vector<T> GetRandomValues(const std::vector<T>* list, int32_t numRequired) {
        collection_detail::RequirePresent(list);
        // This must precede reserve, where a negative number cast to size_t would become enormous.
        if (numRequired < 0) throw engine::ArgumentOutOfRangeException("capacity (Non-negative number required.)");
        std::vector<T> result;
        result.reserve(static_cast<size_t>(numRequired));
        int32_t need = numRequired;
        int32_t remaining = collection_detail::Count(*list);
        if (need == 0) return result;
        while (remaining > 0) {
            const float r = engine::Random::Value();
            // Takes an element with probability need / remaining. For 2 out of 4 that is 2/4 at
            // first, then 1/3 after a pick or 2/3 after a skip. Once need reaches remaining the
            // ratio is at least 1, so for draws up to 1 the rest are all taken: asking for 5 of
            // [a, b, c] gives c, b, a.
            if (r <= static_cast<float>(need) / static_cast<float>(remaining)) {
                result.push_back((*list)[static_cast<size_t>(remaining - 1)]);
                if (--need == 0) break;
            }
            --remaining;
        }
        return result;
    }

    // In place, from the end; the same seed and length give the same permutation.
    template <class T>
    static void Shuffle(std::vector<T>* list, std::optional<int32_t> seed = std::nullopt) {
        collection_detail::RequirePresent(list);
        if (list->size() < 2) return;
        // The optional itself is tested, so a seed of 0 counts as given. Negative seeds wrap to
        // unsigned values. The C++ standard fixes the mt19937 sequence, which the repeatable order
        // relies on.
        std::mt19937 rng(seed ? static_cast<uint32_t>(*seed) : std::random_device{}());
        auto n = static_cast<uint32_t>(list->size());
        while (n > 1) {
            // Scales a 32-bit draw to 0..n-1: with n = 5, a draw of 2^31 gives 2.5, cut to 2. The
            // product needs 64 bits, or its high part would be lost.
            const auto k = static_cast<uint32_t>((static_cast<uint64_t>(rng()) * n) >> 32);
            // Lowering n first makes it the last open position. When k equals n the element stays
            // where it is, an outcome a uniform shuffle needs.
            --n;
            std::swap((*list)[k], (*list)[n]);
        }
    }

private:
    template <class T>
    static bool Less(const T& a, const T& b) {
        // Nullable types whose targets can be compared are ordered by what they point to, not by
        // address. Both arguments must then be non-null, which Extreme ensures by skipping absent
        // elements.
        if constexpr (requires { *a < *b; } && collection_detail::Nullable<T>)
            return *a < *b;
        else
            return a < b;
    }
    template <class T, class Better>
    static T Extreme(const std::vector<T>* values, Better better) {
        collection_detail::RequirePresent(values);
        if constexpr (collection_detail::Nullable<T>) {
            T best{};
            bool have = false;
            for (const auto& v : *values) {
                if (collection_detail::IsAbsent(v)) continue;
                // have is tested first because best starts out null and better would dereference
                // it. If no element is present, that null is the result.
                if (!have || better(v, best)) {
                    best = v;
                    have = true;
                }
            }
            return best;
        } else {
            if (values->empty()) throw engine::InvalidOperationException("Sequence contains no elements");
            T best = (*values)[0];
            for (size_t i = 1; i < values->size(); ++i)
                if (better((*values)[i], best)) best = (*values)[i];
            return best;
        }
    }
    template <class T, class F>
    static T ByKey(const std::vector<T>* list, const F& handler, int sign) {
        collection_detail::RequirePresent(list);
        // With no element to return, an empty list raises a range error here, unlike the Max and
        // Min without a handler.
        if (list->empty()) collection_detail::OutOfRange("index");
        size_t best = 0;
        for (size_t i = 1; i < list->size(); ++i) {
            // The handler runs twice per step, so it should be cheap and give the same key for the
            // same element. It also receives absent elements, which are not filtered out here.
            auto ki = handler((*list)[i]);
            auto kb = handler((*list)[best]);
            const int cmp = ki < kb ? -1 : (kb < ki ? 1 : 0);
            // For Min, a key of 2 against a best of 5 gives cmp = -1, and -1 * -1 > 0 moves best.
            // Equal keys give 0, so the earlier element stays.
            if (cmp * sign > 0) best = i;
        }
        return (*list)[best];
    }
    template <class K, class V, class F, class Test>
    static engine::Dictionary<K, V> FindAllBy(const engine::Dictionary<K, V>* dictionary, const F& match, Test test) {
        // The result is a separate dictionary, so changing its entries leaves the source's own set
        // of entries alone. Null input gives an empty one, not an error.
        engine::Dictionary<K, V> out;
        if (!dictionary || collection_detail::IsAbsent(match)) return out;
        for (const auto& [k, v] : *dictionary)
            if (test(match, k, v)) out.Add(k, v);
        return out;
    }
};

}  // namespace Com::Vantor::EngineBase
