#pragma once
// The sandbox's control endpoint as the steps reach it: what a step needs the servers to do that
// no client request asks for (fill a task, raise the prosperity, stock the shop). Blocking HTTP
// requests to 127.0.0.1 only over one kept connection, each carrying the token the sandbox
// printed at its start.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace client {

// A control request that failed: the command and the sandbox's answer (or why none came).
class ControlFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SandboxControl {
public:
    // `url`: "http://127.0.0.1:<port>/control"; std::invalid_argument for any other host, as the
    // token goes nowhere else.
    SandboxControl(const std::string& url, std::string token);
    SandboxControl(SandboxControl&&) noexcept;
    SandboxControl& operator=(SandboxControl&&) noexcept;
    ~SandboxControl();
    // The "SandboxControl" settings record ({"url", "token"}, from --server-config); none when absent.
    static std::optional<SandboxControl> FromSettings();

    // POST <url>/<command> with `body`; the JSON answer, ControlFailure for any other.
    nlohmann::json Call(const std::string& command, const nlohmann::json& body) const;
    // The same for the logged-in player ("user" set to their id).
    nlohmann::json ForPlayer(const std::string& command, nlohmann::json body = nlohmann::json::object()) const;
    // The answer's bytes as they are (the player's record).
    std::string Bytes(const std::string& command, const nlohmann::json& body) const;

    static int32_t Player();  // the logged-in player's id; 0 before the login

    // How long a connect, a request's sending or its answer may take (10 s unless set).
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    struct Connection;
    std::string Post(const std::string& command, std::string body) const;
    std::string host_, port_, path_, token_;
    std::chrono::milliseconds timeout_{10'000};
    // One connection kept open between requests (opened again when the sandbox closed it).
    mutable std::unique_ptr<Connection> connection_;
};

}  // namespace client
