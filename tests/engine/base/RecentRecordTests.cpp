/*
 * Checks a bounded record that keeps the latest entries and is read from oldest to newest. The
 * cases compare what remains after filling, wrapping and clearing, and the last test writes
 * through Next to show that an overwritten slot keeps its storage.
 */
#include "engine/base/RecentRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Contents(const engine::RecentRecord<int>& r) {
    std::vector<int> out;
    for (int v : r) out.push_back(v);
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], out[i]) << i;  // indexing and iteration agree
    return out;
}

TEST(RecentRecordTest, KeepsTheLatestOldestFirst) {
    struct Case {
        size_t capacity;
        int pushes;
        std::vector<int> kept;
    };
    // With room for 3, pushing 0 to 6 overwrites 0 to 3 and leaves 4, 5, 6.
    const Case cases[] = {
        {3, 0, {}},
        {3, 2, {0, 1}},
        {3, 3, {0, 1, 2}},
        {3, 4, {1, 2, 3}},
        {3, 7, {4, 5, 6}},
        {1, 5, {4}},
        {0, 2, {1}},  // no room asked: one kept
    };
    for (const auto& c : cases) {
        engine::RecentRecord<int> r(c.capacity);
        for (int i = 0; i < c.pushes; ++i) r.push_back(i);
        EXPECT_EQ(Contents(r), c.kept) << c.capacity << " " << c.pushes;
        EXPECT_EQ(r.empty(), c.kept.empty());
        if (!c.kept.empty()) {
            EXPECT_EQ(r.front(), c.kept.front());
            EXPECT_EQ(r.back(), c.kept.back());
        }
    }
}

TEST(RecentRecordTest, ClearStartsAfreshAtAnyPoint) {
    engine::RecentRecord<int> r(3);
    for (int i = 0; i < 5; ++i) r.push_back(i);  // wrapped
    r.clear();
    EXPECT_TRUE(r.empty());
    r.push_back(10);
    r.push_back(11);
    EXPECT_EQ(Contents(r), (std::vector<int>{10, 11}));
    // Six values have then gone in since the clear, 10 to 15, so the record wraps again and drops
    // 10, 11 and 12.
    for (int i = 12; i < 16; ++i) r.push_back(i);
    EXPECT_EQ(Contents(r), (std::vector<int>{13, 14, 15}));
}

TEST(RecentRecordTest, ReusedSlotsKeepTheirRoom) {
    engine::RecentRecord<std::string> r(2);
    // 100 characters are past the usual short-string buffer, so data() points at heap memory and
    // stays the same while the later 50 characters fit its capacity.
    const std::string longText(100, 'x');
    r.Next() = longText;
    r.Next() = longText;
    const char* first = r[0].data();
    // The third entry overwrites the first slot in place: its buffer is kept.
    std::string& slot = r.Next();
    EXPECT_EQ(slot.data(), first);
    slot.assign(50, 'y');
    EXPECT_EQ(r.back().data(), first);
    EXPECT_EQ(r.front(), longText);
    EXPECT_EQ(r.back(), std::string(50, 'y'));
}

}  // namespace
