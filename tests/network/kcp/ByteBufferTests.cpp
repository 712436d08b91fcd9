#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Exceptions.h"
#include "network/kcp/core/ByteBuffer.h"

using Vantor::Framework::Network::Kcp::Core::ByteBuffer;

namespace {

std::vector<uint8_t> Bytes(int n, uint8_t start = 0) {
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(start + i);
    return v;
}

}  // namespace

TEST(ByteBuffer, GrowthRule) {
    struct Case {
        int length;     // array length before the write
        int fill;       // bytes already written
        int write;      // bytes written now
        int expected;   // array length after
    } cases[] = {
        {0, 0, 1, 2},     // empty array grows to 2
        {8, 8, 1, 16},    // full 8 -> 16
        {8, 8, 9, 64},    // 16 is too small for 17: twice the next power of two of 17
        {8, 4, 4, 8},     // fits: no growth
        {5, 5, 1, 16},    // 2 * next power of two of 5
        {0, 0, 3, 8},     // 2 < 3: 2 * 4
    };
    for (const Case& c : cases) {
        ByteBuffer b(c.length);
        auto fill = Bytes(c.fill);
        b.WriteBytes(fill);
        auto more = Bytes(c.write, 100);
        if (c.write == 1) b.WriteByte(more[0]);
        else b.WriteBytes(more);
        EXPECT_EQ(b.Length(), c.expected) << c.length << "+" << c.write;
        EXPECT_EQ(b.Capacity(), b.Length());
        auto all = b.ToArray();
        ASSERT_EQ(int(all.size()), c.fill + c.write);
        EXPECT_TRUE(std::equal(fill.begin(), fill.end(), all.begin()));
        EXPECT_TRUE(std::equal(more.begin(), more.end(), all.begin() + c.fill));
    }
}

TEST(ByteBuffer, ReadsAreBoundedByTheWritePosition) {
    ByteBuffer b(16);
    b.WriteBytes(Bytes(4, 1));
    try {
        b.ReadBytes(5);
        FAIL() << "expected a failure";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "no more readable bytes");
    }
    EXPECT_EQ(b.ReaderIndex(), 0);
    EXPECT_EQ(b.ReadBytes(2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(b.ReadByte(), 3);
    EXPECT_EQ(b.ReadByte(), 4);
    // The array is 16 bytes long, but only 4 were written.
    EXPECT_THROW(b.ReadByte(), engine::Exception);
    EXPECT_THROW(b.SkipBytes(1), engine::Exception);
    EXPECT_THROW(b.ReadBytes(-1), engine::Exception);
    EXPECT_THROW(b.ReadBytes(3, 2), engine::Exception);  // index + len past the write position
    EXPECT_EQ(b.ReadableBytes(), 0);
    EXPECT_TRUE(b.ReadBytes(0).empty());
}

TEST(ByteBuffer, WriteBytesRangesAndWriterIndex) {
    ByteBuffer b(4);
    auto src = Bytes(6, 10);
    b.WriteBytes(src.data(), -1, 3);  // ignored
    b.WriteBytes(src.data(), 0, 0);   // ignored
    EXPECT_EQ(b.WriterIndex(), 0);
    b.WriteBytes(src.data(), 2, 3);
    EXPECT_EQ(b.ToArray(), (std::vector<uint8_t>{12, 13, 14}));
    b.SetWriterIndex(-5);  // ignored
    EXPECT_EQ(b.WriterIndex(), 3);
    EXPECT_THROW(b.SetWriterIndex(b.Length() + 1), engine::Exception);
    b.Clear();
    EXPECT_EQ(b.ReadableBytes(), 0);
    EXPECT_EQ(b.Capacity(), b.Length());
}

TEST(ByteBuffer, EnsureWritableBytesCompactsOrGrows) {
    ByteBuffer b(8);
    b.WriteBytes(Bytes(8));
    b.SkipBytes(6);
    b.EnsureWritableBytes(4);  // read index 6 >= 4: readable bytes move to the front
    EXPECT_EQ(b.Length(), 8);
    EXPECT_EQ(b.ReaderIndex(), 0);
    EXPECT_EQ(b.WriterIndex(), 2);
    EXPECT_EQ(b.ToArray(), (std::vector<uint8_t>{6, 7}));
    b.WriteBytes(Bytes(6));
    b.EnsureWritableBytes(1);  // nothing to reclaim: grows to hold length + 1
    EXPECT_EQ(b.Length(), 16);
}

TEST(ByteBuffer, PoolKeepsAtMostTwoHundredFreeInstances) {
    // Drain whatever earlier tests left, then return 201 pooled buffers.
    std::vector<std::unique_ptr<ByteBuffer>> held;
    while (ByteBuffer::PoolCount() > 0) held.push_back(ByteBuffer::Allocate(8, true));
    held.clear();
    for (int i = 0; i < 201; ++i) held.push_back(ByteBuffer::Allocate(8, true));
    for (auto& b : held) EXPECT_TRUE(b->IsPool());
    for (int i = 0; i < 200; ++i) ByteBuffer::ClearObj(std::move(held[size_t(i)]));
    EXPECT_EQ(ByteBuffer::PoolCount(), 200);
    ByteBuffer::ClearObj(std::move(held[200]));  // the 201st is dropped
    EXPECT_EQ(ByteBuffer::PoolCount(), 200);

    // The most recently returned instance comes back first, cleared, with the bytes appended.
    auto last = ByteBuffer::Allocate(8, true);
    last->WriteBytes(Bytes(3, 7));
    ByteBuffer* raw = last.get();
    ByteBuffer::ClearObj(std::move(last));
    auto again = ByteBuffer::Allocate(std::vector<uint8_t>{1, 2}, true);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->ToArray(), (std::vector<uint8_t>{1, 2}));
    ByteBuffer::ClearObj(std::move(again));

    // An unpooled buffer never enters the pool.
    int before = ByteBuffer::PoolCount();
    ByteBuffer::ClearObj(ByteBuffer::Allocate(8, false));
    EXPECT_EQ(ByteBuffer::PoolCount(), before);
}

TEST(ByteBuffer, ResetAndTrimKeepOrFreeTheArray) {
    ByteBuffer b(4);
    b.WriteBytes(Bytes(3));
    b.Reset(2);  // big enough: kept, cleared
    EXPECT_EQ(b.Length(), 4);
    EXPECT_EQ(b.ReadableBytes(), 0);
    b.Reset(1376);  // grows to exactly what is asked
    EXPECT_EQ(b.Length(), 1376);
    b.Trim(2048);
    EXPECT_EQ(b.Length(), 1376);
    b.Trim(1000);
    EXPECT_EQ(b.Length(), 0);
    b.WriteByte(1);
    EXPECT_EQ(b.ToArray(), (std::vector<uint8_t>{1}));
}
