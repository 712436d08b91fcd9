/*
 * Turns a dictionary into parallel key and value lists in insertion order and back; a repeated key
 * takes its last value, and key 9, left without a value, is dropped.
 */
#include <gtest/gtest.h>

#include "game/survival/MapEntityData.h"

namespace {

TEST(SerializedDictionaryTest, ListsRoundTripAndUnevenOrRepeatedEntriesLoadAsTheyShould) {
    EleMaxIdDict d;
    d[3] = 30;
    d[1] = 10;
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(d.valueData, (std::vector<int32_t>{30, 10}));
    d.keyData = {5, 5, 7, 9};
    d.valueData = {1, 2, 3};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[5], 2);
    EXPECT_EQ(d[7], 3);
    EXPECT_FALSE(d.ContainsKey(9));
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData, (std::vector<int32_t>{5, 7}));
}

}  // namespace
