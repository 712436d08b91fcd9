// Runs the built client binary (found beside the build's test folder, or at $CLIENT_BINARY) and
// checks its flags and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path ClientBinary() {
    if (const char* env = std::getenv("CLIENT_BINARY")) return env;
    std::array<char, 4096> buf{};
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    // build/<dir>/tests/app_tests -> build/<dir>/client
    return std::filesystem::path(std::string(buf.data(), size_t(n))).parent_path().parent_path() / "client";
}

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunClient(const std::string& args) {
    std::string command = "'" + ClientBinary().string() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ClientAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ClientBinary())) GTEST_SKIP() << "client binary not built: " << ClientBinary();
    }
};

TEST_F(ClientAppTest, FlagsAndExitCodes) {
    struct Case {
        const char* args;
        int exitCode;
        const char* output;  // part of what it prints
    };
    const Case cases[] = {
        {"--help", 0, "usage: client"},
        {"--frames 3", 0, "client: frame 3 "},
        {"--frames 0 --data-dir /tmp/client-app-test", 0, "stopped after 0 frames"},
        {"--frames=2", 0, "stopped after 2 frames"},
        {"--frames ten", 2, "'--frames' expects a whole number >= 0, got 'ten'"},
        {"--frames", 2, "'--frames' needs a value"},
        {"--fast", 2, "unknown option '--fast'"},
        {"extra", 2, "unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunClient(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        if (c.exitCode != 0) {
            // One line with the reason.
            EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        }
    }
}

}  // namespace
