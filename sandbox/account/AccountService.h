#pragma once
// The sandbox account service and e-mail login service on a sandbox::HttpServer, under
// "<base>/account/passport/..." and "<base>/email/user/...". Bodies and replies are byte-shift
// scrambled both ways; every request must carry "basic-info", "appid" and "Content-Type:
// application/json". Guests are kept per device id; external identities by (authType, id). Tests
// script the next reply of a path, read the e-mail codes and the decoded requests; tokens can be
// checked by the sandbox game server. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/http/HttpServer.h"

namespace sandbox {

class AccountService {
public:
    explicit AccountService(HttpServer& server);

    std::string AccountBaseUrl() const;  // ".../account"
    std::string EmailBaseUrl() const;    // ".../email"

    struct Script {
        enum class Kind { Code, HttpStatus, Stall, NotJson } kind = Kind::Code;
        int32_t value = 500;  // the envelope code (Code) or the HTTP status (HttpStatus)
    };
    // The next request to `path` (e.g. "passport/guest/register") answers so, once per call.
    void ScriptNext(const std::string& path, Script script);

    struct Call {
        std::string path;   // e.g. "passport/third/bind"
        std::string query;  // after '?'
        std::string body;   // unscrambled
        std::vector<std::pair<std::string, std::string>> headers;
    };
    std::vector<Call> Calls() const;
    std::vector<Call> CallsTo(const std::string& path) const;
    void ClearCalls();

    std::optional<std::string> EmailCode(const std::string& email) const;
    // The account a token belongs to (0 for none).
    int32_t UserIdOfToken(const std::string& token) const;
    // The account owning an identity (0 for none).
    int32_t OwnerOf(int32_t authType, const std::string& id) const;
    // The guest account of a device (0 for none).
    int32_t GuestOf(const std::string& deviceId) const;
    // Creates an account owning the identity; its user id.
    int32_t AddAccountWithIdentity(int32_t authType, const std::string& id);
    std::optional<std::string> TokenOf(int32_t userId) const;
    // Takes back a guest account of an earlier run (a returning user whose login the client
    // kept); false when the id or the token is taken or empty.
    bool RestoreAccount(int32_t userId, const std::string& token);
    bool HasAccount(int32_t userId) const;

private:
    struct Account {
        int32_t userId = 0;
        std::string name;
        std::string token;
        int32_t authType = 4;
        std::vector<int32_t> kinds;
    };
    struct State;
    static std::optional<HttpServer::Reply> Handle(State& s, const HttpServer::Request& request);

    std::string base_;
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
