#pragma once
// The time the sandbox's servers spent handling what the client sent them (HTTP requests,
// WebSocket frames, KCP messages), summed over their threads: the servers' side of a session,
// against which the client's own time is measured.
#include <chrono>
#include <cstdint>

namespace sandbox {

class HandlingTime {
public:
    static double Seconds();
    static void Reset();
    static void Add(std::chrono::steady_clock::duration spent);

    // Adds the time from its construction to its destruction.
    class Scope {
    public:
        Scope() : start_(std::chrono::steady_clock::now()) {}
        ~Scope() { Add(std::chrono::steady_clock::now() - start_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::chrono::steady_clock::time_point start_;
    };
};

}  // namespace sandbox
