/*
 * Feeds argument lists to CommandLine::Parse with one small option table and checks what comes
 * back. The first test is a table of cases: a row either parses or throws
 * engine::ArgumentException with a given piece of text. The second test reads values from a parsed
 * line, then through the process-wide line that SetCurrent installs, which it replaces with an
 * empty one before it turns to the usage text.
 */
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/core/CommandLine.h"

using engine::CommandLine;
using engine::CommandLineOption;
using Kind = engine::CommandLineOption::Kind;

namespace {

// Names are held without the leading dashes. The third field is the placeholder that usage prints
// after the name, as in "--data-dir PATH".
const std::vector<CommandLineOption> kOptions = {
    {"frames", Kind::Count, "N", "frames to run"},
    {"data-dir", Kind::Value, "PATH", "persistent data folder"},
    {"help", Kind::Flag, "", "show this help"},
};

TEST(CommandLineTest, ParsesOrRejectsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // part of the message, or nullptr when valid
    };
    // An option that needs a value takes the next argument even if it starts with a dash, so
    // {"--frames", "-1"} fails on the number and not as an unexpected argument.
    const Case cases[] = {
        {{}, nullptr},
        {{"--frames", "10", "--data-dir", "/tmp/x"}, nullptr},
        {{"--frames=0", "--help"}, nullptr},
        {{"--frames"}, "'--frames' needs a value"},
        {{"--frames", "ten"}, "got 'ten'"},
        {{"--frames", "-1"}, "got '-1'"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--data-dir="}, "non-empty"},
        {{"--help=yes"}, "takes no value"},
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-f"}, "unexpected argument '-f'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            CommandLine::Parse(c.args, kOptions);
            // Reached only when Parse returned, so a row that expects an error fails here if
            // nothing was thrown.
            EXPECT_EQ(c.error, nullptr);
        } catch (const engine::ArgumentException& e) {
            // ASSERT leaves the test at once, which keeps a null pointer from reaching find()
            // below.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(CommandLineTest, ValuesAndTheProcessWideLine) {
    auto line = CommandLine::Parse({"--frames", "12", "--data-dir=/data/a", "--data-dir", "/data/b"}, kOptions);
    EXPECT_EQ(line.Count("frames", 0), 12);
    EXPECT_EQ(line.Count("missing", 5), 5);
    EXPECT_EQ(line.Value("data-dir"), "/data/b");  // the last one wins
    EXPECT_FALSE(line.Has("help"));
    CommandLine::SetCurrent(line);
    EXPECT_EQ(CommandLine::Get("--data-dir"), "/data/b");
    EXPECT_EQ(CommandLine::Get("data-dir"), "/data/b");
    EXPECT_EQ(CommandLine::Get("help"), std::nullopt);
    // The current line outlives this test, so an empty one is put in place for whatever runs
    // later.
    CommandLine::SetCurrent({});
    EXPECT_EQ(CommandLine::Get("data-dir"), std::nullopt);

    std::string usage = CommandLine::Usage("client", kOptions);
    EXPECT_NE(usage.find("--data-dir PATH"), std::string::npos);
    EXPECT_NE(usage.find("frames to run"), std::string::npos);
}

}  // namespace
