/*
 * Exercises the static Localization store: texts per language, formatted look-ups, a CSV reader
 * and the list of offered languages. Because that state is shared by all callers, the tests that
 * touch it call Clear first and so start from "en" with no texts. A key without a text in the
 * current language comes back as the key itself. The second test ties the state to the life of a
 * Player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"

namespace {

TEST(LocalizationTest, LookUpFormatAndLanguage) {
    engine::Localization::Clear();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "en");
    engine::Localization::AddTable("en", {{"hello", "Hello {0}, you have {1:D2} mails"}, {"plain", "Plain"}});
    engine::Localization::SetText("fr", "plain", "Simple");
    struct Case {
        const char* language;
        const char* key;
        // "hello" exists for "en" only, so under "fr" the key comes back: there is no fallback to
        // English. "xx" has no table, yet it can be set and gives keys too.
        const char* text;
    } cases[] = {{"en", "plain", "Plain"}, {"fr", "plain", "Simple"}, {"fr", "hello", "hello"}, {"xx", "plain", "plain"}};
    for (const auto& c : cases) {
        engine::Localization::SetLanguage(c.language);
        EXPECT_EQ(engine::Localization::Get(c.key), c.text) << c.language << " " << c.key;
    }
    engine::Localization::SetLanguage("en");
    // D2 pads the second argument to two digits, so 3 becomes 03.
    EXPECT_EQ(engine::Localization::Format("hello", "Ann", 3), "Hello Ann, you have 03 mails");
    EXPECT_FALSE(engine::Localization::Find("missing").has_value());

    // A text that is not a valid format is kept as it stands, with a warning.
    engine::Localization::SetText("en", "broken", "oops {0");
    // Must exist before the two calls below, since each of them adds one of the two warnings
    // counted.
    engine::LogCapture capture;
    EXPECT_EQ(engine::Localization::Format("broken", 1), "oops {0");
    EXPECT_EQ(engine::Localization::FormatKey("broken,1"), "oops {0");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    // The text is split at commas: the first piece is the key, the others are string arguments. As
    // a string, x passes through D2 unpadded.
    EXPECT_EQ(engine::Localization::FormatKey("hello,Bo,x"), "Hello Bo, you have x mails");
    EXPECT_EQ(engine::Localization::FormatKey(""), "");
    engine::Localization::Clear();
}

TEST(LocalizationTest, TheTextsAndLanguagesOfAStartEndWithItsPlayer) {
    engine::Localization::Clear();
    {
        engine::Player player;
        engine::Localization::AddLanguage("fr", "Français");
        engine::Localization::SetText("fr", "app_14", "Courrier");
        engine::Localization::SetLanguage("fr");
        EXPECT_EQ(engine::Localization::Get("app_14"), "Courrier");
    }
    // The checks run once the first Player is gone and a second one exists, so they hold whichever
    // of the two events resets the state.
    engine::Player next;
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "en");
    EXPECT_FALSE(engine::Localization::HasLanguage("fr"));
    EXPECT_TRUE(engine::Localization::Languages().empty());
    EXPECT_EQ(engine::Localization::Get("app_14"), "app_14");
}

TEST(LocalizationTest, CsvRowsKeepQuotedSeparatorsAndCarriageReturns) {
    using Rows = std::vector<std::vector<std::string>>;
    // A quote opens a quoted field only at the field's start; inside one, a doubled quote gives a
    // single quote. In the row with \r, the first value keeps it, while the lines holding nothing
    // or just \r are dropped; a lone comma still makes a row of two empty fields. An unclosed
    // quote runs to the end of the text.
    struct Case {
        const char* text;
        Rows rows;
    } cases[] = {
        {"a,b\nc", {{"a", "b"}, {"c"}}},
        {"\"x, y\",\"line\nbreak\"\n", {{"x, y", "line\nbreak"}}},
        {"say,\"\"\"hi\"\" there\"", {{"say", "\"hi\" there"}}},
        {"mid\"quote,z", {{"mid\"quote", "z"}}},
        {"k,v\r\n\r\n\n,\n", {{"k", "v\r"}, {"", ""}}},
        {"", {}},
        {"\"open,never closed\nstill", {{"open,never closed\nstill"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Localization::ReadCsv(c.text), c.rows) << c.text;
}

TEST(LocalizationTest, OfferedLanguagesKeepTheirFirstPlace) {
    engine::Localization::Clear();
    engine::Localization::AddLanguage("en", "English");
    engine::Localization::AddLanguage("de", "German");
    // Adding a known code replaces the name but keeps the position, so "en" stays ahead of "de".
    engine::Localization::AddLanguage("en", "English again");
    const auto& languages = engine::Localization::Languages();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].code, "en");
    EXPECT_EQ(languages[0].name, "English again");
    EXPECT_EQ(languages[1].code, "de");
    engine::Localization::Clear();
    EXPECT_TRUE(engine::Localization::Languages().empty());
}

}  // namespace
