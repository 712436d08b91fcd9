// The sandbox's stand-in servers on their own: starts a SandboxHost (configuration server,
// account service, game server over KCP and WebSocket, social server, the seeded world) on the
// ports given (ephemeral ones for those not given) and writes their addresses as a client
// settings file for `client --server-config FILE`; runs until interrupted.
//
// Exit codes: 0 stopped by a signal; 1 the servers could not start or the file not be written;
// 2 bad command line.
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "engine/core/CommandLine.h"
#include "foundation/launcher/GameSettingsConfig.h"
#include "platform/DesktopAPI.h"
#include "sandbox/host/SandboxHost.h"

namespace {

using Kind = engine::CommandLineOption::Kind;

// Parse and Usage both work from this table. The lookups in main repeat the names as plain
// strings, so a renamed option has to change in both places. Value options are read with Value(),
// flags are tested with Has().
const std::vector<engine::CommandLineOption> kOptions = {
    {"write-config", Kind::Value, "FILE", "write the client settings of these servers to FILE (default: stdout)"},
    {"config-port", Kind::Value, "PORT", "the configuration server's port (default: an ephemeral one)"},
    {"account-port", Kind::Value, "PORT", "the account service's port"},
    {"game-ws-port", Kind::Value, "PORT", "the game server's WebSocket port"},
    {"game-kcp-port", Kind::Value, "PORT", "the game server's KCP (UDP) port"},
    {"social-port", Kind::Value, "PORT", "the social server's WebSocket port"},
    {"control", Kind::Flag, "",
     "open the control endpoint (127.0.0.1) the client's steps use to have the servers act; its address and "
     "token go to the settings (the file is then made readable by its owner only)"},
    {"help", Kind::Flag, "", "show this help and exit"},
};

// Written by the SIGINT and SIGTERM handlers and polled by the wait loop in main. The handlers do
// nothing but this store, so the shutdown itself runs in normal code.
std::atomic<bool> g_stop{false};

// A port option's value: 0 when absent; throws std::invalid_argument when not a port.
uint16_t PortOf(const engine::CommandLine& line, const char* name) {
    const auto value = line.Value(name);
    if (!value) return 0;
    // Parsed into 32 bits so that a number just above the port range is still read and then
    // refused by the check below: "70000" gives 70000 and throws. Larger overflows set ec, "80a"
    // stops before end, and an empty value or a minus sign is an error too. An explicit "0" passes
    // and means the same as leaving the option out.
    uint32_t port = 0;
    const char* end = value->data() + value->size();
    const auto [at, ec] = std::from_chars(value->data(), end, port);
    if (ec != std::errc() || at != end || value->empty() || port > 65535)
        throw std::invalid_argument("--" + std::string(name) + ": '" + *value + "' is not a port (0-65535)");
    return uint16_t(port);
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine line;
    sandbox::SandboxHost::Options::Ports ports;
    // Errors in this block end with code 2 and errors in the second try block with code 1, so work
    // that can fail belongs in the block whose exit code fits.
    try {
        line = engine::CommandLine::Parse(argc, argv, kOptions);
        ports.config = PortOf(line, "config-port");
        ports.account = PortOf(line, "account-port");
        ports.gameWs = PortOf(line, "game-ws-port");
        ports.gameKcp = PortOf(line, "game-kcp-port");
        ports.social = PortOf(line, "social-port");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s (try --help)\n", e.what());
        return 2;
    }
    // Tested after the ports are read, so a bad port value beside --help still ends with code 2.
    if (line.Has("help")) {
        std::fputs(engine::CommandLine::Usage("sandbox", kOptions).c_str(), stdout);
        return 0;
    }
    try {
        auto platform = engine::LoadSettingsRecord<Com::Vantor::Platform::PlatformSettings>(
            Com::Vantor::Platform::PlatformSettings::kResourceName);
        // A missing settings record is no error: the servers then run with the default appId and
        // basicInfo.
        if (!platform) platform = std::make_shared<Com::Vantor::Platform::PlatformSettings>();
        sandbox::SandboxHost::Options options;
        options.appId = platform->appId;
        options.basicInfo = platform->basicInfo;
        options.ports = ports;
        options.control = line.Has("control");
        // Lives until the end of the try block, so the host exists for the whole wait below and is
        // destroyed once the loop ends. The URLs are asked of it only after construction.
        sandbox::SandboxHost host(options);
        // Each top-level key names one settings record. The KCP address is not among them; it is
        // only reported on stderr further down.
        nlohmann::ordered_json settings = {
            {"ConfigSettings", {{"configVersionUrl", host.ConfigUrl()}}},
            {GameSettingsConfig::kResourceName,
             {{"UrlLogin", host.AccountUrl()},
              {"UrlEmailLogin", host.EmailUrl()},
              {"UrlWs", host.GameWsUrl()},
              {"UrlSocialWs", host.SocialUrl()}}},
        };
        if (options.control) settings["SandboxControl"] = {{"url", host.ControlUrl()}, {"token", host.ControlToken()}};
        const std::string text = settings.dump(2) + "\n";
        if (auto file = line.Value("write-config")) {
            // The control token is the owner's alone.
            const mode_t mask = options.control ? ::umask(077) : 0;
            // The umask set above makes a newly created file private from the moment it is opened.
            // A file that already exists keeps its old mode when truncated, hence the chmod as
            // well. Both come before the first byte of the token is written.
            std::ofstream out(*file, std::ios::binary | std::ios::trunc);
            if (options.control) {
                ::umask(mask);
                ::chmod(file->c_str(), 0600);
            }
            // A failed open is caught here too, because writing to a failed stream fails. The
            // flush brings out errors that buffering would hide, such as a full disk, while code 1
            // can still be returned.
            if (!(out << text) || !out.flush()) {
                std::fprintf(stderr, "sandbox: %s: cannot be written\n", file->c_str());
                return 1;
            }
            std::fprintf(stderr, "sandbox: client settings written to %s (client --server-config %s)\n", file->c_str(),
                         file->c_str());
        } else {
            std::fputs(text.c_str(), stdout);
            // Output to a pipe or file is fully buffered, and the program now waits; without the
            // flush a reader would get nothing until exit.
            std::fflush(stdout);
        }
        if (options.control)
            std::fprintf(stderr, "sandbox: control on %s, token %s\n", host.ControlUrl().c_str(), host.ControlToken().c_str());
        std::fprintf(stderr, "sandbox: game server also on %s; stop with Ctrl-C\n", host.GameKcpUrl().c_str());
        // Until this point a signal has its default effect. Afterwards the loop notices the flag
        // within about 100 ms and leaves the block normally.
        std::signal(SIGINT, [](int) { g_stop = true; });
        std::signal(SIGTERM, [](int) { g_stop = true; });
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s\n", e.what());
        return 1;
    }
    return 0;
}
