/*
 * Feeds CSV text through the reader, the splitters, the writer and the file loader, and checks
 * what comes out. Most tables pass through CsvHelper::ReadContent into reflected structs, whose
 * fields are matched to the titles by name. Results are held against hand-written values, against
 * std::from_chars, or against small reference splitters written out below. One group of tests
 * reads the same table into Direct and into Shadow, two record types with equal columns, and
 * demands equal values or equal error texts. The random tests use fixed seeds, so a failing text
 * comes up again on the next run and is shown by the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/csv/CsvFile.h"
#include "data/csv/CsvHelper.h"
#include "data/csv/FileCsvLoader.h"
#include "engine/base/Exceptions.h"

namespace csvtest {

// None doubles as the default of the element field, and it is what an empty cell must give.
enum class Element { None, Fire, Water };
ENGINE_REFLECT_ENUM(Element, None, Fire, Water)

struct Hero {
    int32_t id = 0;
    std::string name;
    float speed = 0;
    double ratio = 0;
    bool alive = false;
    Element element = Element::None;
    std::vector<int32_t> nums;
    std::vector<std::string> words;
    std::vector<Element> elements;
    int16_t small = 0;
    uint8_t byte = 0;
    int8_t tiny = 0;
    char16_t letter = 0;
    uint64_t big = 0;
    std::optional<int32_t> maybe;
    // Starts at a value other than zero, so a test can tell a field left alone (7) from one that
    // was filled or cleared.
    int32_t cache = 7;
    std::string label;
};
// A field's name is the title it is read from, except where an attribute says otherwise: label is
// read from the column "col", and cache takes nothing even when the table has a column of that
// name.
ENGINE_REFLECT(Hero, ENGINE_FIELD(id), ENGINE_FIELD(name), ENGINE_FIELD(speed), ENGINE_FIELD(ratio), ENGINE_FIELD(alive),
               ENGINE_FIELD(element), ENGINE_FIELD(nums), ENGINE_FIELD(words), ENGINE_FIELD(elements),
               ENGINE_FIELD(small), ENGINE_FIELD(byte), ENGINE_FIELD(tiny), ENGINE_FIELD(letter), ENGINE_FIELD(big),
               ENGINE_FIELD(maybe), ENGINE_FIELD(cache).Attr(CsvHandle::NonWriteValueAttribute()),
               ENGINE_FIELD(label).Attr(CsvHandle::WriteValueAttribute("col")))

using CsvHandle::CsvHelper;

// A comma-decimal number format for the process while a test runs.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    // The grouping is not overridden and stays empty, so this separator is not put into formatted
    // numbers. What matters is that '.' no longer counts as the decimal point: a stream reading
    // "1.5" under this format stops after the 1.
    char do_thousands_sep() const override { return '.'; }
};

// Runs a test under comma-decimal number formats, so number parsing that depends on the locale
// shows up as wrong values. The state is process-wide, and TearDown has to undo it for the tests
// that follow.
class CsvRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale object takes ownership of the facet, so the new needs no delete. The call
        // returns the former global locale, which is kept for TearDown.
        saved_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        // The mixed C++ locale has no name and so can't be relied on to change the C library,
        // which strtod and printf follow; that is set here separately. The first name installed on
        // the machine wins. With none installed, the test still runs with the C++ locale changed.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) break;
    }
    void TearDown() override {
        std::locale::global(saved_);
        // Comes after the C++ locale is restored, because restoring a named locale sets the C
        // locale too; this leaves the C number format at "C" either way.
        std::setlocale(LC_NUMERIC, "C");
    }
    std::locale saved_;
};

TEST_F(CsvRead, ReadsOneTableWithCommentsQuotesAndEveryConverter) {
    // The two note lines stand before the title, one of them with its mark inside quotes. The
    // blank lines after the title and between the rows must be skipped. There is no "maybe" column
    // and no field for "unknown": the first leaves its field at the default, the second is
    // ignored.
    const std::string table =
        "# first note,with cells\r\n"
        "\"#second note\"\r\n"
        "id,name,speed,ratio,alive,element,nums,words,small,byte,tiny,letter,cache,col,unknown,elements,big\r\n"
        "\r\n"
        "1,\"Ann, the \"\"brave\"\"\",1.5,0.25,True,fire,\"1,2,3\",\"a\\,b,c\",-300,200,-5,Z,99,x,ignored,\"Water, fire\",18446744073709551615\r\n"
        "\n"
        "2,,,,,,,,,,,,,,,,\n"
        "# data row: the note mark counts only before the title\n";
    EXPECT_THROW(CsvHelper::ReadContent<Hero>(table, '#'), engine::FormatException);  // "# data row" has a bad id

    // Cuts off the last line, the one that made the read throw, and leaves the rest of the table
    // as it was.
    const std::string ok = table.substr(0, table.rfind("# data row"));
    const std::vector<Hero> rows = CsvHelper::ReadContent<Hero>(ok, '#');
    ASSERT_EQ(rows.size(), 2u);
    // The throwing read above went over the same two note lines, yet two are expected here: the
    // notes of separate reads must not add up.
    const auto& note = CsvHelper::LastFileTitleNote();
    ASSERT_TRUE(note.has_value());
    ASSERT_EQ(note->size(), 2u);
    EXPECT_EQ((*note)[0], (std::vector<std::string>{"# first note", "with cells"}));
    EXPECT_EQ((*note)[1], (std::vector<std::string>{"#second note"}));

    const Hero& a = rows[0];
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(a.name, "Ann, the \"brave\"");
    EXPECT_FLOAT_EQ(a.speed, 1.5f);  // invariant culture under a comma-decimal locale
    EXPECT_DOUBLE_EQ(a.ratio, 0.25);
    EXPECT_TRUE(a.alive);
    EXPECT_EQ(a.element, Element::Fire);
    EXPECT_EQ(a.nums, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(a.words, (std::vector<std::string>{"a,b", "c"}));
    EXPECT_EQ(a.elements, (std::vector<Element>{Element::Water, Element::Fire}));
    // Pins the field types, since the comparisons below would also pass with wider ones: -300 is
    // equal in an int as well.
    static_assert(std::is_same_v<decltype(a.small), int16_t> && std::is_same_v<decltype(a.letter), char16_t>);
    EXPECT_EQ(a.small, -300);
    EXPECT_EQ(a.byte, 200);
    EXPECT_EQ(a.tiny, -5);
    EXPECT_EQ(a.letter, u'Z');
    // The largest 64-bit value, 2^64 - 1. It would not survive a detour through a signed integer
    // or a double.
    EXPECT_EQ(a.big, 18446744073709551615u);
    EXPECT_EQ(a.cache, 7);  // NonWriteValue: never filled
    EXPECT_EQ(a.label, "x");  // WriteValue("col")

    // Apart from the id, the cells of this row are empty. An empty cell gives the type's empty
    // value (0, false, "", None, no elements) and is not an error.
    const Hero& b = rows[1];
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_FALSE(b.alive);
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.element, Element::None);
    EXPECT_TRUE(b.nums.empty());
    EXPECT_FALSE(b.maybe.has_value());
}

// A title is compared with its spaces, so a column with an unmatched title fills nothing and
// raises no error. A table without notes leaves the note optional empty, and a null text reads as
// no rows.
TEST_F(CsvRead, TitlesMatchExactly) {
    const auto rows = CsvHelper::ReadContent<Hero>("id, name\n3,Bo\n", '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[0].name, "");  // " name" is not name
    EXPECT_FALSE(CsvHelper::LastFileTitleNote().has_value());
    EXPECT_TRUE(CsvHelper::ReadContent<Hero>(nullptr, '#').empty());
}

TEST_F(CsvRead, BadTablesFailNamingLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"# only\n# comments\n", "no title"},
        {"id,name\n1,a\n2\n", "line 3, column 2"},
        {"id,name\n\n1x,a\n", "line 3, column 1"},
        {"id,element\n1,Earth\n", "line 2, column 2"},
        {"id,small\n1,40000\n", "line 2, column 2"},
        {"id,name\n1,\"open, never closed\n", "line 2"},
        {"id,letter\n1,ab\n", "line 2, column 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CsvHelper::ReadContent<Hero>(c.text, '#');
            // Reached when the read does not throw; without it, a bad table that reads would pass
            // unnoticed. The failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "read succeeded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(CsvHelper::ReadContent<Hero>("id\n1\n2,extra\n", '#').size(), 2u);  // cells past the titles are ignored
}

TEST(CsvText, EscapesAndArrays) {
    EXPECT_EQ(CsvHelper::DelESC("a\"\"b", '"'), "a\"b");
    EXPECT_EQ(CsvHelper::DelESC("a\\\\b\\,c\\", '\\'), "a\\b,c");  // a trailing lone escape is dropped
    EXPECT_EQ(CsvHelper::SpiltArray(""), std::vector<std::string>{});
    EXPECT_EQ(CsvHelper::SpiltArray("a\\,b,c"), (std::vector<std::string>{"a,b", "c"}));
    EXPECT_EQ(CsvHelper::SpiltArray("x\\\\,y"), (std::vector<std::string>{"x\\", "y"}));
    EXPECT_EQ(CsvHelper::ReadLine("a,\"b,c\",d"), (std::vector<std::string>{"a", "b,c", "d"}));
    EXPECT_EQ(CsvHelper::ReadLine("\"q\",next,\"\""), (std::vector<std::string>{"q", "next", ""}));
    EXPECT_EQ(CsvHelper::GetStringByQueue({"\"a", "b\""}, ',', true), "a,b");
}

TEST(CsvFiles, WriterRoundTripsThroughReaderAndLoader) {
    CsvHandle::CsvRow row{"word", "a,b", "say \"hi\""};
    // Puts the finished line into LineText. A plain cell stays bare, a cell with a comma or a
    // quote is wrapped in quotes, and the quotes inside it are doubled.
    CsvHandle::CsvFileWriter::FormatRow(&row);
    EXPECT_EQ(row.LineText, "word,\"a,b\",\"say \"\"hi\"\"\"");

    std::stringstream stream;
    CsvHandle::CsvFileWriter writer(stream);
    const std::vector<CsvHandle::CsvRow> rows = {{"id", "text"}, {"1", "plain"}, {"2", "x,\"y\""}, {"3", ""}};
    // Each row is copied, so rows keeps its original cells for the comparison below whatever the
    // writer does to the row it is given.
    for (auto r : rows) writer.WriteRow(r);
    CsvHandle::CsvFileReader reader(stream);
    CsvHandle::CsvRow back;
    for (const auto& r : rows) {
        ASSERT_TRUE(reader.ReadRow(back));
        // Compares through the vector base, that is the cells alone; LineText may differ between a
        // row that was read and one made here.
        EXPECT_EQ(static_cast<const std::vector<std::string>&>(back), static_cast<const std::vector<std::string>&>(r));
    }
    EXPECT_FALSE(reader.ReadRow(back));

    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("csvtest_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    StandardAsset::CsvTable::FileCsvLoader loader;
    struct Case {
        std::string bytes;
        std::string text;
    };
    // CR LF becomes LF, a byte order mark is removed, and one line end is taken off the end of the
    // text: "id\nx\n\n" keeps one of its two. The third case is UTF-16 little endian and must come
    // back as UTF-8. It holds zero bytes, so its length of 10 is given explicitly; without that
    // the string would stop at the first zero.
    const Case cases[] = {
        {"a,b\r\nc,d\r\n", "a,b\nc,d"},
        {"\xEF\xBB\xBFid\nx\n\n", "id\nx\n"},
        {std::string("\xFF\xFEi\0d\0\n\0\xE9\0", 10), "id\n\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto path = dir / "t.csv";
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before the loader opens it. Binary mode keeps the CR LF bytes as given. Each
        // case overwrites the same file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // A non-fatal check, so that a mismatch does not skip the removal of the directory below.
        EXPECT_EQ(loader.LoadTable(path.string()), c.text);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace csvtest

namespace csvtest {

struct Numbers {
    int32_t i = 0;
    uint16_t u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
};
ENGINE_REFLECT(Numbers, ENGINE_FIELD(i), ENGINE_FIELD(u), ENGINE_FIELD(f), ENGINE_FIELD(d), ENGINE_FIELD(b))

// The plain forms and the runtime's other forms read alike; out-of-range values fail.
TEST(CsvNumbers, PlainAndGeneralFormsAgree) {
    // The first row holds plain forms at the limits of int32_t and uint16_t. The second has a plus
    // sign, leading zeros, exponents and mixed case. The third has negative zeros and a number
    // that ends in its decimal point.
    const auto rows = CsvHelper::ReadContent<Numbers>(
        "i,u,f,d,b\n-2147483648,65535,0.1,-0.000001,TRUE\n+7,00012,1e3,1.5E-3,fAlSe\n-0,0,-0,3.,True\n", '#');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].i, INT32_MIN);
    EXPECT_EQ(rows[0].u, 65535);
    // Compared exactly and not within a tolerance: the cell must give the same float as the
    // literal.
    EXPECT_EQ(rows[0].f, 0.1f);
    EXPECT_EQ(rows[0].d, -0.000001);
    EXPECT_TRUE(rows[0].b);
    EXPECT_EQ(rows[1].i, 7);
    EXPECT_EQ(rows[1].u, 12);
    EXPECT_EQ(rows[1].f, 1000.0f);
    EXPECT_EQ(rows[1].d, 0.0015);
    EXPECT_FALSE(rows[1].b);
    // A comparison with 0 can't tell -0 from 0, so the sign bit is tested itself.
    EXPECT_TRUE(std::signbit(rows[2].f));
    EXPECT_EQ(rows[2].d, 3.0);
    // One past the upper limit. Well-formed numbers out of range, including -1 for an unsigned
    // field, raise OverflowException; text that is no value of the type raises FormatException.
    EXPECT_THROW(CsvHelper::ReadContent<Numbers>("i,u\n1,65536\n", '#'), engine::OverflowException);
    EXPECT_THROW(CsvHelper::ReadContent<Numbers>("i\n2147483648\n", '#'), engine::OverflowException);
    EXPECT_THROW(CsvHelper::ReadContent<Numbers>("i,u\n1,-1\n", '#'), engine::OverflowException);
    EXPECT_THROW(CsvHelper::ReadContent<Numbers>("b\nyes\n", '#'), engine::FormatException);
}

}  // namespace csvtest

#include <charconv>
#include <cstring>
#include <random>

#include "data/csv/PlainNumbers.h"
#include "engine/base/Number.h"

namespace csvtest {

// Every kind of column the reader fills straight from a plain cell.
struct Direct {
    int32_t i = 0;
    int16_t s = 0;
    uint32_t u = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    Element e = Element::None;
    std::string t;
    std::vector<int32_t> ni;
    std::vector<std::string> ws;
    std::vector<float> fl;
};
ENGINE_REFLECT(Direct, ENGINE_FIELD(i), ENGINE_FIELD(s), ENGINE_FIELD(u), ENGINE_FIELD(l), ENGINE_FIELD(f),
               ENGINE_FIELD(d), ENGINE_FIELD(b), ENGINE_FIELD(e), ENGINE_FIELD(t), ENGINE_FIELD(ni), ENGINE_FIELD(ws),
               ENGINE_FIELD(fl))

// The same columns behind accessors: no member address, so every cell takes the general way.
struct Shadow {
    // Holds a whole Direct, so the tests can compare general[r].v with direct[r] field by field.
    Direct v;
};
// Registers one column under the name m, with a getter that returns a copy and a setter that
// assigns into v. The names equal those of Direct, which lets one table text fill both types.
#define CSVTEST_SHADOW(m)                                                  \
    ENGINE_PROPERTY(                                                       \
        m, [](const Shadow& x) { return x.v.m; },                          \
        [](Shadow& x, const decltype(Direct::m)& value) { x.v.m = value; })
ENGINE_REFLECT(Shadow, CSVTEST_SHADOW(i), CSVTEST_SHADOW(s), CSVTEST_SHADOW(u), CSVTEST_SHADOW(l), CSVTEST_SHADOW(f),
               CSVTEST_SHADOW(d), CSVTEST_SHADOW(b), CSVTEST_SHADOW(e), CSVTEST_SHADOW(t), CSVTEST_SHADOW(ni),
               CSVTEST_SHADOW(ws), CSVTEST_SHADOW(fl))
#undef CSVTEST_SHADOW

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==, which calls 0 and -0 equal. Used here on float and double, whose bytes are
    // all part of the value.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Cells in plain and other forms (quotes, escapes, white space, signs, long texts, CR line
// ends): the direct fill gives exactly what the general way gives.
TEST_F(CsvRead, DirectFillMatchesTheGeneralWay) {
    // One list for each title, in title order. A picked cell must read without error on both ways,
    // because the test asserts that all the rows come back.
    const std::vector<std::vector<std::string>> columns = {
        {"7", "-0", "", " 12", "12 ", "+5", "1\\2", "00042", "\"3\"", "-2147483648"},
        {"32767", "-32768", " 1", "", "0"},
        {"4294967295", "0", "007", ""},
        {"-9223372036854775808", "123456789012345678", "-1", ""},
        {"0.1", "16777217", "1.0000001", "-0", "1.5 ", "12345.67", "9.999999", "0.000001", "", "1e3", "\"2.5\""},
        {"0.1", "123456.789012345", "1.7976931348623157", "-0.0", "1e-5", "0.1234567890123456789", "", "7."},
        {"True", "FALSE", "", " true", "tRuE"},
        {"Fire", "water", " Water", "2", "", "\"Fire\"", "Fi\\re"},
        {"plain", " padded ", "a\\,b", "\"q, \"\"r\"\"\"", "\xC3\xA9", "", "x\\", "\"" + std::string(70, 'a') + ",b\"",
         "tab\t"},
        {"1,2,3", "\"1, 2,x\"", "", "\"4,5\"", "\"1\\,2,3\"", "7\\", "\" 8 ,9\""},
        {"\"a,b\"", "\" a ,b\"", "\"a\\,b,c\"", "\"x,y\\,z\"", "\"\xC3\xA9,\xC3\xBC\"", "\",,\"", "solo", "\"q\\\\,r\""},
        {"\"0.5,1.25\"", "\"0.1, 2\"", "", "-0", "\"1e2,3.\""},
    };
    std::string table = "i,s,u,l,f,d,b,e,t,ni,ws,fl\n";
    const size_t rows = 24;
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c) table += ',';
            // Walks each list in steps of 7, shifted by the column, so that neighbouring columns
            // don't move in step. Row 1 of column i takes entry (7 + 0) % 10 = 7, which is 00042.
            table += columns[c][(r * 7 + c) % columns[c].size()];
        }
        table += r % 3 == 0 ? "\r\n" : r % 3 == 1 ? "\r" : "\n";
    }
    const auto direct = CsvHelper::ReadContent<Direct>(table, '#');
    const auto general = CsvHelper::ReadContent<Shadow>(table, '#');
    ASSERT_EQ(direct.size(), rows);
    ASSERT_EQ(general.size(), rows);
    for (size_t r = 0; r < rows; ++r) {
        const Direct& a = direct[r];
        const Direct& b = general[r].v;
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(a.i, b.i);
        EXPECT_EQ(a.s, b.s);
        EXPECT_EQ(a.u, b.u);
        EXPECT_EQ(a.l, b.l);
        EXPECT_TRUE(SameBits(a.f, b.f)) << a.f << " vs " << b.f;
        EXPECT_TRUE(SameBits(a.d, b.d)) << a.d << " vs " << b.d;
        EXPECT_EQ(a.b, b.b);
        EXPECT_EQ(a.e, b.e);
        EXPECT_EQ(a.t, b.t);
        EXPECT_EQ(a.ni, b.ni);
        EXPECT_EQ(a.ws, b.ws);
        ASSERT_EQ(a.fl.size(), b.fl.size());
        for (size_t k = 0; k < a.fl.size(); ++k) EXPECT_TRUE(SameBits(a.fl[k], b.fl[k]));
    }
    // A bad cell fails the same way on both.
    for (const char* bad : {"i\nabc\n", "e\nEarth\n", "s\n40000\n", "b\nyes\n"}) {
        std::string a, b;
        try { CsvHelper::ReadContent<Direct>(bad, '#'); } catch (const engine::Exception& e) { a = e.what(); }
        try { CsvHelper::ReadContent<Shadow>(bad, '#'); } catch (const engine::Exception& e) { b = e.what(); }
        // An empty text would mean that the read went through. Without this check, two reads that
        // both succeed would pass as equal.
        EXPECT_FALSE(a.empty()) << bad;
        EXPECT_EQ(a, b);
    }
}

// Short decimals are read by one division; the value is always from_chars's.
TEST(CsvNumbers, ShortDecimalsAreCorrectlyRounded) {
    std::mt19937_64 rng(5);
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(rng() % 17);
        std::string text = rng() % 2 ? "-" : "";
        for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
        // point is the number of digits after the decimal point; 0 and digits leave the text a
        // whole number. With -1234 and point 2 the text becomes -12.34. At least one digit stays
        // in front, so the point can't land next to the sign.
        if (const int point = static_cast<int>(rng() % (digits + 1)); point > 0 && point < digits)
            text.insert(text.size() - static_cast<size_t>(point), ".");
        float f = 0, fr = 0;
        double d = 0, dr = 0;
        std::from_chars(text.data(), text.data() + text.size(), fr, std::chars_format::fixed);
        std::from_chars(text.data(), text.data() + text.size(), dr, std::chars_format::fixed);
        ASSERT_TRUE(CsvHandle::plain::Decimal(text, f)) << text;
        ASSERT_TRUE(CsvHandle::plain::Decimal(text, d)) << text;
        ASSERT_TRUE(SameBits(f, fr)) << text;
        ASSERT_TRUE(SameBits(d, dr)) << text;
    }
}

// The plain true/false reader takes both words in every ASCII case and nothing else; what it
// takes, the runtime's parser reads alike.
TEST(CsvNumbers, PlainBooleansMatchTheRuntimeParser) {
    std::vector<std::string> taken;
    for (const std::string word : {"true", "false"})
        for (unsigned upper = 0; upper < (1u << word.size()); ++upper) {
            std::string w = word;
            for (size_t k = 0; k < w.size(); ++k)
                if (upper >> k & 1) w[k] = static_cast<char>(w[k] - 'a' + 'A');
            taken.push_back(w);
        }
    for (const std::string& w : taken) {
        // Starts as the opposite of the right answer, so a reader that reports success without
        // storing a value is caught.
        bool v = w[0] == 't' || w[0] == 'T' ? false : true;
        ASSERT_TRUE(CsvHandle::plain::Boolean(w, v)) << w;
        EXPECT_EQ(v, engine::Parse<bool>(w)) << w;
    }
    // Near misses: wrong length, swapped letters, a mix of both words, outer spaces. The control
    // bytes differ from a capital letter in a single bit ('E' is 0x45, the byte is 0x05), so a
    // reader that folds case by masking too many bits would take them.
    for (const char* w : {"", "tru", "truee", "ture", "true ", " true", "fals", "falsee", "fAlsE0", "frue", "talse",
                          "0", "1", "yes", "TRU\x05", "f\x01lse", "\x14rue"}) {
        bool v = false;
        EXPECT_FALSE(CsvHandle::plain::Boolean(w, v)) << w;
    }
}

// The plain integer reader (blocks of eight and four digits) against from_chars: random digit
// runs of every length, signs and a stray byte anywhere; a read value is from_chars's, in range.
template <class T>
void PlainIntegersAgree(std::mt19937_64& rng) {
    // '/' and ':' are the bytes right before '0' and right after '9', where a range check goes
    // wrong by one. The 0 in the set may leave the text a valid number, which is fine because the
    // expectation is worked out afterwards.
    const std::string stray = "/:0-+. a\x80";  // next to the digits, and others
    for (int n = 0; n < 20000; ++n) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        // From no digits up to 20, on both sides of the reader's limit of 18 and past what 64 bits
        // can hold.
        for (size_t k = rng() % 21; k > 0; --k) t += static_cast<char>('0' + rng() % 10);
        if (rng() % 3 == 0 && !t.empty()) t[rng() % t.size()] = stray[rng() % stray.size()];
        SCOPED_TRACE(t);
        T plainValue{};
        const bool plainRead = CsvHandle::plain::Integer(t, plainValue);
        T expected{};
        const auto r = std::from_chars(t.data(), t.data() + t.size(), expected);
        // from_chars also succeeds on a valid start such as "12" in "12a", so the end pointer must
        // be checked too.
        const bool whole = r.ec == std::errc() && r.ptr == t.data() + t.size();
        const size_t digits = t.size() - (t.rfind('-', 0) == 0 ? 1 : 0);
        // The plain reader must accept exactly the texts that from_chars reads to the end and that
        // have at most 18 digits. Leading zeros count: a 7 behind eighteen zeros is valid for
        // from_chars, yet must be refused here. For unsigned types from_chars takes no minus, so
        // "-5" must be refused as well.
        EXPECT_EQ(plainRead, whole && digits <= 18);
        if (plainRead) {
            EXPECT_EQ(plainValue, expected);
        }
    }
}

TEST(CsvNumbers, PlainIntegersMatchFromChars) {
    // One generator runs through all five types, so each gets different texts. Changing the order
    // of the calls changes the texts of the later ones.
    std::mt19937_64 rng(29);
    PlainIntegersAgree<int64_t>(rng);
    PlainIntegersAgree<int32_t>(rng);
    PlainIntegersAgree<uint32_t>(rng);
    PlainIntegersAgree<int16_t>(rng);
    PlainIntegersAgree<uint64_t>(rng);
}

// ---- the splitters against simple reference readers ----

std::vector<std::string> Pieces(std::string_view s) {
    // Starts with one empty piece, so there is one more piece than there are commas: "" gives a
    // single empty piece and "a," gives "a" and "".
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == ',') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

std::string Unescaped(std::string_view s, char esc) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The inner step moves on to the escaped byte, which is kept even if it is the escape
        // itself: two escapes give one. An escape at the very end has nothing to keep and
        // vanishes.
        if (s[i] == esc) {
            if (++i < s.size()) out.push_back(s[i]);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A line's cells, piece by piece: a piece starting with a double quote opens a field that the
// first piece ending with one (other than the opening quote) closes; none when one stays open.
std::optional<std::vector<std::string>> ReferenceCells(std::string_view line) {
    std::vector<std::string> out;
    std::string field;
    bool open = false;
    for (const std::string& p : Pieces(line)) {
        if (!open) {
            // A piece that does not start with a quote is taken as it is; quotes further inside it
            // stay, and nothing is unescaped.
            if (p.empty() || p[0] != '"') {
                out.push_back(p);
                continue;
            }
            field = p;
            // A piece of one lone quote only opens the field, since the same byte can't close it
            // as well. In a later piece a lone quote does close it.
            open = p.size() < 2 || p.back() != '"';
        } else {
            field += "," + p;
            open = p.empty() || p.back() != '"';
        }
        // Takes off the outer quotes and then halves the doubled ones. The line "x,y""z" with its
        // outer quotes arrives as two pieces, is joined again by the comma, and ends as the single
        // cell x,y"z.
        if (!open) out.push_back(Unescaped(field.substr(1, field.size() - 2), '"'));
    }
    if (open) return std::nullopt;
    return out;
}

// An array cell's elements: a piece with an odd number of backslashes loses its last byte and
// joins the next piece by a comma (dropped at the end); each element is then unescaped.
std::vector<std::string> ReferenceArray(std::string_view val) {
    std::vector<std::string> out;
    // Needed before the split, because Pieces turns an empty text into one empty piece, while an
    // empty array has no elements.
    if (val.empty()) return out;
    std::string pending;
    bool havePending = false;
    for (const std::string& p : Pieces(val)) {
        if (std::count(p.begin(), p.end(), '\\') % 2 == 1) {
            pending = (havePending ? pending + "," : std::string()) + p.substr(0, p.size() - 1);
            havePending = true;
        } else {
            out.push_back(Unescaped(havePending ? pending + "," + p : p, '\\'));
            havePending = false;
        }
    }
    return out;
}

// The length runs from 0 to maxSize inclusive. The alphabet must not be empty, and a character
// listed more than once in it turns up more often.
std::string RandomText(std::mt19937_64& rng, size_t maxSize, std::string_view alphabet) {
    std::string s(rng() % (maxSize + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
}

// Lines of commas, quotes, escapes and text across the scanner's 64-byte blocks.
TEST(CsvText, SplittersMatchReferenceReaders) {
    std::mt19937_64 rng(13);
    for (int n = 0; n < 40000; ++n) {
        // Every fourth line may reach 200 bytes and so span several blocks. Those lines have an
        // even n and therefore use the second alphabet, mostly letters, which leaves longer
        // stretches without a comma or quote.
        const std::string line = RandomText(rng, n % 4 ? 40 : 200, n % 2 ? ",\",\"a\\ " : ",\"aaaaaaaab\\1");
        SCOPED_TRACE(line);
        const auto expected = ReferenceCells(line);
        if (expected) {
            ASSERT_EQ(CsvHelper::ReadLine(line), *expected);
        } else {
            ASSERT_THROW(CsvHelper::ReadLine(line), engine::FormatException);
        }
        ASSERT_EQ(CsvHelper::SpiltArray(line), ReferenceArray(line));
    }
}

struct Texts {
    // String fields need no conversion, so a read into them can fail only through the splitting of
    // lines and cells.
    std::string a, b, c;
};
ENGINE_REFLECT(Texts, ENGINE_FIELD(a), ENGINE_FIELD(b), ENGINE_FIELD(c))

// Whole tables whose rows end (LF, CR, CR LF, blank lines, the text's end) anywhere around the
// row scanner's 64-byte blocks: the records and line numbers the reference splitters give.
TEST(CsvText, TableRowsEndWhereTheReferenceSplitsLines) {
    std::mt19937_64 rng(29);
    // CR LF is one break, LF CR is two. As a row below may have length 0, a "\r" can also meet a
    // following "\n" and merge into one break; the reference works on the finished text and so
    // sees the same.
    const std::vector<std::string> breaks = {"\n", "\r", "\r\n", "\n\n", "\r\n\r\n", "\n\r"};
    for (int round = 0; round < 4000; ++round) {
        std::string table = "a,b,c";
        for (size_t r = rng() % 4 + 1; r > 0; --r) {
            table += breaks[rng() % breaks.size()];
            // lengths around one and two blocks, and short ones
            const size_t sizes[] = {rng() % 8, 62 + rng() % 5, 126 + rng() % 5, rng() % 200};
            const size_t size = sizes[rng() % 4];
            // Picks from the five characters of the literal, where the comma stands twice and is
            // thus twice as likely.
            for (size_t k = 0; k < size; ++k) table += ",,\"ab"[rng() % 5];
        }
        // About half the tables end without a line break after the last row.
        if (rng() % 2) table += breaks[rng() % breaks.size()];
        SCOPED_TRACE(table);

        // Reference: lines split at LF and CR (CR LF one break), empty ones dropped.
        std::vector<std::pair<int, std::string>> lines;
        int number = 1;
        std::string current;
        // Runs one step past the last byte, so a final line without a break is stored too.
        for (size_t i = 0; i <= table.size(); ++i) {
            if (i == table.size() || table[i] == '\n' || table[i] == '\r') {
                if (!current.empty()) lines.emplace_back(number, current);
                current.clear();
                if (i < table.size() && table[i] == '\r' && i + 1 < table.size() && table[i + 1] == '\n') ++i;
                ++number;
            } else {
                current += table[i];
            }
        }
        std::vector<Texts> expected;
        std::string error;
        // Starts at 1 because the first stored line is the title. It stops at the first bad line,
        // as the reader does by throwing.
        for (size_t l = 1; l < lines.size() && error.empty(); ++l) {
            const auto cells = ReferenceCells(lines[l].second);
            if (!cells || cells->size() < 3) {
                error = "Table line " + std::to_string(lines[l].first) + (cells ? ", column " : ": a quoted field");
                break;
            }
            expected.push_back({(*cells)[0], (*cells)[1], (*cells)[2]});
        }

        std::vector<Texts> read;
        std::string thrown;
        try {
            read = CsvHelper::ReadContent<Texts>(table, '#');
        } catch (const engine::Exception& e) {
            thrown = e.what();
        }
        if (!error.empty()) {
            // Only the start of the message is compared: it fixes the line number and the kind of
            // error, but leaves the column open.
            ASSERT_EQ(thrown.substr(0, error.size()), error);
            continue;
        }
        ASSERT_EQ(thrown, "");
        ASSERT_EQ(read.size(), expected.size());
        for (size_t r = 0; r < read.size(); ++r) {
            ASSERT_EQ(read[r].a, expected[r].a);
            ASSERT_EQ(read[r].b, expected[r].b);
            ASSERT_EQ(read[r].c, expected[r].c);
        }
    }
}

// List cells of exactly 64 bytes (one mask word) ending in an empty piece, read directly and the
// general way.
TEST_F(CsvRead, FullWordListCellsEndingInAComma) {
    // The closing comma is the last of the 64 bytes. It is escaped in the first cell, which makes
    // one element ending in a comma. In the other two it splits, so an empty element must follow.
    for (const std::string& cell : {std::string(62, 'a') + "\\,", "a\\," + std::string(60, 'b') + ",", std::string(63, '1') + ","}) {
        ASSERT_EQ(cell.size(), 64u);
        const std::string table = "ws,ni\n\"" + cell + "\",\"" + cell + "\"\n";
        const auto direct = CsvHelper::ReadContent<Direct>(table, '#');
        const auto general = CsvHelper::ReadContent<Shadow>(table, '#');
        ASSERT_EQ(direct.size(), 1u);
        EXPECT_EQ(direct[0].ws, ReferenceArray(cell));
        EXPECT_EQ(direct[0].ws, general[0].v.ws);
        // No fixed answer is given for ni, as these cells are not lists of int32_t numbers (63
        // ones don't fit). The two ways only have to agree.
        EXPECT_EQ(direct[0].ni, general[0].v.ni);
    }
}

// Random tables: the direct fill gives what the general way gives, values or the same error.
TEST_F(CsvRead, RandomTablesFillAsTheGeneralWay) {
    // Per column: forms that read (mostly) and forms that fail the read.
    const std::vector<std::string> text = {"1", "-2", "0.5", "x", " ", "\\", "\\,", ",", "\"", "\"\"", "true",
                                           "Fire", "7", "300", "-", ".", "99999999999", "\xC3\xA9"};
    const std::vector<std::vector<std::string>> good = {
        {"1", "-2", "7", "0042", " 5", "1\\2", ""},   {"1", "-2", "300", " 9 ", ""},
        {"1", "7", "300", "0", ""},                 {"-2", "123456789012", " 4", ""},
        {"0.5", "-0", "1.25", " 2", "16777217", ""}, {"0.1", "-0.0", "2.5", "1e-5 ", ""},
        {"true", "False", " TRUE", ""},             {"Fire", "Water", "water", "2", ""}};
    // Not bad in every column: 99999999999 overflows int32_t but fits the 64-bit l. That does no
    // harm, since the test compares the two ways and does not count on an error.
    const std::vector<std::string> bad = {"x", "99999999999", "-", "1.2.3", "Earth", "yes"};
    auto cell = [&](std::mt19937_64& rng, size_t column) {
        std::string c;
        // The eight lists in good cover i to e. The text and list columns after them are put
        // together from up to four fragments, which may hold bare commas or quotes and so shift or
        // break the cells of the row.
        if (column >= good.size()) {
            for (size_t k = rng() % 5; k > 0; --k) c += text[rng() % text.size()];
        } else {
            // One cell in forty is drawn from the bad forms, few enough that whole tables still
            // read.
            c = rng() % 40 ? good[column][rng() % good[column].size()] : bad[rng() % bad.size()];
        }
        if (rng() % 3 == 0) {
            std::string q = "\"";
            for (char ch : c) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            c = q + "\"";
        }
        return c;
    };
    std::mt19937_64 rng(17);
    size_t filled = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string table = "i,s,u,l,f,d,b,e,t,ni,ws,fl\n";
        for (size_t r = rng() % 4 + 1; r > 0; --r) {
            for (size_t c = 0; c < 12; ++c) table += (c ? "," : "") + cell(rng, c);
            table += "\n";
        }
        SCOPED_TRACE(table);
        std::string a, b;
        std::vector<Direct> direct;
        std::vector<Shadow> general;
        try { direct = CsvHelper::ReadContent<Direct>(table, '#'); } catch (const engine::Exception& e) { a = e.what(); }
        try { general = CsvHelper::ReadContent<Shadow>(table, '#'); } catch (const engine::Exception& e) { b = e.what(); }
        // A read that throws leaves its vector empty, so after equal errors the sizes match at 0
        // and the value loop does nothing.
        ASSERT_EQ(a, b);
        ASSERT_EQ(direct.size(), general.size());
        filled += direct.size();
        for (size_t r = 0; r < direct.size(); ++r) {
            const Direct& x = direct[r];
            const Direct& y = general[r].v;
            ASSERT_TRUE(x.i == y.i && x.s == y.s && x.u == y.u && x.l == y.l && SameBits(x.f, y.f) &&
                        SameBits(x.d, y.d) && x.b == y.b && x.e == y.e && x.t == y.t && x.ni == y.ni && x.ws == y.ws &&
                        x.fl.size() == y.fl.size());
            for (size_t k = 0; k < x.fl.size(); ++k) ASSERT_TRUE(SameBits(x.fl[k], y.fl[k]));
        }
    }
    EXPECT_GT(filled, 100u);  // enough tables read through to compare values
}

}  // namespace csvtest
