/*
 * Checks the MessagePack writer, reader and serializer against the bytes of the format. The writer
 * picks the shortest encoding; the reader takes any width and judges by value, throwing one
 * exception for malformed data and another for numbers out of range. On top of them the serializer
 * asks a resolver, taken from the options, for the formatter of each type, and that formatter
 * calls the writer or reader. Depth limits and cancellation are checked while data is being
 * processed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/msgpack/MessagePackSerializer.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Prints bytes as pairs of digits, high half first, with spaces between, so that a failed
// comparison shows readable bytes.
std::string Hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// Runs f on a writer over an empty buffer. The inner block ends the writer's life before the bytes
// are returned, so the tests see what out holds once the writer is gone.
template <class F>
Bytes Write(F f) {
    Bytes out;
    {
        MessagePackWriter w(out);
        f(w);
    }
    return out;
}

TEST(MessagePackWriterTest, ScalarsInTheirShortestForms) {
    // The integers sit at the edges of the encodings: 127 fits in one byte and 128 needs a prefix;
    // -33 is the first value below the one-byte negatives. Numbers are big-endian, so 300 = 0x012C
    // is CD 01 2C. Signed types holding positive values use the unsigned forms too.
    struct Case {
        Bytes bytes;
        const char* hex;
    } cases[] = {
        {Write([](auto& w) { w.Write(int32_t{0}); }), "00"},
        {Write([](auto& w) { w.Write(int32_t{5}); }), "05"},
        {Write([](auto& w) { w.Write(int32_t{127}); }), "7F"},
        {Write([](auto& w) { w.Write(int32_t{128}); }), "CC 80"},
        {Write([](auto& w) { w.Write(int32_t{-1}); }), "FF"},
        {Write([](auto& w) { w.Write(int32_t{-33}); }), "D0 DF"},
        {Write([](auto& w) { w.Write(int32_t{300}); }), "CD 01 2C"},
        {Write([](auto& w) { w.Write(int32_t{-300}); }), "D1 FE D4"},
        {Write([](auto& w) { w.Write(int32_t{70000}); }), "CE 00 01 11 70"},
        {Write([](auto& w) { w.Write(int64_t{1} << 40); }), "CF 00 00 01 00 00 00 00 00"},
        {Write([](auto& w) { w.Write(std::numeric_limits<int64_t>::min()); }), "D3 80 00 00 00 00 00 00 00"},
        {Write([](auto& w) { w.Write(true); }), "C3"},
        {Write([](auto& w) { w.Write(false); }), "C2"},
        {Write([](auto& w) { w.WriteNil(); }), "C0"},
        // Integral floats stay floats.
        {Write([](auto& w) { w.Write(1.0f); }), "CA 3F 80 00 00"},
        {Write([](auto& w) { w.Write(-0.0f); }), "CA 80 00 00 00"},
        {Write([](auto& w) { w.Write(2.0); }), "CB 40 00 00 00 00 00 00 00"},
        {Write([](auto& w) { w.Write("ab"); }), "A2 61 62"},
        {Write([](auto& w) { w.WriteBytes(Bytes{1, 2}); }), "C4 02 01 02"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex);
}

TEST(MessagePackReaderTest, HeadersInEveryWidth) {
    // The counts lie on both sides of each change of form: up to 15 inside the first byte, up to
    // 65535 in two more bytes, beyond that in four.
    struct Case {
        uint32_t count;
        const char* arrayHead;
        const char* mapHead;
    } cases[] = {
        {0, "90", "80"},       {15, "9F", "8F"},           {16, "DC 00 10", "DE 00 10"},
        {65535, "DC FF FF", "DE FF FF"}, {65536, "DD 00 01 00 00", "DF 00 01 00 00"},
    };
    for (const auto& c : cases) {
        Bytes a = Write([&](auto& w) { w.WriteArrayHeader(c.count); });
        Bytes m = Write([&](auto& w) { w.WriteMapHeader(c.count); });
        EXPECT_EQ(Hex(a), c.arrayHead);
        EXPECT_EQ(Hex(m), c.mapHead);
        // Reading needs the elements to be there (one byte each at least).
        a.resize(a.size() + c.count, 0x00);
        // A map entry is a key and a value, hence two bytes for each count.
        m.resize(m.size() + 2 * size_t{c.count}, 0x00);
        MessagePackReader ra(a), rm(m);
        EXPECT_EQ(ra.ReadArrayHeader(), static_cast<int32_t>(c.count));
        EXPECT_EQ(rm.ReadMapHeader(), static_cast<int32_t>(c.count));
    }
    // Wide forms of small counts are accepted too.
    Bytes wide{0xDD, 0, 0, 0, 2, 0x01, 0x02};
    // The writer would use 92 for two elements; the four-byte count has to be written by hand to
    // test the reader.
    MessagePackReader r(wide);
    EXPECT_EQ(r.ReadArrayHeader(), 2);
}

TEST(MessagePackReaderTest, IntegersFloatsTextsAndBinariesInEveryWidth) {
    // The text lengths cover three header forms: 31 is the last that fits the one-byte header, 32
    // needs a one-byte length and 300 a two-byte one.
    Bytes b = Write([](auto& w) {
        w.Write(int32_t{-5});
        w.Write(uint64_t{200});
        w.Write(int64_t{-40000});
        w.Write(uint64_t{1} << 33);
        w.Write(1.5f);
        w.Write(0.25);
        w.Write(std::string(31, 'x'));
        w.Write(std::string(32, 'y'));
        w.Write(std::string(300, 'z'));
        w.WriteBytes(Bytes(300, 7));
    });
    // Values carry no names, so they have to be read in the order in which they were written.
    MessagePackReader r(b);
    EXPECT_EQ(r.ReadInt32(), -5);
    // Written as uint64 and read as int16: what counts is whether the value fits, not the type it
    // was written from.
    EXPECT_EQ(r.ReadInt16(), 200);
    EXPECT_EQ(r.ReadInt64(), -40000);
    EXPECT_EQ(r.ReadUInt64(), uint64_t{1} << 33);
    EXPECT_EQ(r.ReadDouble(), 1.5);  // float32 read as double
    EXPECT_EQ(r.ReadSingle(), 0.25f);  // float64 read as float
    EXPECT_EQ(r.ReadString(), std::string(31, 'x'));
    EXPECT_EQ(r.ReadString(), std::string(32, 'y'));
    EXPECT_EQ(r.ReadString(), std::string(300, 'z'));
    EXPECT_EQ(r.ReadBytes().size(), 300u);
    // Nothing may be left over, or one of the reads above took too few bytes.
    EXPECT_TRUE(r.End());

    // Lengths wider than necessary, which the writer does not produce: one-letter texts with
    // four-, two- and one-byte lengths, then binaries with four- and two-byte lengths.
    Bytes str32{0xDB, 0, 0, 0, 1, 'q', 0xDA, 0, 1, 'r', 0xD9, 1, 's', 0xC6, 0, 0, 0, 1, 9, 0xC5, 0, 1, 8};
    MessagePackReader r2(str32);
    EXPECT_EQ(r2.ReadString(), "q");
    EXPECT_EQ(r2.ReadString(), "r");
    EXPECT_EQ(r2.ReadString(), "s");
    EXPECT_EQ(r2.ReadBytes(), Bytes{9});
    EXPECT_EQ(r2.ReadBytes(), Bytes{8});
}

TEST(MessagePackReaderTest, BadInputFailsClearly) {
    // Takes the bytes by value, so they stay alive as long as the reader that works on them.
    auto fails = [](Bytes b, auto read) {
        MessagePackReader r(b);
        EXPECT_THROW(read(r), MessagePackSerializationException) << Hex(b);
    };
    fails({}, [](auto& r) { r.ReadInt32(); });
    fails({0xCD, 0x01}, [](auto& r) { r.ReadInt32(); });          // truncated
    fails({0xA3, 'a'}, [](auto& r) { r.ReadString(); });         // truncated text
    fails({0xA1, 'a'}, [](auto& r) { r.ReadInt32(); });          // mistyped
    fails({0xC3}, [](auto& r) { r.ReadArrayHeader(); });
    fails({0x05}, [](auto& r) { r.ReadBoolean(); });
    fails({0xDD, 0x7F, 0, 0, 0}, [](auto& r) { r.ReadArrayHeader(); });  // a count the data cannot hold
    // C1 is the one code the format leaves unused, so it has no length by which to skip it.
    fails({0xC1}, [](auto& r) { r.Skip(); });
    // The header announces two elements and just one follows: Skip has to notice the end inside a
    // container.
    fails({0x92, 0x01}, [](auto& r) { r.Skip(); });
    Bytes big{0xCE, 0xFF, 0xFF, 0xFF, 0xFF};
    MessagePackReader r(big);
    // The bytes are well formed but 4294967295 does not fit an int32, so this is an overflow and
    // not a format error. The same goes for -1 read as unsigned below.
    EXPECT_THROW(r.ReadInt32(), OverflowException);
    Bytes neg{0xFF};
    MessagePackReader r2(neg);
    EXPECT_THROW(r2.ReadUInt32(), OverflowException);
}

TEST(MessagePackReaderTest, SkipWalksNestedValuesWithinTheDepthGuard) {
    // A map of two entries, "k" with a mixed array and 1000 with an empty map, followed by a
    // separate 42 that marks the place where skipping must stop.
    Bytes b = Write([](auto& w) {
        w.WriteMapHeader(2);
        w.Write("k");
        w.WriteArrayHeader(3);
        w.Write(1.0f);
        w.WriteBytes(Bytes{1, 2, 3});
        w.WriteArrayHeader(0);
        w.Write(int32_t{1000});
        w.WriteMapHeader(0);
        w.Write(int32_t{42});
    });
    // 42 takes one byte, so end() - 1 is the place just before it. The extension is its code, a
    // type byte and four bytes of data.
    b.insert(b.end() - 1, {0xD6, 0x01, 1, 2, 3, 4});  // a fixext4 before the last value
    MessagePackReader r(b);
    // The first Skip passes the whole map with all it contains, the second the extension.
    r.Skip();
    r.Skip();
    EXPECT_EQ(r.ReadInt32(), 42);
    EXPECT_EQ(r.Depth(), 0);

    // Forty arrays of one element each, nested around a single 0.
    Bytes deep(40, 0x91);
    deep.push_back(0x00);
    MessagePackReader shallow(deep, 10);
    EXPECT_THROW(shallow.Skip(), MessagePackSerializationException);
    // The depth is unwound even when Skip throws.
    EXPECT_EQ(shallow.Depth(), 0);
    MessagePackReader roomy(deep, 64);
    EXPECT_NO_THROW(roomy.Skip());
    EXPECT_TRUE(roomy.End());
}

TEST(MessagePackSerializerTest, StandardGenericsRoundTrip) {
    std::vector<int32_t> v{1, 2};
    EXPECT_EQ(Hex(MessagePackSerializer::Serialize(v)), "92 01 02");
    Dictionary<int32_t, std::string> d;
    d.Add(7, "a");
    // 81 is a map with one entry, 07 the key, A1 61 the text "a".
    EXPECT_EQ(Hex(MessagePackSerializer::Serialize(d)), "81 07 A1 61");
    auto d2 = MessagePackSerializer::Deserialize<Dictionary<int32_t, std::string>>(MessagePackSerializer::Serialize(d));
    EXPECT_EQ(d2.At(7), "a");
    std::map<std::string, std::vector<int64_t>> m{{"x", {-1}}};
    EXPECT_EQ(MessagePackSerializer::Deserialize<decltype(m)>(MessagePackSerializer::Serialize(m)), m);
    std::optional<int32_t> none;
    // An empty optional is written as nil.
    EXPECT_EQ(Hex(MessagePackSerializer::Serialize(none)), "C0");
    auto sp = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3});
    // The pointer itself leaves no trace in the bytes: the pointed-to vector is written, and
    // reading makes a new one.
    EXPECT_EQ(*MessagePackSerializer::Deserialize<std::shared_ptr<std::vector<int32_t>>>(MessagePackSerializer::Serialize(sp)),
              std::vector<int32_t>{3});
    // Nil is accepted for a vector and gives an empty one.
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::vector<int32_t>>(Bytes{0xC0}).size(), 0u);
    // The map announces two entries, both with key 1. The second is refused instead of replacing
    // the first.
    EXPECT_THROW(MessagePackSerializer::Deserialize<decltype(d)>(Bytes{0x82, 0x01, 0xA0, 0x01, 0xA0}),
                 ArgumentException);  // a repeated key
}

TEST(MessagePackSerializerTest, LargeAndSmallValuesOfOneTypeKeepTheirBytesAndLittleSpareRoom) {
    // One type, sizes that grow, repeat, drop far below the last one and rise again.
    for (const size_t count : {50000u, 50000u, 3u, 120000u, 40000u, 0u, 90000u}) {
        std::vector<int16_t> v(count);
        // Multiplying by 37 and cutting to 16 bits mixes small, large and negative values, so
        // elements of one, two and three bytes occur.
        for (size_t i = 0; i < count; ++i) v[i] = static_cast<int16_t>(i * 37);
        // Built with the plain writer, so the expected bytes do not depend on the serializer under
        // test.
        const Bytes expected = Write([&](MessagePackWriter& w) {
            w.WriteArrayHeader(static_cast<uint32_t>(count));
            for (int16_t e : v) w.Write(e);
        });
        const Bytes got = MessagePackSerializer::Serialize(v);
        ASSERT_EQ(got, expected) << count << " elements";
        // The 128 leaves room for tiny results: the empty vector is one byte long and may have a
        // capacity of up to 130.
        EXPECT_LE(got.capacity(), 2 * got.size() + 128) << count << " elements";
    }
}

// Written as its underlying number, so Blue becomes 02.
enum class Color : int32_t { Red = 1, Blue = 2 };

// No resolver used here has a formatter for this type, which makes it the failure case for
// look-ups.
struct Unknown {};

// Answers for int32_t alone and returns null for other types, which lets a composite go on to its
// next member. The formatter it hands out is its own member, so the resolver must outlive everyone
// using that pointer.
class OneTypeResolver final : public IFormatterResolver {
public:
    // Counts the look-ups that reach this resolver; mutable because GetFormatter is const.
    mutable int asked = 0;
    const IMessagePackFormatterBase* GetFormatter(std::type_index type) const override {
        ++asked;
        return type == std::type_index(typeid(int32_t)) ? &formatter : nullptr;
    }
    using IFormatterResolver::GetFormatter;

private:
    // Writes every int as a string: shows which resolver served.
    class StringInt final : public IMessagePackFormatter<int32_t> {
    public:
        void Serialize(MessagePackWriter& w, const int32_t& v, const MessagePackSerializerOptions&) const override {
            w.Write(std::to_string(v));
        }
        int32_t Deserialize(MessagePackReader& r, const MessagePackSerializerOptions&) const override {
            return std::stoi(r.ReadString());
        }
    } formatter;
};

TEST(MessagePackSerializerTest, CompositeAsksItsMembersInOrderAndLooksUpOncePerType) {
    OneTypeResolver first;
    // Order matters: first is asked before the standard resolver, so its int formatter wins over
    // the standard one.
    CompositeResolver composite({&first, &StandardResolver::Instance()});
    MessagePackSerializerOptions options(composite);
    std::vector<int32_t> v{4};
    // 91 is the array header from the standard vector formatter; A1 34 is the text "4" from
    // StringInt. So the elements are looked up through the options as well.
    EXPECT_EQ(Hex(MessagePackSerializer::Serialize(v, &options)), "91 A1 34");
    // The enum is looked up under its own type, not int32_t, so StringInt is bypassed and the
    // plain number appears.
    EXPECT_EQ(Hex(MessagePackSerializer::Serialize(Color::Blue, &options)), "02");
    // Taken after the first vector was written, when its formatters have already been found. Five
    // more runs must not raise the count.
    const int before = first.asked;
    for (int i = 0; i < 5; ++i) MessagePackSerializer::Serialize(v, &options);
    EXPECT_EQ(first.asked, before) << "typed look-ups must be answered from the per-type slot";
    try {
        MessagePackSerializer::Serialize(Unknown{}, &options);
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const MessagePackSerializationException& e) {
        // Searches for part of the message, since the spelling of type names differs between
        // compilers.
        EXPECT_NE(std::string(e.what()).find("Unknown"), std::string::npos) << e.what();
    }
}

TEST(MessagePackWriterTest, CancelledWriteFailsBeforeTheNextElement) {
    CancellationTokenSource cts;
    cts.Cancel();
    Bytes out;
    // The token is already cancelled when the writer gets it, yet creating the writer does not
    // throw.
    MessagePackWriter w(out, cts.Token());
    std::vector<int32_t> v{1, 2};
    EXPECT_THROW(MessagePackSerializer::Serialize(w, v, MessagePackSerializerOptions::Standard()),
                 OperationCanceledException);
    // The header for two elements was written before the check between elements threw. Bytes
    // already written stay in the buffer, so after a cancellation it holds an incomplete value.
    EXPECT_EQ(Hex(w.Buffer()), "92");
}

}  // namespace
