/*
 * Checks a set of static collection helpers on vectors and dictionaries passed by pointer. Many of
 * them accept a null or empty collection and return a default, while others throw, and the tests
 * record which does which. Lookups, swaps and extremes run on small fixed data. The random helpers
 * are tested through a fixed seed and through properties that hold whatever the draw, such as
 * descending picks or an unchanged set of elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Random.h"
#include "foundation/kit/CollectionKit.h"

using Com::Vantor::EngineBase::CollectionKit;

namespace {

TEST(CollectionKitTest, TolerantAccess) {
    const std::vector<std::string> abc = {"a", "b", "c"};
    const std::vector<std::string> none;
    const std::vector<std::string>* absent = nullptr;
    // GetElementSafe clamps the index into the list, so -5 gives "a" and 9 gives "c".
    // GetElementByIndex gives the default value, here an empty string, for the same indexes.
    struct Case {
        int32_t index;
        const char* safe;
        const char* byIndex;
        bool inRange;
    } cases[] = {{-5, "a", "", false}, {-1, "a", "", false}, {0, "a", "a", true},
                 {1, "b", "b", true},  {3, "c", "", false},  {9, "c", "", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CollectionKit::GetElementSafe(&abc, c.index), c.safe) << c.index;
        EXPECT_EQ(CollectionKit::GetElementByIndex(&abc, c.index), c.byIndex) << c.index;
        EXPECT_EQ(CollectionKit::IsSafeRange(&abc, c.index), c.inRange) << c.index;
    }
    // With no element to clamp to, an empty or null list yields the default value.
    EXPECT_EQ(CollectionKit::GetElementSafe(&none, 0), "");
    EXPECT_EQ(CollectionKit::GetElementSafe(absent, 0), "");
    EXPECT_FALSE(CollectionKit::IsSafeRange(absent, 0));
    EXPECT_TRUE(CollectionKit::IsNullOrEmpty(absent));
    EXPECT_TRUE(CollectionKit::IsNullOrEmpty(none));
    EXPECT_FALSE(CollectionKit::IsNullOrEmpty(abc));

    std::vector<std::shared_ptr<int>> refs;
    CollectionKit::AddNoNull(&refs, std::shared_ptr<int>());
    CollectionKit::AddNoNull(&refs, std::make_shared<int>(1));
    EXPECT_EQ(refs.size(), 1u);
    std::vector<std::shared_ptr<int>>* noList = nullptr;
    // A null element is dropped quietly, but a null list is an error. The two cases must not be
    // merged into one early return.
    EXPECT_THROW(CollectionKit::AddNoNull(noList, std::make_shared<int>(1)), engine::NullReferenceException);
    std::vector<int> ints = {1, 2};
    CollectionKit::AddNoContains(&ints, 2);
    CollectionKit::AddNoContains(&ints, 3);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
    // Source and destination are the same vector. The original length must be fixed before
    // appending, otherwise the loop would chase its own growing end, and growth may reallocate the
    // storage being read.
    CollectionKit::AddRange(&ints, &ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    CollectionKit::AddRange<int>(&ints, nullptr);
    EXPECT_EQ(ints.size(), 6u);

    engine::Dictionary<std::string, int> dest{{"a", 1}, {"b", 2}};
    engine::Dictionary<std::string, int> src{{"b", 20}, {"c", 30}};
    // Unlike Add on many dictionaries, a key that is already there is overwritten: "b" goes from 2
    // to 20.
    CollectionKit::AddRange(&dest, &src);
    EXPECT_EQ(dest.At("b"), 20);
    EXPECT_EQ(dest.At("c"), 30);

    int calls = 0;
    std::function<void(const int&)> nothing;
    // An empty std::function would throw std::bad_function_call if invoked, so ForEach has to test
    // for it first.
    CollectionKit::ForEach(&ints, nothing);
    CollectionKit::ForEach(&ints, [&](int) { ++calls; });
    EXPECT_EQ(calls, 6);
}

TEST(CollectionKitTest, Finds) {
    const std::vector<int> three = {5, 6, 7};
    std::function<bool(const int&)> none;
    auto isSeven = [](int v) { return v == 7; };
    EXPECT_EQ(CollectionKit::Find(&three, isSeven), 7);
    EXPECT_EQ(CollectionKit::Find(&three, [](int v) { return v > 9; }), 0);
    EXPECT_EQ(CollectionKit::FindIndex(&three, isSeven), 2);
    // A start equal to the size is legal with a count of 0, so {3, 0} finds nothing and returns
    // -1. {4, 0} is a start error. {1, 3} fails on the count, since 1 + 3 exceeds 3.
    struct Range {
        int32_t start, count;
        int32_t result;  // -2: startIndex error, -3: count error
    } ranges[] = {{0, 3, 2}, {3, 0, -1}, {1, 1, -1}, {4, 0, -2}, {-1, 1, -2}, {1, 3, -3}, {0, -1, -3}};
    // One loop covers both outcomes. If a call returns where an error is expected, the comparison
    // fails, because FindIndex gives -1 or an index. If it throws where a result is expected, the
    // EXPECT_LT in the handler fails.
    for (const auto& r : ranges) {
        try {
            EXPECT_EQ(CollectionKit::FindIndex(&three, r.start, r.count, isSeven), r.result) << r.start;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(std::string(e.what()), r.result == -2 ? "startIndex is out of range" : "count is out of range")
                << r.start << "," << r.count;
            EXPECT_LT(r.result, -1);
        }
    }
    EXPECT_EQ(CollectionKit::FindIndex(&three, 9, 9, none), -1);  // checked before the range

    engine::Dictionary<std::string, int> d{{"a", 1}, {"bb", 2}, {"c", 3}};
    // Both "bb" and "c" satisfy the predicate; the first in the dictionary's order is expected.
    // The result tests as false when nothing matches, as the next search shows.
    auto byValue = CollectionKit::FindByValue(&d, [](int v) { return v >= 2; });
    ASSERT_TRUE(byValue);
    EXPECT_EQ(byValue->first, "bb");
    EXPECT_FALSE(CollectionKit::FindByKey(&d, [](const std::string& k) { return k == "z"; }));
    // The predicate accepts keys of one letter, so "a" and "c" come back and "bb" is left out.
    auto longKeys = CollectionKit::FindAllByKey(&d, [](const std::string& k) { return k.size() == 1; });
    EXPECT_EQ(longKeys.Count(), 2);
    auto pairs = CollectionKit::FindAllByPair(&d, [](const std::pair<std::string, int>& p) { return p.second == 3; });
    EXPECT_EQ(pairs.Count(), 1);
    const engine::Dictionary<std::string, int>* absent = nullptr;
    EXPECT_EQ(CollectionKit::FindAllByValue(absent, [](int) { return true; }).Count(), 0);
}

TEST(CollectionKitTest, SwapsAndExtremes) {
    std::vector<int> v = {1, 2, 3};
    // Returns the list it was given, so calls can be chained, and passes a null list through as
    // null.
    EXPECT_EQ(CollectionKit::Swap(&v, 0, 2), &v);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    EXPECT_THROW(CollectionKit::Swap(&v, 0, 3), engine::ArgumentOutOfRangeException);
    // The value 9 is not in the list, so nothing is swapped. Indexes out of range throw, but
    // missing values are ignored.
    CollectionKit::SwapValues(&v, 3, 9);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    CollectionKit::SwapValues(&v, 3, 1);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CollectionKit::Swap<int>(nullptr, 0, 1), nullptr);

    struct Item {
        int key;
        char tag;
    };
    std::vector<Item> items = {{1, 'a'}, {3, 'b'}, {3, 'c'}};
    // Items b and c tie at 3, and the earlier one wins. This needs a strict comparison when the
    // best is replaced; the Min case below relies on the same rule.
    EXPECT_EQ(CollectionKit::Max(&items, [](const Item& i) { return i.key; }).tag, 'b');
    std::vector<Item> low = {{2, 'a'}, {1, 'b'}, {1, 'c'}};
    EXPECT_EQ(CollectionKit::Min(&low, [](const Item& i) { return i.key; }).tag, 'b');
    std::vector<Item> noItems;
    // The selector form reports an empty list with a different exception type than the plain form
    // below.
    EXPECT_THROW(CollectionKit::Max(&noItems, [](const Item& i) { return i.key; }), engine::ArgumentOutOfRangeException);

    std::vector<int> nums = {4, 9, 2};
    EXPECT_EQ(CollectionKit::Max(&nums), 9);
    EXPECT_EQ(CollectionKit::Min(&nums), 2);
    std::vector<int> noNums;
    try {
        CollectionKit::Max(&noNums);
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
    // Null pointers are skipped rather than treated as the smallest, so Min gives 5. For pointers
    // an empty list returns null, where a list of plain ints throws.
    std::vector<std::shared_ptr<int>> boxed = {nullptr, std::make_shared<int>(5), std::make_shared<int>(8)};
    EXPECT_EQ(*CollectionKit::Max(&boxed), 8);
    EXPECT_EQ(*CollectionKit::Min(&boxed), 5);
    std::vector<std::shared_ptr<int>> noBoxed;
    EXPECT_EQ(CollectionKit::Max(&noBoxed), nullptr);
    EXPECT_THROW(CollectionKit::Max<int>(nullptr), engine::NullReferenceException);
}

TEST(CollectionKitTest, RandomPicksSamplesAndSeededShuffles) {
    // A fixed seed makes the draws repeatable, so the checks below cannot pass on one run and fail
    // on the next.
    engine::Random::InitState(3);
    const std::vector<char> abcd = {'a', 'b', 'c', 'd'};
    for (int round = 0; round < 50; ++round) {
        auto two = CollectionKit::GetRandomValues(&abcd, 2);
        ASSERT_EQ(two.size(), 2u);
        // Letters are stored in ascending order, so a strictly descending pair proves both the
        // direction of the walk and that no element is picked twice.
        EXPECT_GT(two[0], two[1]);  // from the end towards the start, never twice
    }
    // Asking for 9 of 4 elements returns the 4 that exist, without padding or an error. Only a
    // negative count is rejected.
    EXPECT_EQ(CollectionKit::GetRandomValues(&abcd, 9), (std::vector<char>{'d', 'c', 'b', 'a'}));
    EXPECT_TRUE(CollectionKit::GetRandomValues(&abcd, 0).empty());
    EXPECT_THROW(CollectionKit::GetRandomValues(&abcd, -1), engine::ArgumentOutOfRangeException);

    std::set<char> seen;
    for (int i = 0; i < 200; ++i) seen.insert(CollectionKit::GetRandomValue(&abcd));
    // With 200 even draws from 4 letters, the chance of missing one is about 4 * 0.75^200, so a
    // gap would point to a letter that cannot be reached.
    EXPECT_EQ(seen.size(), 4u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CollectionKit::GetRandomValue(&abcd, [](char c) { return c == 'c'; }), 'c');
    // A predicate that matches nothing gives the default char, whereas an empty list without a
    // predicate throws.
    EXPECT_EQ(CollectionKit::GetRandomValue(&abcd, [](char c) { return c == 'z'; }), '\0');
    const std::vector<char> empty;
    EXPECT_THROW(CollectionKit::GetRandomValue(&empty), engine::ArgumentOutOfRangeException);

    std::vector<int> a(20), b(20);
    for (int i = 0; i < 20; ++i) a[i] = b[i] = i;
    CollectionKit::Shuffle(&a, 42);
    CollectionKit::Shuffle(&b, 42);
    EXPECT_EQ(a, b);
    // Sorting the shuffled copy must give back 0 to 19, which shows that elements are only moved,
    // not lost or repeated.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
    std::vector<int> c(20);
    for (int i = 0; i < 20; ++i) c[i] = i;
    CollectionKit::Shuffle(&c, 43);
    EXPECT_NE(a, c);
    const auto state = engine::Random::GetState();
    std::vector<int> one = {7};
    CollectionKit::Shuffle(&one);
    EXPECT_EQ(one, (std::vector<int>{7}));
    EXPECT_EQ(engine::Random::GetState().s0, state.s0);  // the engine's generator is not touched
    EXPECT_THROW(CollectionKit::Shuffle<int>(nullptr), engine::NullReferenceException);
}

}  // namespace
