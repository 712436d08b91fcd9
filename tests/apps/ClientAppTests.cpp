// Runs the built client binary (found beside the build's test folder, or at $CLIENT_BINARY) and
// checks its flags, its exit codes and what the main job prints.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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

RunResult RunClient(const std::string& args, const std::string& env = {}) {
    std::string command = env + " '" + ClientBinary().string() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') + 1);
}

class ClientAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ClientBinary())) GTEST_SKIP() << "client binary not built: " << ClientBinary();
        dataDir_ = std::filesystem::temp_directory_path() / ("client-app-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }
    std::filesystem::path dataDir_;
};

TEST_F(ClientAppTest, FlagsAndExitCodes) {
    struct Case {
        std::string args;
        int exitCode;
        const char* output;  // part of what it prints
    };
    const std::string data = " --data-dir '" + dataDir_.string() + "'";
    const Case cases[] = {
        {"--help", 0, "usage: client"},
        {"--frames 0" + data, 0, "stopped after 0 frames"},
        {"--frames=1" + data, 0, "stopped after 1 frames"},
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

TEST_F(ClientAppTest, MainJobStartsAndSynchronisesTheConfiguration) {
    RunResult first = RunClient("--data-dir '" + dataDir_.string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    size_t at = 0;
    const std::vector<std::string> inOrder = {
        "[FrameworkInit] step 1 DontDestroyLoader.Init (frame 0, ",
        "[FrameworkInit] step 10 AssetStartup.StartInit",
        "[FrameworkInit] asset versions: ",
        "[FrameworkInit] configuration start: offline mode",
        R"([PlatformAPI] ReportEventByFireBase launch, {"info":"","local_time":")",
        "[FrameworkInit] step 16 complete",
        "[SplashPage] shown",
        "[LoginSequence] StartLogin",
        "[SplashPage] progress 1",
        "[PlatformAPI] HidePlatformSplash",
        "RequestNewestConfig Start",
        "remaining config to synchronize: ",
        "all config sync done!",
        "client: config sync summary: downloaded 2 [bird_config,common_activity_config], current 1 "
        "[client_settings_config], pending 0 []",
    };
    for (const auto& line : inOrder) {
        SCOPED_TRACE(line);
        size_t i = first.output.find(line, at);
        ASSERT_NE(i, std::string::npos) << first.output;
        at = i;
    }
    EXPECT_NE(first.output.find("client: config bird_config "), std::string::npos);
    // The login road: a guest of the sandbox account service, the game connection, the land scene.
    at = 0;
    const std::vector<std::string> login = {
        "[LoginSequence] StartLogin",
        "account_login_success, ",
        "connect_server_success",
        R"(ws_connect, {"info":"",)",
        "[SplashPage] progress 100%",
        "client: logged in as 123, entered CoreScene_Homeland",
        "client: player data: current land type 2, 1 land(s)",
        "client: configuration sync over HTTP against the sandbox",
        "client: config sync summary: ",
    };
    for (const auto& line : login) {
        SCOPED_TRACE(line);
        size_t i = first.output.find(line, at);
        ASSERT_NE(i, std::string::npos) << first.output;
        at = i;
    }
    // Issued tokens are "tk" and 24 hex digits: none is logged.
    EXPECT_FALSE(std::regex_search(first.output, std::regex("tk[0-9a-f]{24}"))) << first.output;

    RunResult second = RunClient("--data-dir '" + dataDir_.string() + "'");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("client: config sync summary: downloaded 0 [], current 3 [bird_config,client_settings_config,"), std::string::npos)
        << second.output;
    // The login stored by the first run logs in again against a fresh sandbox.
    EXPECT_NE(second.output.find("client: logged in as 123, entered CoreScene_Homeland"), std::string::npos)
        << second.output;
}

TEST_F(ClientAppTest, FailedStartStepExitsNonZeroNamingIt) {
    auto emptyAssets = dataDir_ / "no-assets";
    std::filesystem::create_directories(emptyAssets);
    RunResult r = RunClient("--data-dir '" + dataDir_.string() + "'", "CLIENT_ASSETS_DIR='" + emptyAssets.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(LastLine(r.output), "client: start step 13 AccountService.Startup failed") << r.output;
}

}  // namespace
