/*
 * Pins down the behaviour of an ordered dictionary and of the size-limited cache, which exposes
 * one through Map(). The dictionary tests fill it by Add and Set, then read the linked order back
 * through an enumerator, because Keys() follows a different order. The cache tests put small boxed
 * numbers in and watch which keys leave, in what order, and what Size and the counters show
 * afterwards. Eviction works from the eldest entry, so the order left by earlier Get and Put calls
 * decides the expected lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/InvalidProgramException.h"
#include "foundation/inst/LruCache.h"
#include "foundation/inst/OrderedDictionary.h"

using foundation::inst::LruCache;
using foundation::inst::OrderedDictionary;

namespace {

// Walks the enumerator from the eldest entry to the youngest. This is the order that eviction
// depends on, so the tests compare this list rather than Keys().
template <class K, class V>
std::vector<K> LinkedKeys(OrderedDictionary<K, V>& d) {
    std::vector<K> out;
    auto e = d.GetEnumerator();
    while (e.MoveNext()) out.push_back(e.Current().first);
    return out;
}

using Dict = OrderedDictionary<int, std::optional<int>>;

}  // namespace

// Runs the same steps in both modes. Only with access set does the TryGetValue hit move key 1 to
// the young end, turning 1,2,3 into 2,3,1 and making 2 the eldest.
TEST(OrderedDictionaryTest, InsertionAndAccessOrder) {
    for (bool access : {false, true}) {
        Dict d(access);
        d.Add(1, 10);
        d.Add(2, 20);
        d.Add(3, 30);
        std::optional<int> v;
        ASSERT_TRUE(d.TryGetValue(1, v));
        EXPECT_EQ(*v, 10);
        EXPECT_TRUE(d.ContainsKey(2));  // never reorders
        if (access) {
            EXPECT_EQ(LinkedKeys(d), (std::vector<int>{2, 3, 1}));
            EXPECT_EQ(d.Eldest().first, 2);
        } else {
            EXPECT_EQ(LinkedKeys(d), (std::vector<int>{1, 2, 3}));
        }
        // Keys/Values keep the index's order, not the linked one.
        std::vector<int> keys;
        for (int k : d.Keys()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(d.Values().size(), 3u);
    }
}

// The value type is an optional, so Set with nullopt means removal. Set and Add on a present key
// both relink it at the young end, even though this dictionary is not in access order: 2,3 becomes
// 3,2 after Set(2) and 2,3 again after Add(3).
TEST(OrderedDictionaryTest, SetAbsentRemovesAndAddReplaces) {
    Dict d(false);
    d.Add(1, 10);
    d.Add(2, 20);
    d.Set(1, std::nullopt);
    EXPECT_FALSE(d.ContainsKey(1));
    EXPECT_EQ(d.Count(), 1);
    d.Set(3, 30);
    d.Set(2, 21);  // moves to the young end
    EXPECT_EQ(LinkedKeys(d), (std::vector<int>{3, 2}));
    d.Add(3, 31);  // present: one entry, young end, new value
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(LinkedKeys(d), (std::vector<int>{2, 3}));
    EXPECT_EQ(*d.Get(3), 31);
    // Get and Remove throw on a missing key, whereas TryGetValue and ContainsKey are the calls for
    // a key that may be absent.
    EXPECT_THROW(d.Get(99), engine::KeyNotFoundException);
    EXPECT_THROW(d.Remove(99), engine::KeyNotFoundException);
    EXPECT_TRUE(d.ContainsValue(std::optional<int>(21)));
}

TEST(OrderedDictionaryTest, CopyToChecksRoom) {
    Dict d(false);
    d.Add(1, 10);
    d.Add(2, 20);
    std::vector<Dict::Pair> arr(3);
    // Two entries go into three slots. Index -1 and index 4 lie outside the array, and index 2 is
    // inside but leaves one slot for two entries. Index 1 is the last that fits, since 1 + 2 = 3.
    EXPECT_THROW(d.CopyTo(arr, -1), engine::ArgumentException);
    EXPECT_THROW(d.CopyTo(arr, 4), engine::ArgumentException);
    EXPECT_THROW(d.CopyTo(arr, 2), engine::ArgumentException);
    EXPECT_EQ(arr[0].first, 0);  // nothing written
    d.CopyTo(arr, 1);
    EXPECT_EQ(arr[1].first, 1);
    EXPECT_EQ(arr[2].first, 2);
}

// An enumerator tolerates changes to the dictionary during its walk instead of failing. What it
// visits next depends on where its current node is linked at the moment of the advance.
TEST(OrderedDictionaryTest, EnumerationDuringChange) {
    // Removing each entry right after reaching it visits all once.
    {
        Dict d(true);
        for (int i = 0; i < 5; ++i) d.Add(i, i);
        std::vector<int> seen;
        auto e = d.GetEnumerator();
        while (e.MoveNext()) {
            seen.push_back(e.Current().first);
            // The current node is unlinked before the next MoveNext, so the enumerator must still
            // find its way on from a removed node.
            d.Remove(e.Current().first);
        }
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(d.Count(), 0);
    }
    // Appended entries are visited; an access of the current entry ends the walk after it.
    {
        Dict d(true);
        d.Add(1, 1);
        d.Add(2, 2);
        d.Add(3, 3);
        auto e = d.GetEnumerator();
        ASSERT_TRUE(e.MoveNext());
        d.Add(4, 4);
        std::optional<int> v;
        // The order is now 2,3,4,1 with the enumerator still on 1, so nothing follows it. Entries
        // 2, 3 and 4 are not visited by this walk.
        d.TryGetValue(1, v);  // current moves to the young end
        EXPECT_FALSE(e.MoveNext());
        auto f = d.GetEnumerator();
        std::vector<int> seen;
        while (f.MoveNext()) {
            seen.push_back(f.Current().first);
            if (f.Current().first == 2) d.Add(5, 5);
        }
        EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 5}));
        // After the end, an advance starts again from the start node; Reset does the same.
        EXPECT_TRUE(f.MoveNext());
        EXPECT_EQ(f.Current().first, 2);
        f.Reset();
        ASSERT_TRUE(f.MoveNext());
        EXPECT_EQ(f.Current().first, 2);
    }
    // Clear does not stop a walk under way; an enumerator of an empty dictionary gives nothing.
    {
        Dict d(false);
        // Taken before the first Add and advanced only after Clear, so it yields nothing although
        // entries came and went in between.
        auto empty = d.GetEnumerator();
        d.Add(1, 1);
        d.Add(2, 2);
        auto e = d.GetEnumerator();
        ASSERT_TRUE(e.MoveNext());
        d.Clear();
        ASSERT_TRUE(e.MoveNext());
        EXPECT_EQ(e.Current().first, 2);
        EXPECT_FALSE(empty.MoveNext());
    }
}

namespace {

// Records evicted keys in order and derives an entry's size from its number, so a test picks the
// size through the value it puts in.
class RecordingCache : public LruCache<int, std::shared_ptr<int>> {
public:
    using LruCache::LruCache;
    std::vector<int> evicted;
    int sizeOverride = 1;

protected:
    void EntryEvicted(const int& key, const std::shared_ptr<int>& value) override {
        evicted.push_back(key);
        // The base version is still called, so recording a key does not replace the cache's own
        // handling of the eviction.
        LruCache::EntryEvicted(key, value);
    }
    // A null value weighs 0, a negative number gives the illegal size -1, zero weighs 0, and other
    // numbers weigh sizeOverride. With that at 1, P(22) counts as 1 and P(0) as nothing.
    int32_t SizeOf(const int& /*key*/, const std::shared_ptr<int>& value) override {
        return value ? *value < 0 ? -1 : sizeOverride * (*value == 0 ? 0 : 1) : 0;
    }
};

std::shared_ptr<int> P(int v) { return std::make_shared<int>(v); }

}  // namespace

TEST(LruCacheTest, StatisticsText) {
    LruCache<int, std::shared_ptr<int>> c(1000);
    EXPECT_EQ(c.ToString(), "LruCache[maxSize=1000,hits=0,misses=0,hitRate=0]");
    c.Put(1, P(1));
    c.Get(1);
    c.Get(2);
    c.Remove(3);
    // The rate is a whole percentage with the fraction dropped: 100 * 1 / (1 + 2) = 33. With no
    // lookups yet it is 0, so the division has to be guarded.
    EXPECT_EQ(c.ToString(), "LruCache[maxSize=1000,hits=1,misses=2,hitRate=33]");
    // The default Create gives none: nothing stored, nothing charged.
    EXPECT_EQ(c.Size, 1);
    EXPECT_FALSE(c.ContainsKey(2));
    EXPECT_EQ(c.CreateCount(), 1);
}

TEST(LruCacheTest, EvictionOrderAndPutReplace) {
    RecordingCache c(3);
    int raised = 0;
    c.entryEvicted.Add([&raised](int, std::shared_ptr<int>) { ++raised; });
    c.Put(1, P(1));
    c.Put(2, P(2));
    c.Put(3, P(3));
    c.Get(1);  // most recent
    // Get(1) left the order 2,3,1, and replacing 2 makes it 3,1,2. The old value comes back to the
    // caller and is not reported as an eviction, which is why the list below starts with 3.
    auto old = c.Put(2, P(22));
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, 2);
    EXPECT_EQ(c.Size, 3);
    c.Put(4, P(4));
    EXPECT_EQ(c.evicted, (std::vector<int>{3}));
    EXPECT_EQ(raised, 1);
    c.SetMaxSize(1);  // nothing until the next trim
    EXPECT_EQ(c.Size, 3);
    // Size rises to 4 against a limit of 1, so 1, 2 and 4 go, eldest first, and the new key 5
    // stays.
    c.Put(5, P(5));
    EXPECT_EQ(c.evicted, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(c.EvictionCount(), 4);
    // Put of none removes the key and charges nothing.
    c.Put(5, nullptr);
    EXPECT_EQ(c.Size, 0);
    EXPECT_EQ(c.Map().Count(), 0);
}

TEST(LruCacheTest, MaxSizeZeroAndSteps) {
    RecordingCache c(0);
    // With a limit of 0 the entry is stored and then evicted within the same Put, so the eviction
    // is still reported.
    c.Put(7, P(7));
    EXPECT_EQ(c.evicted, (std::vector<int>{7}));
    EXPECT_EQ(c.Size, 0);

    RecordingCache d(100);
    for (int i = 1; i <= 5; ++i) d.Put(i, P(i));
    // The result tells whether the cache is empty afterwards. A step of zero or less evicts
    // nothing, so it returns false here but true further down, once nothing is left.
    EXPECT_FALSE(d.EvictAllByStep(0));
    EXPECT_FALSE(d.EvictAllByStep(-3));
    EXPECT_EQ(d.Size, 5);
    EXPECT_FALSE(d.EvictAllByStep(2));
    EXPECT_EQ(d.evicted, (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.EvictAllByStep(10));
    EXPECT_TRUE(d.EvictAllByStep(0));
    // Entries of size 0 stay once Size reaches 0.
    d.Put(8, P(8));
    d.Put(9, P(0));
    // Key 8 is the elder and goes first, which brings Size from 1 to 0. Eviction then stops,
    // leaving the weightless key 9 in place.
    d.EvictAll();
    EXPECT_TRUE(d.ContainsKey(9));
    EXPECT_FALSE(d.ContainsKey(8));
}

TEST(LruCacheTest, NegativeSizeFails) {
    RecordingCache c(10);
    EXPECT_THROW(c.Put(1, P(-1)), engine::InvalidProgramException);
    // The put is counted before the size is checked, so the counter rises although the call
    // throws.
    EXPECT_EQ(c.PutCount(), 1);
}
