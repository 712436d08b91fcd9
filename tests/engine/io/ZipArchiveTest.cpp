/*
 * Checks reading of ZIP archives held in memory, built by MakeZip and then damaged or opened under
 * tight limits where needed. Opening validates the archive structure and entry count, while entry
 * size, ratio, running total and checksum come into play when an entry is read. Lookups that find
 * nothing give an empty optional; damage and exceeded limits throw.
 */
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/io/ZipWriter.h"

namespace {

using engine::ZipArchive;
using engine::ZipLimits;

TEST(ZipArchiveTest, ReadsDeflatedAndStoredEntriesByExactName) {
    std::string big(100000, 'x');
    ZipArchive archive(test::MakeZip({{"a.txt", "alpha"}, {"dir/b.csv", "k,v\n", true}, {"big", big}, {"empty", ""}}));
    EXPECT_EQ(archive.Read("a.txt"), "alpha");
    EXPECT_EQ(archive.Read("dir/b.csv"), "k,v\n");
    EXPECT_EQ(archive.Read("big"), big);
    EXPECT_EQ(archive.Read("empty"), "");
    EXPECT_EQ(archive.Read("A.TXT"), std::nullopt);
    EXPECT_EQ(archive.Read("b.csv"), std::nullopt);
    EXPECT_EQ(archive.Names(), (std::vector<std::string>{"a.txt", "dir/b.csv", "big", "empty"}));
}

TEST(ZipArchiveTest, UnsafeNamesAreLeftOut) {
    const std::vector<std::string> unsafe = {"/etc/passwd", "../up.csv", "a/../../b", "\\\\srv\\x", "C:/x", "..", ""};
    for (const auto& name : unsafe) EXPECT_FALSE(ZipArchive::IsSafeName(name)) << name;
    for (const auto& name : {"a", "a/b.csv", "localConfig_lang/en.csv", "a.b"}) EXPECT_TRUE(ZipArchive::IsSafeName(name)) << name;

    // Entries with unsafe names do not spoil the archive: it opens, and they are absent from both
    // listing and lookup.
    ZipArchive archive(test::MakeZip({{"../en.csv", "evil"}, {"/abs.csv", "evil"}, {"en.csv", "good"}}));
    EXPECT_EQ(archive.Names(), (std::vector<std::string>{"en.csv"}));
    EXPECT_EQ(archive.Read("../en.csv"), std::nullopt);
    EXPECT_EQ(archive.Read("en.csv"), "good");
}

TEST(ZipArchiveTest, BadBytesAndBoundsThrow) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ZipLimits limits;
        const char* entry;  // read after opening, or null when opening must fail
    };
    auto zip = test::MakeZip({{"a", std::string(3000, 'a')}, {"b", std::string(3000, 'b')}, {"c", "c"}});
    auto truncated = zip;
    // The end record that locates a ZIP's directory is the last thing in the file and at least 22
    // bytes long, so losing 10 bytes breaks it.
    truncated.resize(truncated.size() - 10);
    std::string text = "not a zip at all";
    ZipLimits fewEntries;
    fewEntries.maxEntries = 2;
    ZipLimits smallEntry;
    // One byte less than the 3000 of entry "a".
    smallEntry.maxEntryBytes = 2999;
    ZipLimits smallTotal;
    smallTotal.maxTotalBytes = 5000;
    ZipLimits ratio;
    ratio.ratioFloorBytes = 100;
    // 3000 equal bytes deflate to far fewer than 600, so entry "a" exceeds a ratio of 5.
    ratio.maxRatio = 5;
    const std::vector<Case> cases = {
        {"empty bytes", {}, {}, nullptr},
        {"text", {text.begin(), text.end()}, {}, nullptr},
        {"cut off", truncated, {}, nullptr},
        {"too many entries", zip, fewEntries, nullptr},
        {"entry too large", zip, smallEntry, "a"},
        {"ratio", zip, ratio, "a"},
    };
    for (const auto& c : cases) {
        if (!c.entry) {
            EXPECT_THROW(ZipArchive(c.bytes, c.limits), engine::IOException) << c.what;
            continue;
        }
        ZipArchive archive(c.bytes, c.limits);
        EXPECT_THROW(archive.Read(c.entry), engine::IOException) << c.what;
    }
    // Reading "a" brings the total to 3000, and "b" would make it 6000, above 5000, so it is
    // refused. The refused entry is not charged, which leaves room for "c".
    ZipArchive total(zip, smallTotal);
    EXPECT_EQ(total.Read("a")->size(), 3000u);
    EXPECT_THROW(total.Read("b"), engine::IOException);
    EXPECT_EQ(total.Read("c"), "c");
}

TEST(ZipArchiveTest, DamagedEntryDataThrows) {
    // Stored without compression, so the text appears literally in the archive bytes and can be
    // searched for.
    auto zip = test::MakeZip({{"a", "hello, stored text", true}});
    // Flip a byte of the stored content: the CRC check refuses the entry.
    std::string needle = "hello, stored text";
    auto at = std::search(zip.begin(), zip.end(), needle.begin(), needle.end());
    ASSERT_NE(at, zip.end());
    *at = 'j';
    // Opening still succeeds, because the damage lies in the content and not in the directory.
    ZipArchive archive(zip);
    EXPECT_THROW(archive.Read("a"), engine::IOException);
}

}  // namespace
