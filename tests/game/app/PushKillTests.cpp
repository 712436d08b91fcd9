// A player's client killed for real (SIGKILL) right after a numbered push reached its handler,
// then started again on the same data folder: the push is not handed over a second time, while
// the pushes it missed still come. The client is a child process (tests/programs/push_client),
// the game server lives here and outlasts it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "proto/general_proto_msg.pb.h"
#include "sandbox/game/GameServer.h"
#include "tests/programs/LineChild.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kUser = 31;

class PushKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("push_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        server_.AcceptToken("tok-31", kUser);
    }
    void TearDown() override {
        child_.Kill();
        fs::remove_all(dir_);
    }
    void Start() {
        ASSERT_TRUE(child_.Start({PUSH_CLIENT_PROGRAM, server_.WsUrl(), "tok-31", std::to_string(kUser), dir_.string()}));
        ASSERT_EQ(Ask("login"), "ok");
    }
    // Kills the client as a crash would, and checks that it was.
    void Crash() {
        const auto status = child_.Kill();
        ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    }
    uint32_t Push() {
        ws_proto::GeneralMsgData m;
        m.set_event("test.numbered");
        return server_.PushSequenced(kUser, m);
    }
    std::string Ask(const std::string& command) { return child_.Ask(command, std::chrono::seconds(30)); }

    fs::path dir_;
    sandbox::GameServer server_;
    LineChild child_;
};

TEST_F(PushKillTest, APushHandedOverRightBeforeACrashIsNotHandedOverAgain) {
    Start();
    const uint32_t first = Push();
    ASSERT_EQ(Ask("wait " + std::to_string(first)), "ok");
    Crash();

    // While the client is down, one more; after the restart, the server sends the first one
    // again (as after a lost acknowledgement) and a third: the first is not taken twice, the
    // missed one is pulled.
    const uint32_t missed = Push();
    Start();
    ASSERT_TRUE(server_.Resend(kUser, first));
    const uint32_t third = Push();
    ASSERT_EQ(Ask("wait " + std::to_string(third)), "ok");
    ASSERT_EQ(Ask("pump 0.5"), "ok");
    EXPECT_EQ(Ask("handed"), "handed " + std::to_string(missed) + " " + std::to_string(third));

    // A second crash right after those: a restart hands none of them over again.
    Crash();
    Start();
    ASSERT_TRUE(server_.Resend(kUser, third));
    ASSERT_EQ(Ask("pump 0.5"), "ok");
    EXPECT_EQ(Ask("handed"), "handed");
}

}  // namespace
