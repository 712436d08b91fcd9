/*
 * Checks that Dictionary and HashSet enumerate in the order of their entry slots, and that
 * lookups, errors, ownership, copying and trimming work with that order. A removal leaves a hole,
 * the newest hole is filled first, and a key is appended when there is no hole; the expected
 * orders follow from this. Short scripts spell the rule out, and a random test then runs both
 * containers beside a plain slot model and compares the results. Later tests cover changes during
 * enumeration, object lifetimes, and keys given as views or pairs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"

namespace {

using engine::Dictionary;
using engine::HashSet;

template <class D>
std::vector<int> KeysOf(const D& d) {
    std::vector<int> keys;
    for (const auto& kv : d) keys.push_back(kv.first);
    return keys;
}

// Operations of a script: positive = add key, negative = remove key, 0 = clear.
struct OrderCase {
    const char* name;
    // Zero stands for clear, so a script can only use keys above zero.
    std::vector<int> ops;
    std::vector<int> expected;
};

// In the second case, removing 2 and 4 frees slots 1 and 3, counted from 0. Key 6 takes slot 3,
// the one freed last, 7 takes slot 1, and 8 finds no hole and is appended: 1, 7, 3, 6, 5, 8.
TEST(Dictionary, EnumerationOrderFollowsEntrySlots) {
    const std::vector<OrderCase> cases = {
        {"insertion order", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"newest freed slot first", {1, 2, 3, 4, 5, -2, -4, 6, 7, 8}, {1, 7, 3, 6, 5, 8}},
        {"re-adding a removed key takes its old place", {1, 2, 3, -2, 2}, {1, 2, 3}},
        // {1,2,3}: remove 1 then 3, add 4 (slot of 3), add 5 (slot of 1).
        {"two removals then two adds", {1, 2, 3, -1, -3, 4, 5}, {5, 2, 4}},
        {"removing a missing key changes nothing", {1, 2, -9, 3}, {1, 2, 3}},
        {"clear starts over", {1, 2, 3, -2, 0, 7, 8}, {7, 8}},
        {"remove everything, refill in reverse slot order", {1, 2, 3, -1, -2, -3, 4, 5, 6}, {6, 5, 4}},
        {"adding a present key keeps its place", {1, 2, 3, 1}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Dictionary<int, int> d;
        // Adding goes through TryAdd because the last script adds key 1 twice, and Add would throw
        // on the second.
        for (int op : c.ops) {
            if (op > 0)
                d.TryAdd(op, op * 10);
            else if (op < 0)
                d.Remove(-op);
            else
                d.Clear();
        }
        EXPECT_EQ(KeysOf(d), c.expected) << c.name;
        EXPECT_EQ(d.Count(), static_cast<int32_t>(c.expected.size())) << c.name;
    }
}

// A direct model of the entry array: slots appended at the end, freed slots reused newest first.
class SlotModel {
public:
    void Add(int key) {
        for (auto& s : slots_)
            if (s && *s == key) return;
        if (!free_.empty()) {
            // Taking from the back makes the free list a stack: after slots 1 and 3 are freed, the
            // next keys go to 3, then 1.
            slots_[free_.back()] = key;
            free_.pop_back();
        } else {
            slots_.push_back(key);
        }
    }
    void Remove(int key) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && *slots_[i] == key) {
                // The slot is emptied but not erased, since erasing would shift the later slots
                // and spoil the indexes kept in free_.
                slots_[i].reset();
                free_.push_back(i);
                return;
            }
    }
    void Clear() {
        slots_.clear();
        // Both lists must be emptied together: an index left here would point past the end of the
        // cleared slots_.
        free_.clear();
    }
    std::vector<int> Keys() const {
        std::vector<int> k;
        for (auto& s : slots_)
            if (s) k.push_back(*s);
        return k;
    }

private:
    std::vector<std::optional<int>> slots_;
    std::vector<size_t> free_;
};

TEST(Dictionary, RandomScriptsMatchTheSlotModelAcrossGrowth) {
    // One generator with a fixed seed serves all rounds, so the rounds differ but a failure
    // repeats on the next run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        Dictionary<int, int> d;
        HashSet<int> s;
        SlotModel model;
        for (int step = 0; step < 3000; ++step) {
            int r = static_cast<int>(rng() % 100);
            int key = static_cast<int>(rng() % 400);
            // Of the 100 values of r, 60 add, 39 remove and 1 clears. With only 400 keys over 3000
            // steps, adds of present keys and removals of missing ones come up as well.
            if (r < 60) {
                d[key] = step;
                s.Add(key);
                model.Add(key);
            } else if (r < 99) {
                d.Remove(key);
                s.Remove(key);
                model.Remove(key);
            } else {
                d.Clear();
                s.Clear();
                model.Clear();
            }
        }
        ASSERT_EQ(KeysOf(d), model.Keys()) << "round " << round;
        ASSERT_EQ(s.ToVector(), model.Keys()) << "round " << round;
        // Enumeration alone would not notice a key that is stored but can no longer be found by
        // lookup, for instance after growth.
        for (int k : model.Keys()) ASSERT_TRUE(d.ContainsKey(k));
    }
}

TEST(Dictionary, CapacityHintsAndTrimKeepOrder) {
    Dictionary<std::string, int> d(5);
    EXPECT_EQ(d.Capacity(), 7);  // the runtime's next prime
    for (int i = 0; i < 20; ++i) d.Add("k" + std::to_string(i), i);
    d.Remove("k3");
    d.Remove("k10");
    // Growth must carry the holes over in their order. k3 was freed first and k10 last, so the
    // value of x appears between 9 and 11 while the place of k3 stays empty.
    EXPECT_EQ(d.EnsureCapacity(100), 107);
    d.Add("x", 1);  // takes the place of k10
    std::vector<int> values;
    for (auto& [k, v] : d) values.push_back(v);
    std::vector<int> expected = {0, 1, 2, 4, 5, 6, 7, 8, 9, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(values, expected);
    // The holes are now those of k3 and k0. With 18 keys in a table of 107 the trim can shrink, so
    // y comes last instead of landing in front of k1.
    d.Remove("k0");
    d.TrimExcess();  // drops the hole; the next key is appended
    d.Add("y", 2);
    EXPECT_EQ(d.Keys().begin()->c_str(), std::string("k1"));
    EXPECT_EQ(*d.Find("y"), 2);
    std::string last;
    for (const auto& k : d.Keys()) last = k;
    EXPECT_EQ(last, "y");
}

TEST(Dictionary, LookupsAndErrors) {
    Dictionary<std::string, int> d;
    d["a"] = 1;
    d.Add("b", 2);
    EXPECT_EQ(d.At("a"), 1);
    EXPECT_EQ(d.Get(std::string_view("b")), 2);
    // Starts at a value other than the default, so the failed lookup is seen to write 0.
    int out = -1;
    EXPECT_FALSE(d.TryGetValue("zz", out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(d.TryGetValue("b", out));
    EXPECT_EQ(out, 2);
    EXPECT_EQ(d.Find("nope"), nullptr);
    EXPECT_TRUE(d.ContainsValue(2));
    EXPECT_FALSE(d.ContainsValue(3));
    EXPECT_FALSE(d.TryAdd("a", 5));
    EXPECT_EQ(d.At("a"), 1);

    try {
        d.At("missing");
        FAIL();
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The given key 'missing' was not present in the dictionary.");
    }
    try {
        d.Add("a", 9);
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: a");
    }
    Dictionary<int, std::string> n;
    n.Add(7, "x");
    EXPECT_THROW(n.Add(7, "y"), engine::ArgumentException);
    try {
        (void)n.Get(42);
        FAIL();
    } catch (const engine::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The given key '42' was not present in the dictionary.");
    }
    std::string removed;
    EXPECT_TRUE(n.Remove(7, removed));
    EXPECT_EQ(removed, "x");
    EXPECT_FALSE(n.Remove(7));
}

TEST(Dictionary, ModificationDuringEnumeration) {
    auto make = [] {
        Dictionary<int, int> d;
        for (int i = 1; i <= 4; ++i) d.Add(i, i);
        return d;
    };
    {  // adding a key: the next advance fails
        auto d = make();
        auto it = d.begin();
        d.Add(9, 9);
        EXPECT_THROW(++it, engine::InvalidOperationException);
    }
    {  // adding while on the last entry still fails at the advance to the end
        auto d = make();
        EXPECT_THROW(
            {
                for (auto& kv : d)
                    if (kv.first == 4) d.Add(5, 5);
            },
            engine::InvalidOperationException);
    }
    {  // overwriting values is allowed
        auto d = make();
        for (auto& kv : d) d[kv.first] = kv.second * 2;
        EXPECT_EQ(d.At(3), 6);
    }
    {  // removing is allowed, including the current entry; the rest is still visited once
        auto d = make();
        std::vector<int> seen;
        for (auto it = d.begin(); it != d.end(); ++it) {
            // The key is copied because its entry is removed below and k is still needed
            // afterwards.
            int k = it->first;
            seen.push_back(k);
            d.Remove(k);
            // Key 3 goes while the iterator is still on 1, so it is missing from seen.
            if (k == 1) d.Remove(3);
        }
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
        EXPECT_EQ(d.Count(), 0);
    }
    {  // removing by the entry's own key (long keys: the key is destroyed by the removal)
        Dictionary<std::string, int> d;
        // Forty letters exceed the short-string buffer of the common standard libraries, so the
        // key's text lives on the heap and is freed with its entry. Remove gets a reference to
        // that very key and must not read it afterwards.
        for (int i = 0; i < 20; ++i) d.Add(std::string(40, 'k') + std::to_string(i), i);
        int visits = 0;
        for (auto& kv : d) {
            ++visits;
            if (kv.second % 2 == 0) d.Remove(kv.first);
        }
        EXPECT_EQ(visits, 20);
        EXPECT_EQ(d.Count(), 10);
    }
    {  // clear ends the enumeration
        auto d = make();
        int visits = 0;
        for (auto& kv : d) {
            (void)kv;
            ++visits;
            d.Clear();
        }
        EXPECT_EQ(visits, 1);
    }
    {  // the same rules hold for HashSet
        HashSet<int> s{1, 2, 3};
        auto it = s.begin();
        s.Remove(2);
        EXPECT_NO_THROW(++it);
        // Key 8 fits into the place of 2, so the next advance has to fail because of the add
        // itself, not because the table grew.
        s.Add(8);
        EXPECT_THROW(++it, engine::InvalidOperationException);
    }
}

// Counts live objects. Every constructor, the move included, adds one and the destructor takes one
// away, so a moved-from object counts until it is destroyed. Assignment creates no object and
// leaves the count alone.
struct Counted {
    static inline int alive = 0;
    int v;
    explicit Counted(int x = 0) : v(x) { ++alive; }
    Counted(const Counted& o) : v(o.v) { ++alive; }
    Counted(Counted&& o) noexcept : v(o.v) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

TEST(Dictionary, OwnsItsValuesExactly) {
    Counted::alive = 0;
    {
        Dictionary<std::string, Counted> d;
        for (int i = 0; i < 100; ++i) d.Add(std::string(20, 'a' + i % 26) + std::to_string(i), Counted(i));
        EXPECT_EQ(Counted::alive, 100);
        d.Remove(std::string(20, 'a') + "0");
        EXPECT_EQ(Counted::alive, 99);
        Dictionary<std::string, Counted> copy = d;
        EXPECT_EQ(Counted::alive, 198);
        EXPECT_EQ(copy.Count(), 99);
        Dictionary<std::string, Counted> moved = std::move(copy);
        EXPECT_EQ(moved.Count(), 99);
        // This destroys the 99 values of d. The 99 that remain belong to moved, so the moved-from
        // copy holds none.
        d.Clear();
        EXPECT_EQ(Counted::alive, 99);
    }
    EXPECT_EQ(Counted::alive, 0);

    // A unique_ptr cannot be copied, so adding, assigning and growing to 49 entries must all work
    // by moving.
    Dictionary<int, std::unique_ptr<int>> owners;
    owners.Add(1, std::make_unique<int>(5));
    for (int i = 2; i < 50; ++i) owners[i] = std::make_unique<int>(i);
    EXPECT_EQ(*owners.At(1), 5);
    EXPECT_EQ(*owners.At(49), 49);
}

TEST(Dictionary, CopyCompactsInEnumerationOrder) {
    Dictionary<int, int> d;
    for (int i = 1; i <= 5; ++i) d.Add(i, i);
    d.Remove(2);
    Dictionary<int, int> copy(d);
    copy.Add(6, 6);  // appended: the copy has no free places
    d.Add(6, 6);     // takes the freed place of 2
    EXPECT_EQ(KeysOf(copy), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(KeysOf(d), (std::vector<int>{1, 6, 3, 4, 5}));
}

// TrimExcess compacts only when the prime for Count is below the capacity; otherwise free places
// stay and the next key takes the most recently freed one.
struct TrimCase {
    const char* name;
    int added;                  // keys 1..added
    std::vector<int> removed;   // then removed
    int next;                   // added after TrimExcess
    std::vector<int> expected;  // enumeration order at the end
    int32_t capacity;           // capacity right after TrimExcess
};

// In the first row 2 keys remain, whose prime is 3, equal to the capacity, so the hole of 1 stays
// and 4 fills it. In the third, 4 keys had grown the table to 7; the 2 left need only 3, so it
// compacts and 5 is appended.
const TrimCase kTrimCases[] = {
    {"prime of count equals capacity: hole kept", 3, {1}, 4, {4, 2, 3}, 3},
    {"full table at a prime: hole kept", 7, {3}, 8, {1, 2, 8, 4, 5, 6, 7}, 7},
    {"two holes, table of 7 shrinks to 3", 4, {1, 2}, 5, {3, 4, 5}, 3},
    {"no holes, table of 17 shrinks to 11", 8, {}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 11},
    {"every key removed", 4, {1, 2, 3, 4}, 5, {5}, 3},
};

TEST(Dictionary, TrimExcessCompactsOnlyBelowCapacity) {
    for (const TrimCase& c : kTrimCases) {
        Dictionary<int, int> d;
        HashSet<int> set;
        for (int k = 1; k <= c.added; ++k) {
            d.Add(k, k);
            set.Add(k);
        }
        for (int k : c.removed) {
            d.Remove(k);
            set.Remove(k);
        }
        d.TrimExcess();
        set.TrimExcess();
        EXPECT_EQ(d.Capacity(), c.capacity) << c.name;
        EXPECT_EQ(set.Capacity(), c.capacity) << c.name;
        d.Add(c.next, c.next);
        set.Add(c.next);
        EXPECT_EQ(KeysOf(d), c.expected) << c.name;
        EXPECT_EQ(set.ToVector(), c.expected) << c.name;
    }
    // A table that never held a key stays at capacity 0, whereas the emptied one in the last row
    // keeps 3.
    Dictionary<int, int> unused;
    unused.TrimExcess();
    EXPECT_EQ(unused.Capacity(), 0);
}

TEST(HashSet, SetOperationsKeepPlaces) {
    HashSet<std::string> s{"a", "b", "c", "d"};
    EXPECT_FALSE(s.Add("b"));
    EXPECT_TRUE(s.Contains("c"));
    // Keys a and c are removed in slot order, so the hole of c is the newest. The x of the other
    // list is not added.
    s.IntersectWith(std::vector<std::string>{"d", "b", "x"});
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"b", "d"}));
    s.UnionWith(std::vector<std::string>{"e", "b"});
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"b", "e", "d"}));  // e took the place of c, freed last
    s.ExceptWith(std::vector<std::string>{"b"});
    EXPECT_EQ(s.RemoveWhere([](const std::string& v) { return v == "e"; }), 1);
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"d"}));
    EXPECT_TRUE(s.SetEquals(std::vector<std::string>{"d", "d"}));
    EXPECT_TRUE(s.IsSubsetOf(std::vector<std::string>{"d", "q"}));
    EXPECT_TRUE(s.Overlaps(std::vector<std::string>{"q", "d"}));
}

}  // namespace

namespace {
TEST(Dictionary, TextKeysByView) {
    engine::Dictionary<std::string, int> d;
    std::string_view key = "alpha";
    d[key] = 1;
    d[key] += 1;
    d["beta"] = 5;
    EXPECT_EQ(d.At(std::string_view("alpha")), 2);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_TRUE(d.Remove(std::string_view("beta")));

    engine::Dictionary<int, std::pair<int, std::string>> braced;
    // A braced list has no type to deduce from, so these calls compile only if the container
    // itself supplies the pair type for the value.
    braced.Add(1, {2, "two"});
    EXPECT_FALSE(braced.TryAdd(1, {3, "three"}));
    braced.Set(4, {5, "five"});
    EXPECT_EQ(braced.At(1).second, "two");
    EXPECT_EQ(braced.At(4).first, 5);

    // The order inside a pair counts: (1, 2) and (2, 1) are two elements.
    engine::HashSet<std::pair<int, int>> cells{{1, 2}, {2, 1}};
    EXPECT_TRUE(cells.Contains(std::make_pair(2, 1)));
    EXPECT_FALSE(cells.Contains(std::make_pair(2, 2)));
}
}  // namespace
