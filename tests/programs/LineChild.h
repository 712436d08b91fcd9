#pragma once
// A test's second process, spoken to in lines: each command is one line on the child's standard
// input, each answer one line on its standard output (tests/programs/*). The child is killed and
// reaped when the object goes.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class LineChild {
public:
    LineChild() = default;
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;
    ~LineChild() { Kill(); }

    // Starts `args[0]` with the arguments; false when it cannot be started.
    bool Start(std::vector<std::string> args) {
        Kill();
        int in[2], out[2];
        if (::pipe(in) != 0) return false;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (!started) {
            pid_ = 0;
            ::close(in[1]);
            ::close(out[0]);
            return false;
        }
        to_ = in[1];
        from_ = out[0];
        buffer_.clear();
        return true;
    }

    bool Running() const { return pid_ != 0; }

    // Writes one command line.
    bool Send(const std::string& command) {
        const std::string line = command + "\n";
        return pid_ && ::write(to_, line.data(), line.size()) == ssize_t(line.size());
    }

    // The next answer line, "<ended>" when the child closed its output, "<timeout>" after
    // `timeout`; `idle` runs whenever `pollMs` pass with nothing read (the test's own frames).
    std::string ReadLine(std::chrono::milliseconds timeout, const std::function<void()>& idle = {}, int pollMs = 50) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string answer = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return answer;
            }
            pollfd fd{from_, POLLIN, 0};
            if (::poll(&fd, 1, pollMs) > 0) {
                char chunk[4096];
                const ssize_t n = ::read(from_, chunk, sizeof chunk);
                if (n <= 0) return "<ended>";
                buffer_.append(chunk, size_t(n));
            } else if (idle) {
                idle();
            }
        }
        return "<timeout>";
    }

    // One command, one answer.
    std::string Ask(const std::string& command, std::chrono::milliseconds timeout,
                    const std::function<void()>& idle = {}, int pollMs = 50) {
        if (!Send(command)) return "<write failed>";
        return ReadLine(timeout, idle, pollMs);
    }

    // The child's wait status once it has ended (its pipes closed), else nothing; does not block.
    std::optional<int> TryWait() {
        int status = 0;
        if (!pid_ || ::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
        Release();
        return status;
    }

    // SIGKILL and reap; the wait status, or nothing when no child ran.
    std::optional<int> Kill() {
        if (!pid_) return std::nullopt;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Release();
        return status;
    }

private:
    void Release() {
        pid_ = 0;
        ::close(to_);
        ::close(from_);
        to_ = from_ = -1;
    }

    pid_t pid_ = 0;
    int to_ = -1, from_ = -1;
    std::string buffer_;
};
