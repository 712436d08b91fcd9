// Runs the built client binary (found beside the build's test folder, or at $CLIENT_BINARY) and
// checks its flags, its exit codes and what the main job prints.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The environment variable wins over the path worked out from the running test program. An empty
// path comes back when the link cannot be read; SetUp then finds no such file and skips.
std::filesystem::path ClientBinary() {
    if (const char* env = std::getenv("CLIENT_BINARY")) return env;
    std::array<char, 4096> buf{};
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    // build/<dir>/tests/app_tests -> build/<dir>/client
    return std::filesystem::path(std::string(buf.data(), size_t(n))).parent_path().parent_path() / "client";
}

// exitCode is -1 when popen failed or the shell did not exit normally, so it cannot be mistaken
// for the client's own 0, 1 or 2.
struct RunResult {
    int exitCode;
    std::string output;
};

// Runs one client to its end through a shell and returns what it printed. env goes in front of the
// binary, so it may be a variable assignment or a wrapping command such as timeout. args is pasted
// in as it stands: callers put the quotes around paths. Standard error is merged into the output,
// where the tests look for the error texts.
RunResult RunClient(const std::string& args, const std::string& env = {}) {
    std::string command = env + " '" + ClientBinary().string() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // Called after the read loop has met the end of the output: a client with a full pipe would
    // otherwise wait for a reader while pclose waits for the client.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A socket of `type` bound to a free port of 127.0.0.1, and its port; closed on destruction.
struct BoundPort {
    // sin_port stays 0, which asks the system for a free port; getsockname then reads back the one
    // it chose. When a call fails the constructor returns early with port still 0, the value
    // callers test for.
    explicit BoundPort(int type) : fd(socket(AF_INET, type, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        // A TCP port listens as well, so SandboxRefusesBadOrTakenPorts meets it as one held by a
        // running server; a datagram socket has no such state.
        if (type == SOCK_STREAM) listen(fd, 1);
        port = ntohs(a.sin_port);
    }
    ~BoundPort() {
        if (fd >= 0) close(fd);
    }
    int fd;
    uint16_t port = 0;
};

// A free port of `type`, as far as one can tell (bound and released at once).
uint16_t FreePort(int type) { return BoundPort(type).port; }

// "a\nb\n" gives "b". Trailing newlines go first, as the last line would otherwise be empty. With
// no newline left, rfind returns npos, npos + 1 wraps to 0 and the whole text is returned.
std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') + 1);
}

// Gives each test an empty folder and removes it afterwards. The runs within one test share it,
// which is how a second run meets the login and the configuration stored by the first.
class ClientAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A build without the client skips these tests rather than failing them. dataDir_ is then
        // still empty, and removing an empty path in TearDown does nothing.
        if (!std::filesystem::exists(ClientBinary())) GTEST_SKIP() << "client binary not built: " << ClientBinary();
        // The process id keeps test processes running side by side apart. Tests in one process get
        // the same name, so the folder is cleared first in case something was left behind.
        dataDir_ = std::filesystem::temp_directory_path() / ("client-app-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        // The data and secrets folders below it are left to the client, which must create the
        // secrets one private.
        std::filesystem::create_directories(dataDir_);
    }
    // The data folder and the keys' folder (never the user's own).
    std::string Dirs() const {
        return "--data-dir '" + (dataDir_ / "data").string() + "' --secrets-dir '" + (dataDir_ / "secrets").string() + "'";
    }
    // Replaces a file of the same name, so a loop can reuse one. The temporary stream closes at
    // the end of its statement, so the text is written out before a client is started.
    std::string WriteFile(const std::string& name, const std::string& text) const {
        auto path = dataDir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }
    std::filesystem::path dataDir_;
};

// Pins the split between exit codes: 0 for a run that ends as asked, 2 for a command line that is
// refused. Both spellings, --frames 0 and --frames=1, are covered, and 0 is a valid count.
TEST_F(ClientAppTest, FlagsAndExitCodes) {
    struct Case {
        std::string args;
        int exitCode;
        const char* output;  // part of what it prints
    };
    const std::string data = " " + Dirs();
    const Case cases[] = {
        {"--help", 0, "usage: client"},
        {"--frames 0" + data, 0, "stopped after 0 frames"},
        {"--frames=1" + data, 0, "stopped after 1 frames"},
        {"--frames ten", 2, "'--frames' expects a whole number >= 0, got 'ten'"},
        {"--frames", 2, "'--frames' needs a value"},
        {"--fst", 2, "unknown option '--fst'"},
        {"extra", 2, "unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunClient(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        // The first newline must also be the last character, so there is exactly one line. Empty
        // output would make both sides npos and pass, but the check above has failed by then.
        if (c.exitCode != 0) {
            // One line with the reason.
            EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        }
    }
}

// The default frame budget running out means the session did not end: that is no pass.
TEST_F(ClientAppTest, ARunTheDefaultBudgetStopsFails) {
    // The widget never comes, so the step cannot finish. limit counts seconds (1 is reported as
    // 1.00 s in TapsWidgetsByPath), and 100000 keeps the step's own limit from ending the run
    // before the 18000 frames are used up.
    const std::string hold = WriteFile("hold.json", R"([{"step": "tap", "widget": "Never/There", "limit": 100000}])");
    RunResult r = RunClient(Dirs() + " --fast --fast-sleep 1 --script '" + hold + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("client: the frame budget of 18000 frames ran out before step 1 (tap, line 1) ended"),
              std::string::npos)
        << r.output;
    // A budget given on the command line bounds the run on purpose.
    RunResult bounded = RunClient(Dirs() + " --fast --frames 30 --script '" + hold + "'");
    // The step is just as unfinished as in the run above; what turns the code from 1 to 0 is that
    // the frame count was asked for.
    EXPECT_EQ(bounded.exitCode, 0) << bounded.output;
}

// Two runs on one data folder: the first must register a guest, download configuration and pass
// the 62 steps, the second must find login and configuration stored. Adding or removing a built-in
// step shifts the numbers here, the 62 counted by other tests, and the step and script line
// numbers in PlaysAgainstSeparatelyStartedSandbox.
TEST_F(ClientAppTest, BuiltInSessionPassesAndResumesAsReturningUser) {
    RunResult first = RunClient(Dirs() + " --fast --verbose");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // A cursor that makes the searches follow one another: each starts where the last match began,
    // so the texts must show up in this order. It is not moved past the match, so texts that
    // overlap or share a line can still be found in turn.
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
        "client: config sync summary: downloaded 4 [bird_config,common_activity_config,draw_config,module_guide_config], current 1 "
        "[client_settings_config], pending 0 []",
    };
    for (const auto& line : inOrder) {
        SCOPED_TRACE(line);
        size_t i = first.output.find(line, at);
        // ASSERT and not EXPECT: at would become npos and the later searches would fail too,
        // hiding the first text that was not found.
        ASSERT_NE(i, std::string::npos) << first.output;
        at = i;
    }
    EXPECT_NE(first.output.find("client: config bird_config "), std::string::npos);
    // The login road: a guest of the sandbox account service, the game connection, the land scene
    // (the homeland, survival mode's land and the activity island).
    at = 0;
    // A second pass from the start with its own list. StartLogin stands in both: the order is
    // pinned within a list, not between the two, so splash, configuration and login lines may
    // interleave.
    const std::vector<std::string> login = {
        "[LoginSequence] StartLogin",
        "account_login_success, ",
        "connect_server_success",
        R"(ws_connect, {"info":"",)",
        "client: logged in as 123, entered CoreScene_Homeland",
        "client: player data: current land type 2, 3 land(s)",
        "[SplashPage] progress 100%",
        "client: configuration sync over HTTP",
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

    // One line per step as it starts and as it ends, then the summary.
    at = 0;
    // Texts are cut where a value can differ between runs, such as times, scores and rolled
    // amounts. Fixed amounts carry over from step to step: step 15 takes wood from 100 to 20 and
    // step 16 reads 20; step 12 brings coins to 100 and step 14 to 110. Steps 23 to 27, 29 and 31
    // to 36 have no text of their own here and are covered by the summary's 62 of 62.
    for (const std::string line : {"[ 1/62] login as guest ...\n", "[ 1/62] login as guest ... ok ",
                                   "[ 2/62] wait for scene ... ok ", "[ 3/62] play the homeland guide ... ok ", "guide.save [27]; unlock dialog shown; confirm tapped;",
                                   "land entry tapped; entered CoreScene_Homeland; server guideState 27=1)",
                                   "[ 4/62] wait for scene ... ok ", "[ 5/62] check ... ok ", "(land_type = 2)",
                                   "[ 6/62] synchronise the configuration ... ok ",
                                   "[ 7/62] chat ... ok ", "(9001 answered 'hello from Robin: hello there')",
                                   "[ 8/62] chat in the world channel ... ok ", "(world 40001: ", ": Hi Player 123! You said: hello world)",
                                   "[ 9/62] chat ... ok ", "(2002 answered 'Hi Player 123! You said: hello Mira')",
                                   "[10/62] list the conversations ... ok ", "(2 conversation(s): ",
                                   "[11/62] send a gift ... ok ", "(user.gift.send 9001; gifts left 5 -> 4 (server 4))",
                                   "[12/62] claim ... ok ", "(coins 0 -> 100)", "[13/62] check ... ok ",
                                   "[14/62] claim ... ok ", "(pass level 2, tier 1 free; coins 100 -> 110)",
                                   "[15/62] upgrade a building ... ok ",
                                   "(building 107 lv 1, wood 100, stone 20 -> building 107 lv 1 (upgrading), wood 20, stone 0)",
                                   "[16/62] check ... ok ", "(wood = 20)", "[17/62] harvest ... ok ",
                                   "(element 402, 260 items held -> element 402, 26",  // one or two rolled units taken
                                   "[18/62] plant a crop ... ok ", "claim 602: answer 1, pushed baseData.items.701", "bag 701: 1)",
                                   "[19/62] player data equals the server's ... ok ",
                                   "[20/62] enter survival mode ... ok ", "(entered CoreScene_Adventure: enter_survival: land 7 (type 1), 10 plots",
                                   "[21/62] move ... ok ", "prompt tool 803", "[22/62] act ... ok ", "(act: confirm tool 803 seed 1101",
                                   "[28/62] move ... ok ", "answer: [op 1 300+1101x3", "[30/62] act ... ok ",
                                   "answer: [op 1 400+2101x5]", "[37/62] move ... ok ", "stages 300:3 301:3 302:3 303:3 304:3 305:3 306:3 307:3 308:3 309:3",
                                   "[38/62] summon the storm ... ok ", "batch sent: [op 1 from 106 300@3{0:1}",
                                   "storm 1: worked 10.0 s; stages ", "; answered: stages ", "bag 1101=60 ",
                                   "[39/62] claim at the warehouse ... ok ", "batch sent: [op 15 from 106 500@0]",
                                   "push game.item.change: 2101=35 (no show)", "answer: [op 15 500+2101x30]",
                                   "claimed 30 of 2101; icons flown: 5; counter 2101: 35; bag 2101=35",
                                   "[40/62] use the phone ... ok ", "(phone: up, apps Mail, front PhoneMainDialog(Clone) | phone: Mail -> front MailBoxDialog(Clone) | phone: down)",
                                   "[41/62] leave survival mode ... ok ", "bag 1101=60 2101=35 | entered CoreScene_Homeland)",
                                   "[42/62] race ... ok ", "settle sent: gameplay.common.settle {gameType 1, rank ", "settle answer: gameType 1 score ",
                                   "race: exit to CoreScene_Homeland)", "[43/62] play the harvest battle ... ok ", "result: win; rank: 1;", "settle: {2, 1}; score: 120;",
                                   "list: entered MiniGameScene_2, countdown 3 2 1 0; exit quit: settle {2, 0}, settlement lost, 0.0%, score 0; "
                                   "again: entered MiniGameScene_2, countdown 3 2 1 0; exit quit: settle {2, 0}, settlement lost, 0.0%, score 0; "
                                   "quit: back to CoreScene_Homeland, no battle left)",
                                   "[44/62] photograph birds ... ok ", "gameplay.bird.settle sent: ", "(the server's)",
                                   "[45/62] craft at a workshop ... ok ", "craft 307: dropped recipe 1; sent ElementOperateCrafting(307), answered code 1",
                                   "claim 307: sent ElementOperateCraftingClaimAll(307), answered code 1", "bag 601: 1)",
                                   "[46/62] guide to an item's source ... ok ", "(goto item 701: points at 602)",
                                   "[47/62] open a friend's gift ... ok ", "user.gift.claim [gift_1] -> granted; bag 101: ",
                                   "[48/62] dress a decoration ... ok ", "(skin: 208 wears 11 (coins ",
                                   "[49/62] open the land's locked tiles ... ok ", "(locked tiles: 3 (cost 0), 4 (cost 10), 5 (land progress 1/3); land progress 1;",
                                   "; tile 3: frame cost 0; sent ElementOperateUnlockTile 3 {}; "
                                   "answer code 1, unlocked [3]; frame dismissed; land progress 2; no cost item",
                                   "; tile 4: frame cost 10; sent ElementOperateUnlockTile 4 {201: 10, 301: 5}; answer code 1, unlocked [4]; "
                                   "frame dismissed; land progress 3; bag 201: ",
                                   "; tile 5: frame cost 20; sent ElementOperateUnlockTile 5 {201: 20}; answer code 1, unlocked [5]; "
                                   "frame dismissed; land progress 4; bag 201: ",
                                   "[50/62] fish at the pond ... ok ", "a crop update of 420 {0:1} sent", " fish left; bag 101=",
                                   "[51/62] shop ... ok ",
                                   "(shop.buy.goods 1001 -> game.item.change + game.shop.goods.change; coins 250 -> 150, item 501 0 -> 3, BuyLeft 3 -> 2)",
                                   "[52/62] draw animals ... ok ", "claw.random.reward 2 -> 10 animal(s) [", "; gems 100 -> 0)",
                                   "[53/62] play the capture machine ... ok ", "request: claw.random.reward 1; reply: 1 animal(s) [",
                                   "[54/62] draw an animal for coins ... ok ", "claw.random.reward 3 -> 1 animal(s) [",
                                   "[55/62] play an arena battle ... ok ", "arena request arena.battle.finish", "arena opponent 901",
                                   "arena stage ",
                                   "[56/62] claim a task and join a room activity ... ok ", "request: activity.claim {claimType 1, actId task1, pid 1, taskId 1, taskStage 3}",
                                   "task 1 claimed 3 of 3", "join sent: activity.join {actId ladybug2, templateType 2}", "own #30 Player",
                                   "[57/62] furnish an animal room ... ok ", "reply: placed room 1 furniture 1; records: room 1 claim 0 placed [1]; bag: coins ",
                                   "[58/62] claim a prosperity range ... ok ", "(prosperity: 250, claimed stage 0, reached stage 2;", "reply: claimed stage 2",
                                   "[59/62] page the island ranking ... ok ", "island rank: page 1 of 3: #1 ", "island rank: 45 row(s) in 3 page(s), 3 request(s)",
                                   "[60/62] open the clan order's ranking ... ok ", "(guild.order.rank page 1 of 1: 1. Willow Row (12 members) 910; 2. clan 30001 (5 members) 640;",
                                   "own clan: rank 2, shown as 'clan 30001' 640)",
                                   "[61/62] claim the clan order's stages ... ok ",
                                   "(clan order: progress 250, claimed 0, stages [100, 200, 300]; tap: chest 200; request: activity.claim "
                                   "{claimType 1, taskClaim{taskId 2, taskStage 2}}; reply: claimed up to 200; chests: 100 Open_Idle, "
                                   "200 Open_Idle, 300 Close_Idle; bag: coins ", " (+30))",
                                   "[62/62] log out ... ok ", "summary", "62 of 62 steps passed", "(--fast)"}) {
        SCOPED_TRACE(line);
        size_t i = first.output.find(line, at);
        ASSERT_NE(i, std::string::npos) << first.output;
        at = i;
    }
    // The storm's grants answer the harvest batch; on a slow build they may land after the step's
    // line, so they are looked for after the step began, not before its line.
    const size_t storm = first.output.find("[38/62] summon the storm ...");
    ASSERT_NE(storm, std::string::npos);
    // Step 28 prints the same text earlier, so a search from the beginning would succeed even if
    // the storm had granted nothing.
    EXPECT_NE(first.output.find("answer: [op 1 300+1101x3", storm), std::string::npos) << first.output;
    // Both conversations, in either order: the list is read as soon as the peer's row has its answer.
    for (const char* row : {"Mira \\(2002\\): 'Hi Player 123! You said: hello Mira', unread 1;",
                            "Robin \\(9001\\): 'hello from Robin: hello there', unread "})
        EXPECT_TRUE(std::regex_search(first.output, std::regex(std::string(R"(\[10/62\] list the conversations \.\.\. ok [^\n]*)") + row)))
            << row << first.output;
    // The claim leaves while the batch's answer may still be on its way.
    EXPECT_TRUE(std::regex_search(first.output, std::regex(R"(\[39/62\] claim at the warehouse \.\.\. ok [^\n]*)"
                                                            R"(ClaimIdleRwd sent: warehouse 500 from 106)")))
        << first.output;
    // The summary counts each step's frames and allocations and the bytes each transport moved.
    EXPECT_TRUE(std::regex_search(first.output, std::regex(R"(\n  1 +login as guest +ok +[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9.]+\n)")))
        << first.output;
    // [1-9][0-9]* demands a count above zero for websocket and http; the udp counts may be 0.
    EXPECT_TRUE(std::regex_search(first.output, std::regex("bytes sent / received: udp [0-9]+ / [0-9]+, websocket [1-9][0-9]* / "
                                                            "[1-9][0-9]*, http [1-9][0-9]* / [1-9][0-9]*\n")))
        << first.output;

    // The folders still hold the first run's login and configuration. Four records were downloaded
    // and one was current then, so five are current now and none is downloaded.
    RunResult second = RunClient(Dirs() + " --fast --verbose");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("client: config sync summary: downloaded 0 [], current 5 [bird_config,client_settings_config,"), std::string::npos)
        << second.output;
    EXPECT_NE(first.output.find("client: the sandbox registered 1 new guest account(s)"), std::string::npos);
    // The login stored by the first run logs in again against a fresh sandbox: no new guest.
    EXPECT_NE(second.output.find("client: returning user 123 (stored login)"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("client: the sandbox registered 0 new guest account(s)"), std::string::npos);
    EXPECT_NE(second.output.find("client: logged in as 123, entered CoreScene_Homeland"), std::string::npos)
        << second.output;
}

// A start that fails on its content ends with 1, not with the 2 of a refused command line, and the
// last line names the step.
TEST_F(ClientAppTest, FailedStartStepExitsNonZeroNamingIt) {
    auto emptyAssets = dataDir_ / "no-assets";
    std::filesystem::create_directories(emptyAssets);
    // The assignment stands before the binary in the shell command, so it holds for this one
    // client and leaves the test process's environment alone.
    RunResult r = RunClient(Dirs(), "CLIENT_ASSETS_DIR='" + emptyAssets.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(LastLine(r.output), "client: start step 13 AccountService.Startup failed") << r.output;
}

// Scripts are checked before the session begins: a misspelt second step is reported without the
// login of the first. The code is 2, as for a bad flag.
TEST_F(ClientAppTest, BadScriptsAreRefusedBeforeAnythingStarts) {
    struct Case {
        const char* text;
        const char* reason;  // the line and the reason
    };
    const Case cases[] = {
        {"[\n  {\"step\": \"login_guest\"},\n  {\"step\": \"expect\" \"value\": 1}\n]", "script.json:3: not valid JSON: "},
        {"[\n  {\"step\": \"login_guest\"},\n  {\"step\": \"plnt\"}\n]", "script.json:3: unknown step 'plnt'"},
        {"[{\"step\": \"login_guest\", \"limit\": -1}]", "script.json:1: \"limit\" must be 0 or more, got -1"},
        {"[\n{\"step\": \"expect\", \"value\": \"nothing\", \"equals\": 1}]", "script.json:2: expect: unknown value 'nothing'"},
        {"[\n\n{\"step\": \"wait_scene\", \"scene\": \"Nowhere\"}]", "script.json:3: wait_scene: unknown scene 'Nowhere'"},
        {"[{\"step\": \"tap\", \"widget\": \"Canvas//Ok\"}]", "script.json:1: tap: bad widget path 'Canvas//Ok'"},
        {"[{\"step\": \"chat\"}]", "script.json:1: chat: missing \"text\""},
        {"[{\"step\": \"goto\", \"item\": 0}]", "script.json:1: goto: \"item\" must be an item key"},
        {"[{\"step\": \"skin\", \"skin\": -3}]", "script.json:1: skin: \"skin\" must be a skin id"},
        {"[{\"step\": \"harvest\", \"units\": -1}]", "script.json:1: harvest: \"units\" must be a count"},
        {"{\"step\": \"login_guest\"}", "script.json:1: a script is a JSON list of steps"},
        {"[{\"step\": \"login_guest\", \"optional\": 1}]", "script.json:1: \"optional\" must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string script = WriteFile("script.json", c.text);
        RunResult r = RunClient(Dirs() + " --fast --script '" + script + "'");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;  // nothing started
    }
    RunResult missing = RunClient(Dirs() + " --script '" + (dataDir_ / "none.json").string() + "'");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("none.json: cannot be read"), std::string::npos) << missing.output;
}

TEST_F(ClientAppTest, WrongExpectationFailsNamingTheStep) {
    const std::string script = WriteFile("script.json",
                                         "[\n  {\"step\": \"login_guest\"},\n"
                                         "  {\"step\": \"expect\", \"value\": \"land_type\", \"equals\": 3},\n"
                                         "  {\"step\": \"expect\", \"value\": \"lands\", \"equals\": 1}\n]");
    RunResult r = RunClient(Dirs() + " --fast --script '" + script + "' --ui-dump '" + (dataDir_ / "ui").string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("[2/3] check ... FAILED "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 of 3 steps passed"), std::string::npos) << r.output;
    EXPECT_EQ(LastLine(r.output), "client: step 2 (expect, line 3) failed: land_type is 2, expected 3") << r.output;
    // The interface tree of each step's last frame.
    std::ifstream dump(dataDir_ / "ui" / "login_guest.txt");
    std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CoreScene_Homeland"), std::string::npos) << text;
    // The views' count-downs run on the one centre the first scene leaves for the whole run.
    EXPECT_NE(text.find("CountDownCenter(Clone) [engine::Transform, CountDownCenter]"), std::string::npos) << text;
    // And its picture.
    std::ifstream picture(dataDir_ / "ui" / "login_guest.png", std::ios::binary);
    // Zero-filled, so a picture that could not be read compares unequal below. A PNG file begins
    // with one non-ASCII byte followed by the letters PNG, hence the offset of 1.
    char magic[8] = {};
    picture.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "ui" / "expect.txt"));
}

// The home a player logs into holds the homeland game and its home screen; survival mode is a
// scene of its own, entered and left through the land switch, the home built again after it.
TEST_F(ClientAppTest, TheEnteredHomeHoldsItsGameAndSurvivalIsItsOwnScene) {
    // The wait_scene step gives a dump of the home before survival mode, to be held against the
    // one taken after the return.
    const std::string script = WriteFile("lands.json", R"([{"step": "login_guest"},
        {"step": "wait_scene", "scene": "CoreScene_Homeland"}, {"step": "enter_survival"}, {"step": "exit_survival"}])");
    const RunResult r = RunClient(Dirs() + " --fast --script '" + script + "' --ui-dump '" + (dataDir_ / "ui").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A newline and two spaces in front of a name pin it to the start of a line at that
    // indentation, so a deeper object of the same name does not match. The bracket after a name
    // keeps out longer names with the same beginning.
    const std::vector<std::string> home = {"scene CoreScene_Homeland\n", "\n  CoreScene_Homeland [engine::Transform, HomelandGame, ",
                                           "CoreGameCanvas(Clone) [", "LandEntry [", "PhoneEntry [", "BattlePassEntry [",
                                           "ArenaEntry [", "ClanEntry [", "Shop [", "WorldChat [", "\n  Player [", "\n  Map ["};
    // Each dump must hold its own scene's objects and none of those listed for the other. The home
    // list serves both the dump before survival mode and the one after, so the rebuilt home is
    // held to the same contents.
    const struct {
        const char* step;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"wait_scene", home, {"scene CoreScene_Adventure", "SurvivalScene ["}},
        {"enter_survival", {"scene CoreScene_Adventure\n", "\n  SurvivalScene [engine::Transform, AdventureGame, ", "\n  Player [", "Tile_1 [",
          "WareHouseTopInfo", "WareHouseButtonInfo", "CropStageGroupEntity", "LandIconCustom"},
         {"scene CoreScene_Homeland", "HomelandGame", "LandEntry ["}},
        {"exit_survival", home, {"scene CoreScene_Adventure", "SurvivalScene ["}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        std::ifstream dump(dataDir_ / "ui" / (std::string(c.step) + ".txt"));
        const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
        for (const auto& want : c.present) EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
        for (const auto& gone : c.absent) EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
        // One homeland game at most: the home is never built twice.
        const size_t first = text.find("HomelandGame");
        // The second search starts one character after the first match. A dump without the name
        // passes at once, as the survival one must.
        EXPECT_TRUE(first == std::string::npos || text.find("HomelandGame", first + 1) == std::string::npos) << text;
        // One adventure game at most: the scene's own, which the survival road enters.
        const size_t adventure = text.find("AdventureGame");
        EXPECT_TRUE(adventure == std::string::npos || text.find("AdventureGame", adventure + 1) == std::string::npos) << text;
    }
}

// The first three files are refused when read; the fourth is well formed but names servers that do
// not answer, so its failure comes from the login step. All four end with 1.
TEST_F(ClientAppTest, ServerConfigThatDoesNotWorkFailsTheStart) {
    struct Case {
        std::string config;  // empty: no file
        const char* output;
    };
    const Case cases[] = {
        {"", "server config "},
        {"{not json", "not valid JSON"},
        {"[1]", "expects an object of settings records"},
        // Nothing answers there: the login's time limit ends the wait.
        {R"({"GameSettings_release": {"UrlLogin": "http://127.0.0.1:9/account", "UrlWs": "ws://127.0.0.1:9/ws"},
             "ConfigSettings": {"configVersionUrl": "http://127.0.0.1:9/config/publish"}})",
         "client: step 1 (login_guest, line 1) failed: "},
    };
    const std::string script = WriteFile("script.json", R"([{"step": "login_guest", "limit": 15}])");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        // An empty text stands for a file that does not exist: nothing is written for it and the
        // client gets a path to nothing.
        const std::string file = c.config.empty() ? (dataDir_ / "none.json").string() : WriteFile("servers.json", c.config);
        RunResult r = RunClient(Dirs() + " --fast --script '" + script + "' --server-config '" + file + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        // With servers named on the command line, the client must not turn to a sandbox of its own
        // when they fail.
        EXPECT_EQ(r.output.find("sandbox:"), std::string::npos) << r.output;
    }
}

// What `scripts/run` plays: the same session on the real clock at 30 frames a second, where
// the servers' answers take real time between frames.
TEST_F(ClientAppTest, BuiltInSessionPassesOnTheRealClock) {
    // Without --fast the client keeps to the real clock, which the summary confirms with (real
    // clock) where the fast run prints (--fast).
    RunResult r = RunClient(Dirs());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("62 of 62 steps passed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("(real clock)"), std::string::npos) << r.output;
}

// Shows that the login is stored during the session and not at a clean exit: a killed client gets
// no chance to save.
TEST_F(ClientAppTest, KilledMidSessionResumesAsReturningUser) {
    // Logged in, then held on a widget that never comes until the process is killed.
    const std::string hold = WriteFile("hold.json", R"([{"step": "login_guest"},
        {"step": "tap", "widget": "Never/There", "limit": 100000}])");
    // timeout stands where a variable assignment could and sends SIGKILL after 8 s. The large
    // frame count replaces the default 18000, which a fast run could use up before the kill.
    RunResult killed = RunClient(Dirs() + " --fast --verbose --frames 100000000 --script '" + hold + "'", "timeout -s KILL 8");
    // ASSERT, since a kill before the login was done would leave nothing to resume. The exit code
    // is not checked: the process is meant to die.
    ASSERT_NE(killed.output.find("[1/2] login as guest ... ok "), std::string::npos) << killed.output;
    EXPECT_EQ(killed.output.find("summary"), std::string::npos) << killed.output;  // it never ended

    // No server config is named, so the client meets a fresh sandbox and the player has to be
    // recognised from the stored login.
    RunResult again = RunClient(Dirs() + " --fast --verbose");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("client: returning user 123 (stored login)"), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("client: the sandbox registered 0 new guest account(s)"), std::string::npos)
        << again.output;
    EXPECT_NE(again.output.find("62 of 62 steps passed"), std::string::npos) << again.output;
}

// The fault is set before the login. Once the named event has been pushed the sandbox closes the
// connection, so the client has to connect again midway. The two events put the break at different
// points of the login.
TEST_F(ClientAppTest, ConnectionDroppedDuringLoginStillEndsInTheHomeland) {
    for (const char* event : {"game.login.check", "UserDataSyncAll"}) {
        SCOPED_TRACE(event);
        // The second event needs a new login as well; with the first round's data the client would
        // return as a stored player.
        std::filesystem::remove_all(dataDir_ / "data");
        // match_server_data comes last, to show that the interrupted login left the client with
        // the server's records and not just in the right scene.
        const std::string script = WriteFile("drop.json", std::string(R"([{"step": "sandbox_fault", "close_after_push": ")") +
                                                              event + R"("},
            {"step": "login_guest", "limit": 40},
            {"step": "wait_scene", "scene": "CoreScene_Homeland"},
            {"step": "match_server_data"}])");
        RunResult r = RunClient(Dirs() + " --fast --verbose --script '" + script + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("close_connect"), std::string::npos) << r.output;  // it did drop
        EXPECT_NE(r.output.find("4 of 4 steps passed"), std::string::npos) << r.output;
    }
}

// The sandbox program on its own (ephemeral ports unless `ports` names them), its addresses
// written to `config`; stopped when this ends.
class SeparateSandbox {
public:
    // Starts the program in the background through a shell, which notes its process id and then
    // looks up to 100 times, 0.1 s apart, for a settings file with content: about 10 s at most.
    // dir must hold no earlier servers.json, or the wait ends at once on the old one. On failure
    // running stays false, so callers check it.
    SeparateSandbox(const std::filesystem::path& dir, const std::string& ports = {})
        : config((dir / "servers.json").string()), pidFile_((dir / "sandbox.pid").string()) {
        const auto binary = ClientBinary().parent_path() / "sandbox";
        // pid_ stays 0, so the destructor has nothing to stop.
        if (!std::filesystem::exists(binary)) return;
        const std::string command = "'" + binary.string() + "' " + ports + " --write-config '" + config +
                                    "' >/dev/null 2>&1 & echo $! > '" + pidFile_ + "'; for i in $(seq 100); do [ -s '" +
                                    config + "' ] && break; sleep 0.1; done";
        // The shell succeeds even when the wait ran out, since its last command is then a sleep;
        // the process id and the file are therefore tested below.
        if (std::system(command.c_str()) != 0) return;
        std::ifstream(pidFile_) >> pid_;
        running = pid_ > 0 && std::filesystem::exists(config);
    }
    // Asks for an end and waits up to 100 times 50 ms, 5 s, so that the ports are free and the
    // file is no longer written when a next sandbox starts. Its parent was the shell, which has
    // ended, so waitpid does not apply; signal 0 just asks whether the process still exists.
    ~SeparateSandbox() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i) ::usleep(50000);
    }
    std::string config;
    bool running = false;

private:
    std::string pidFile_;
    pid_t pid_ = 0;
};

// Cuts out the text between two markers: "logged in as 123, entered" with "logged in as " and ","
// gives "123". Without the first marker the result is empty; without the second the count is
// clipped and the rest of the text is returned.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return {};
    const size_t begin = at + from.size();
    return text.substr(begin, text.find(to, begin) - begin);
}

TEST_F(ClientAppTest, PlaysAgainstSeparatelyStartedSandbox) {
    if (!std::filesystem::exists(ClientBinary().parent_path() / "sandbox")) GTEST_SKIP() << "sandbox binary not built";
    // The sandbox on the ports given (the account service's left to the system) writes its
    // addresses; the client plays the built-in session against them.
    // A port found free can be taken by a test running beside this one before the sandbox binds
    // it: a sandbox that does not come up is started again on other ports.
    uint16_t configPort = 0, wsPort = 0, kcpPort = 0, socialPort = 0;
    std::optional<SeparateSandbox> started;
    for (int attempt = 0; attempt < 3 && !(started && started->running); ++attempt) {
        // The configuration, game and social servers use TCP ports and the kcp one a UDP port, so
        // each is looked up with its own socket type.
        configPort = FreePort(SOCK_STREAM), wsPort = FreePort(SOCK_STREAM), kcpPort = FreePort(SOCK_DGRAM),
        socialPort = FreePort(SOCK_STREAM);
        ASSERT_TRUE(configPort && wsPort && kcpPort && socialPort);
        const std::string ports = "--config-port " + std::to_string(configPort) + " --game-ws-port " +
                                  std::to_string(wsPort) + " --game-kcp-port " + std::to_string(kcpPort) +
                                  " --social-port " + std::to_string(socialPort);
        // Ends the previous attempt before its settings file is deleted; the other way round a
        // slow sandbox could write the file again after the deletion, and the new wait would take
        // it for its own.
        started.reset();
        std::filesystem::remove(dataDir_ / "servers.json");  // none left by a late start
        started.emplace(dataDir_, ports);
    }
    ASSERT_TRUE(started && started->running);
    SeparateSandbox& sandbox = *started;
    const RunResult first = RunClient(Dirs() + " --fast --server-config '" + sandbox.config + "'");
    std::ifstream file(sandbox.config);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const auto& address : {"http://127.0.0.1:" + std::to_string(configPort) + "/config/publish",
                                      "ws://127.0.0.1:" + std::to_string(wsPort) + "/ws",
                                      "ws://127.0.0.1:" + std::to_string(socialPort) + "/ws"})
        EXPECT_NE(written.find("\"" + address + "\""), std::string::npos) << address << "\n" << written;
    EXPECT_NE(first.output.find("(9001 answered 'hello from Robin: hello there')"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("[11/62] send a gift ... ok "), std::string::npos) << first.output;
    // What needs the sandbox's own hand does not run without its control endpoint: shown as
    // skipped, never passed.
    for (const std::string line : {"[ 3/62] play the homeland guide ... skipped: no sandbox control to grant the experience",
                                   "[14/62] claim ... skipped: no sandbox control to grant pass experience",
                                   "[19/62] player data equals the server's ... skipped (optional): no sandbox control to compare with",
                                   "[51/62] shop ... skipped: no sandbox control to stock the shop",
                                   "[53/62] play the capture machine ... skipped: no sandbox control to stock the capture machine",
                                   "[58/62] claim a prosperity range ... skipped: no sandbox control to raise the prosperity",
                                   "\n  51  shop                               skipped  no sandbox control to stock the shop\n",
                                   "\n  19  player data equals the server's    skipped  (optional) no sandbox control to compare with\n",
                                   "52 of 62 steps passed, 10 skipped;"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(first.output.find(line), std::string::npos) << first.output;
    }
    EXPECT_EQ(first.exitCode, 1) << first.output;
    // The optional step is not among those that fail the run.
    EXPECT_EQ(LastLine(first.output),
              "client: step 3 (guide, line 4), step 14 (claim, line 15), step 49 (tile, line 50), step 51 (shop, line 52), "
              "step 52 (draw, line 53), step 53 (capture, line 54), step 54 (coindraw, line 55), step 56 (tasks, line 57), "
              "step 58 (prosperity, line 59) skipped, not run")
        << first.output;

    // The same player again on the same servers: the configuration is current, nothing is
    // downloaded, and the sync says so.
    const std::string sync = WriteFile("sync.json", R"([{"step": "login_guest"}, {"step": "sync_config"}])");
    const RunResult again = RunClient(Dirs() + " --fast --script '" + sync + "' --server-config '" + sandbox.config + "'");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(first.output.find("(downloaded 4 [bird_config,common_activity_config,draw_config,module_guide_config], current 1 "),
              std::string::npos)
        << first.output;
    EXPECT_NE(again.output.find("(downloaded 0 [], current 5 ["), std::string::npos) << again.output;
}

// The sandbox started with its control endpoint: every step runs for a new player, again for the
// same install (a returning player on the same servers, whose record the first session left),
// and for a new install, a player of their own.
TEST_F(ClientAppTest, EveryStepRunsAgainstSeparateSandboxForNewAndReturningPlayers) {
    if (!std::filesystem::exists(ClientBinary().parent_path() / "sandbox")) GTEST_SKIP() << "sandbox binary not built";
    // --control gives the sandbox its control endpoint, without which steps are skipped as in
    // PlaysAgainstSeparatelyStartedSandbox; the count of 62 passed depends on it.
    SeparateSandbox sandbox(dataDir_, "--control");
    ASSERT_TRUE(sandbox.running);
    // The control token in the settings file is its owner's alone.
    EXPECT_EQ(std::filesystem::status(sandbox.config).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    struct Case {
        const char* data;       // the data folder under the test's own
        const char* returning;  // a line only a returning player's session shows; null: none
    };
    // The order matters: the second row meets what the first left behind, and the third shows that
    // a new data folder gets a new player. A null in the second column marks a player's first
    // session.
    const Case cases[] = {
        {"one", nullptr},
        {"one", "[11/62] send a gift ... ok "},
        {"two", nullptr},
    };
    std::map<std::string, std::string> users;  // data folder -> the user it logged in as
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.returning ? ", returning" : ""));
        // The three runs share the secrets folder and differ in the data folder, so the other
        // player seen for "two" comes from the data folder alone.
        const RunResult r = RunClient("--data-dir '" + (dataDir_ / c.data).string() + "' --secrets-dir '" +
                                      (dataDir_ / "secrets").string() + "' --fast --verbose --server-config '" +
                                      sandbox.config + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("  62 of 62 steps passed; "), std::string::npos) << r.output;
        // The gift of the first session is on the server's record, so a second one the same day is
        // refused; the step reports that state and still passes, which keeps the count at 62.
        if (c.returning) {
            EXPECT_NE(r.output.find("(already sent today: user.gift.send 9001;"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("(coins = "), std::string::npos) << r.output;
        }
        const std::string user = Between(r.output, "client: logged in as ", ",");
        ASSERT_FALSE(user.empty()) << r.output;
        // emplace leaves an existing entry as it is, so kept holds the first user seen for the
        // folder, and fresh tells whether this was its first run. For one, one, two fresh is true,
        // false, true, which matches the null entries in cases.
        auto [kept, fresh] = users.emplace(c.data, user);
        EXPECT_EQ(kept->second, user);
        EXPECT_EQ(fresh, c.returning == nullptr);
    }
    EXPECT_NE(users["one"], users["two"]);
}

// Eight installs at once against one sandbox: eight players, each with the world every new
// player gets, each session passing every step.
TEST_F(ClientAppTest, EightPlayersAtOnceAgainstOneSandbox) {
    if (!std::filesystem::exists(ClientBinary().parent_path() / "sandbox")) GTEST_SKIP() << "sandbox binary not built";
    SeparateSandbox sandbox(dataDir_, "--control");
    ASSERT_TRUE(sandbox.running);
    constexpr int kPlayers = 8;
    // Sized before the threads start: each thread writes to its own element and the vector does
    // not grow, so no lock is needed.
    std::vector<RunResult> results(kPlayers);
    std::vector<std::thread> clients;
    for (int i = 0; i < kPlayers; ++i)
        clients.emplace_back([&, i] {
            // Separate data and secrets folders per player; a shared data folder would make them
            // one player.
            const auto dir = dataDir_ / ("player" + std::to_string(i));
            results[size_t(i)] = RunClient("--data-dir '" + (dir / "data").string() + "' --secrets-dir '" + (dir / "secrets").string() +
                                           "' --fast --verbose --server-config '" + sandbox.config + "'");
        });
    // The results are read after this point, when no client is writing them, and the checks run on
    // the main thread.
    for (auto& t : clients) t.join();
    std::set<std::string> users;
    for (int i = 0; i < kPlayers; ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        const RunResult& r = results[size_t(i)];
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("  62 of 62 steps passed; "), std::string::npos) << r.output;
        // Each one's own friend answers them by name.
        const std::string user = Between(r.output, "client: logged in as ", ",");
        EXPECT_NE(r.output.find("Hi Player " + user + "! You said: hello Mira"), std::string::npos) << r.output;
        users.insert(user);
    }
    // A set drops duplicates, so a size of 8 means that no two clients were given the same user.
    EXPECT_EQ(users.size(), size_t(kPlayers));
}

// A second gift to the same friend the same day and a second claim of the mails: the server's
// answers end the steps at once, as the state the first ones left.
TEST_F(ClientAppTest, RefusalsAndEmptyClaimsShowAtOnce) {
    // Each request is made twice in one session. The refused gift and the empty claim count as
    // passed, so the exit code is 0, and the figures stay where the first request left them: 4
    // gifts and 100 coins.
    const std::string script = WriteFile("again.json", R"([{"step": "login_guest"},
        {"step": "gift"}, {"step": "gift"}, {"step": "claim", "what": "mail"}, {"step": "claim", "what": "mail"}])");
    const RunResult r = RunClient(Dirs() + " --fast --script '" + script + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"[2/5] send a gift ... ok ", "(user.gift.send 9001; gifts left 5 -> 4 (server 4))",
                             "[3/5] send a gift ... ok ",
                             "(already sent today: user.gift.send 9001; gifts left 4; refused: code 40042 "
                             "'a gift was sent to this player today')",
                             "[4/5] claim ... ok ", "(coins 0 -> 100)", "[5/5] claim ... ok ",
                             "(nothing to claim: mail.claim answered with no items; coins 100)"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    }
}

// An operation the client refuses fails its step at once, naming why; it is never shown as done
// because some other batch was answered.
TEST_F(ClientAppTest, AnOperationRefusedOnTheClientFailsItsStep) {
    // The first case offers nothing to a building that does exist; the other two name an element
    // that is not on the land.
    const struct {
        const char* step;
        const char* reason;
    } cases[] = {
        {R"({"step": "upgrade", "wood": 0, "stone": 0})", "failed: refused on the client: nothing was offered (building 107 lv 1, "},
        {R"({"step": "upgrade", "element": 9999})", "failed: element 9999 is not on the land"},
        {R"({"step": "harvest", "element": 9999})", "failed: element 9999 is not on the land"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Two steps that pass come first, so that the home is entered and the third is the one
        // judged: 2 of 3 passed.
        const std::string script = WriteFile("refused.json", std::string(R"([{"step": "login_guest"},
            {"step": "wait_scene", "scene": "CoreScene_Homeland"}, )") + c.step + "]");
        const RunResult r = RunClient(Dirs() + " --fast --script '" + script + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("2 of 3 steps passed"), std::string::npos) << r.output;
        EXPECT_NE(LastLine(r.output).find(c.reason), std::string::npos) << r.output;
    }
}

TEST_F(ClientAppTest, EachDataFolderIsItsOwnPlayerAndOptionalStepsMayBeSkipped) {
    if (!std::filesystem::exists(ClientBinary().parent_path() / "sandbox")) GTEST_SKIP() << "sandbox binary not built";
    // Started without --control, so match_server_data has nothing to compare with and is skipped;
    // whether that fails the run depends on the optional flag.
    SeparateSandbox sandbox(dataDir_);
    ASSERT_TRUE(sandbox.running);
    struct Case {
        const char* data;    // the data folder under the test's own
        bool optional;       // the comparison marked optional
        int exitCode;
        const char* output;  // part of what it prints
    };
    // "one" comes back in the last row with the flag turned off: the exit code changes from 0 to
    // 1, while the player must stay the same.
    const Case cases[] = {
        {"one", true, 0, "[2/2] player data equals the server's ... skipped (optional): no sandbox control to compare with"},
        {"two", false, 1, "client: step 2 (match_server_data, line 1) skipped, not run\n"},
        {"one", false, 1, "1 of 2 steps passed, 1 skipped;"},
    };
    std::map<std::string, std::string> users;  // data folder -> the user it logged in as
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.optional ? ", optional" : ""));
        const std::string script =
            WriteFile("script.json", std::string(R"([{"step": "login_guest"}, {"step": "match_server_data", "optional": )") +
                                         (c.optional ? "true" : "false") + "}]");
        const RunResult r = RunClient("--data-dir '" + (dataDir_ / c.data).string() + "' --secrets-dir '" +
                                      (dataDir_ / "secrets").string() + "' --fast --verbose --script '" + script +
                                      "' --server-config '" + sandbox.config + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        const std::string user = Between(r.output, "client: logged in as ", ",");
        ASSERT_FALSE(user.empty()) << r.output;
        auto [kept, fresh] = users.emplace(c.data, user);
        EXPECT_EQ(kept->second, user);  // the same install logs in as the same player
    }
    ASSERT_EQ(users.size(), 2u);
    EXPECT_NE(users["one"], users["two"]);
}

TEST_F(ClientAppTest, ASecretsFolderOthersCanReadStopsTheStart) {
    const auto secrets = dataDir_ / "secrets";
    std::filesystem::create_directories(secrets);  // a plain mkdir: 0755 with the usual umask
    // Sets the mode whatever the umask is, so the folder is readable by others on every machine.
    ASSERT_EQ(::chmod(secrets.c_str(), 0755), 0);
    const RunResult r = RunClient(Dirs() + " --fast --verbose");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The whole output is compared, so the refusal must be the only line printed, even with
    // --verbose.
    EXPECT_EQ(r.output, "client: The secrets folder '" + secrets.string() + "' is open to others (mode 0755); refused: "
                        "make it private with chmod 700 '" + secrets.string() + "'.\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "data"));  // nothing started

    // One the client makes itself is private, and the run goes on.
    std::filesystem::remove_all(secrets);
    const RunResult made = RunClient(Dirs() + " --frames 1");
    EXPECT_EQ(made.exitCode, 0) << made.output;
    EXPECT_EQ(std::filesystem::status(secrets).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    EXPECT_NE(RunClient("--help").output.find("private to this user (mode 0700"), std::string::npos);
}

TEST_F(ClientAppTest, SandboxRefusesBadOrTakenPorts) {
    const auto sandboxBinary = ClientBinary().parent_path() / "sandbox";
    if (!std::filesystem::exists(sandboxBinary)) GTEST_SKIP() << "sandbox binary not built";
    // RunClient is bound to the client binary, so the sandbox gets a runner of its own. If popen
    // fails the status is -1, which WIFEXITED does not read as a normal exit, and the result
    // carries -1.
    auto run = [&](const std::string& args) {
        FILE* pipe = popen(("'" + sandboxBinary.string() + "' " + args + " 2>&1").c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
        const int status = pipe ? pclose(pipe) : -1;
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    };
    // 65536 is one above the highest port and -1 is below the range; x1 and 8080x show that the
    // number must fill the whole argument. These are refused as bad command lines, with code 2.
    for (const char* bad : {"--game-ws-port 65536", "--social-port x1", "--config-port -1", "--account-port 8080x"}) {
        SCOPED_TRACE(bad);
        const RunResult r = run(bad);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("is not a port (0-65535)"), std::string::npos) << r.output;
    }
    // A port another program holds: the start fails with exit code 1 at once, naming the cause.
    const BoundPort taken(SOCK_STREAM);
    // The port is held until the test ends, so the sandbox meets it in use. A port of 0 lies
    // within the accepted range and would not provoke the refusal.
    ASSERT_NE(taken.port, 0);
    const RunResult r = run("--game-ws-port " + std::to_string(taken.port) + " --write-config '" + (dataDir_ / "s.json").string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("sandbox: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("in use"), std::string::npos) << r.output;
    // The file must not appear after a failed start, as SeparateSandbox takes it as the sign that
    // the sandbox is up.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "s.json"));
}

TEST_F(ClientAppTest, TapsWidgetsByPath) {
    // After the logout the login choice is up: its guest button takes the tap; a button that is
    // not there ends the step at its limit, naming it.
    const std::string script = WriteFile("tap.json", R"([{"step": "login_guest"}, {"step": "logout"},
        {"step": "tap", "widget": "Dialog/LoginGroupDialog(Clone)/Guest"},
        {"step": "wait_scene", "scene": "EmptyScene"},
        {"step": "tap", "widget": "Dialog/LoginGroupDialog(Clone)/Nothing", "limit": 1}])");
    RunResult r = RunClient(Dirs() + " --fast --script '" + script + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("[3/5] tap ... ok 0.00 s (Dialog/LoginGroupDialog(Clone)/Guest)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[4/5] wait for scene ... ok "), std::string::npos) << r.output;
    EXPECT_EQ(LastLine(r.output), "client: step 5 (tap, line 4) failed: no result within 1.00 s") << r.output;
}

}  // namespace
