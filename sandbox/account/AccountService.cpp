/*
 * Answers account and e-mail login requests from memory, with replies that tests can script. Both
 * routes lead to Handle, which decodes the body, logs the call, serves a waiting script if there
 * is one, and otherwise checks the request and runs the operation named by the path. An e-mail
 * login takes three steps: a code is requested, the code buys a credential, and the credential
 * then proves the address to the passport calls. Handle and the methods used by tests share one
 * State under its mutex.
 */
#include "sandbox/account/AccountService.h"

#include <algorithm>
#include <deque>
#include <random>

#include <nlohmann/json.hpp>

#include "network/http/ByteShiftCodec.h"

namespace sandbox {

using Codec = Vantor::Framework::Network::Http::Core::ByteShiftCodec;
using nlohmann::json;
using nlohmann::ordered_json;

// Shared by the service and the server's handlers. Its helpers take no lock, so the caller must
// hold mutex. Accounts are map nodes, so a pointer to one stays valid while others are added,
// until that account is erased.
struct AccountService::State {
    mutable std::mutex mutex;
    std::map<std::string, std::deque<Script>> scripts;
    std::vector<Call> calls;
    std::map<int32_t, Account> accounts;
    std::map<std::string, int32_t> guests;  // device id -> user id
    std::map<std::pair<int32_t, std::string>, int32_t> identities;
    std::map<std::string, std::string> emailCodes;
    std::map<std::string, std::string> emailTokens;  // credential -> e-mail
    int32_t nextUserId = 123;
    std::mt19937_64 random{std::random_device{}()};

    std::string NewToken(const char* prefix) {
        static const char* hex = "0123456789abcdef";
        std::string t = prefix;
        for (int i = 0; i < 24; ++i) t += hex[random() % 16];
        return t;
    }
    // Returns the stored element, not the local copy, so callers can go on using it. A guest,
    // authType 4, starts with empty kinds; type 89 starts with {89}.
    Account& NewAccount(int32_t authType) {
        Account a;
        a.userId = nextUserId++;
        a.name = "Player" + std::to_string(a.userId);
        a.token = NewToken("tk");
        a.authType = authType;
        if (authType != 4) a.kinds.push_back(authType);
        return accounts[a.userId] = a;
    }
    Account* ByToken(const std::string& token) {
        for (auto& [id, a] : accounts)
            if (a.token == token) return &a;
        return nullptr;
    }
};

namespace {

ordered_json AccountJson(int32_t userId, const std::string& name, const std::string& token, int32_t authType,
                         const std::vector<int32_t>& kinds) {
    return ordered_json{{"userId", userId}, {"name", name},       {"profile", ""},
                        {"token", token},   {"authType", authType}, {"login_auth_types", kinds}};
}

std::string Envelope(int32_t code, const std::string& msg, const ordered_json& data = nullptr) {
    ordered_json j{{"code", code}, {"msg", msg}};
    if (!data.is_null()) j["data"] = data;
    return j.dump();
}

// Compares each part from its start, so token does not match in mytoken=1. The first match wins,
// the value is not percent-decoded, and an absent key gives an empty string.
std::string QueryValue(const std::string& query, const std::string& key) {
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        std::string part = query.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part.rfind(key + "=", 0) == 0) return part.substr(key.size() + 1);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return {};
}

// A missing key and a value that is not a string both come back empty, so callers test for
// emptiness only.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

AccountService::AccountService(HttpServer& server) : base_(server.BaseUrl()), state_(std::make_shared<State>()) {
    // The server may outlive the service: the routes hold the state, not the service.
    auto handler = [state = state_](const HttpServer::Request& r) { return Handle(*state, r); };
    server.SetHandler("/account/", handler);
    server.SetHandler("/email/", handler);
}

std::string AccountService::AccountBaseUrl() const { return base_ + "/account"; }
std::string AccountService::EmailBaseUrl() const { return base_ + "/email"; }

// Queued per path, in order: a script for code 500 and then a stall shape the next two requests.
// The path is written without the /account/ or /email/ prefix, as Handle cuts it off before
// looking.
void AccountService::ScriptNext(const std::string& path, Script script) {
    std::lock_guard lock(state_->mutex);
    state_->scripts[path].push_back(script);
}

std::vector<AccountService::Call> AccountService::Calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

// Takes no lock itself: Calls() locks and returns a copy, and std::mutex must not be locked twice
// by one thread.
std::vector<AccountService::Call> AccountService::CallsTo(const std::string& path) const {
    std::vector<Call> out;
    for (auto& c : Calls())
        if (c.path == path) out.push_back(c);
    return out;
}

void AccountService::ClearCalls() {
    std::lock_guard lock(state_->mutex);
    state_->calls.clear();
}

std::optional<std::string> AccountService::EmailCode(const std::string& email) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->emailCodes.find(email);
    if (it == state_->emailCodes.end()) return std::nullopt;
    return it->second;
}

int32_t AccountService::UserIdOfToken(const std::string& token) const {
    std::lock_guard lock(state_->mutex);
    auto* a = state_->ByToken(token);
    return a ? a->userId : 0;
}

int32_t AccountService::OwnerOf(int32_t authType, const std::string& id) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->identities.find({authType, id});
    return it == state_->identities.end() ? 0 : it->second;
}

int32_t AccountService::GuestOf(const std::string& deviceId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->guests.find(deviceId);
    return it == state_->guests.end() || !state_->accounts.count(it->second) ? 0 : it->second;
}

int32_t AccountService::AddAccountWithIdentity(int32_t authType, const std::string& id) {
    std::lock_guard lock(state_->mutex);
    Account& a = state_->NewAccount(authType);
    state_->identities[{authType, id}] = a.userId;
    return a.userId;
}

// Refuses a used id or token, so a restored account never replaces another. It gets no guests or
// identities entry; requests reach it by its token until a bind adds an identity.
bool AccountService::RestoreAccount(int32_t userId, const std::string& token) {
    if (userId <= 0 || token.empty()) return false;
    std::lock_guard lock(state_->mutex);
    if (state_->accounts.count(userId) || state_->ByToken(token)) return false;
    Account a;
    a.userId = userId;
    a.name = "Player" + std::to_string(userId);
    a.token = token;
    state_->accounts[userId] = a;
    // Keeps later ids clear of this one: restoring 500 into a fresh state makes the next account
    // 501, while restoring 7 leaves the counter at 123.
    state_->nextUserId = std::max(state_->nextUserId, userId + 1);
    return true;
}

std::optional<std::string> AccountService::TokenOf(int32_t userId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->accounts.find(userId);
    if (it == state_->accounts.end()) return std::nullopt;
    return it->second.token;
}

bool AccountService::HasAccount(int32_t userId) const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts.count(userId) != 0;
}

std::optional<HttpServer::Reply> AccountService::Handle(State& s, const HttpServer::Request& request) {
    const size_t q = request.target.find('?');
    std::string path = request.target.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : request.target.substr(q + 1);
    // /account/passport/third/bind becomes passport/third/bind; scripts, logged calls and the
    // branches below use this short form.
    for (const char* prefix : {"/account/", "/email/"})
        if (path.rfind(prefix, 0) == 0) path = path.substr(std::char_traits<char>::length(prefix));
    const std::string body = Codec::DecodeBytes(request.body);

    auto answer = [](int status, const std::string& text) {
        HttpServer::Reply reply;
        reply.status = status;
        reply.body = Codec::EncodeText(text);
        return reply;
    };

    // Held to the end, so a request is logged and answered without another one changing State in
    // between.
    std::lock_guard lock(s.mutex);
    s.calls.push_back({path, query, body, request.headers});

    auto& queue = s.scripts[path];
    if (!queue.empty()) {
        // Copied out before pop_front, which destroys the queued element.
        Script script = queue.front();
        queue.pop_front();
        switch (script.kind) {
            case Script::Kind::Stall: {
                HttpServer::Reply reply;
                reply.stall = true;
                return reply;
            }
            // The value goes out as both the HTTP status and the envelope code; Kind::Code keeps
            // HTTP 200 and sets only the envelope.
            case Script::Kind::HttpStatus:
                return answer(script.value, Envelope(script.value, "scripted"));
            case Script::Kind::NotJson:
                return answer(200, "<html>not json</html>");
            case Script::Kind::Code:
                return answer(200, Envelope(script.value, "scripted"));
        }
    }

    if (request.Header("basic-info").empty() || request.Header("appid").empty())
        return answer(200, Envelope(401, "missing basic-info or appid"));
    if (request.Header("content-type") != "application/json") return answer(200, Envelope(415, "not JSON"));
    // Tests the raw bytes, not the decoded body. The unsigned type matters: with a signed char no
    // byte would ever reach 0x80.
    for (unsigned char c : request.body)
        if (c >= 0x80) return answer(200, Envelope(400, "body is not 7-bit"));

    // Handled before JSON parsing, because the body is the bare device id. A known device gets its
    // account back with the same token; a new one, or one whose account is gone, gets a fresh
    // account.
    if (path == "passport/guest/register") {
        if (body.empty()) return answer(200, Envelope(400, "no device id"));
        auto it = s.guests.find(body);
        Account* a = it != s.guests.end() && s.accounts.count(it->second) ? &s.accounts[it->second] : nullptr;
        if (!a) {
            a = &s.NewAccount(4);
            s.guests[body] = a->userId;
        }
        return answer(200, Envelope(200, "ok", AccountJson(a->userId, a->name, a->token, 4, a->kinds)));
    }

    json in;
    try {
        in = json::parse(body);
    } catch (const std::exception&) {
        return answer(200, Envelope(400, "body is not JSON"));
    }
    if (!in.is_object()) return answer(200, Envelope(400, "body is not an object"));

    if (path == "user/verification/code") {
        const std::string email = Text(in, "email");
        if (email.find('@') == std::string::npos) return answer(200, Envelope(400, "bad e-mail"));
        // Gives 100000 to 999999, so six digits without a leading zero; a new request replaces the
        // earlier code.
        s.emailCodes[email] = std::to_string(100000 + s.random() % 900000);
        return answer(200, Envelope(200, "sent"));
    }
    if (path == "user/login") {
        const std::string email = Text(in, "email");
        auto it = s.emailCodes.find(email);
        if (it == s.emailCodes.end() || it->second != Text(in, "code")) return answer(200, Envelope(402, "wrong code"));
        // A code works once. The credential it buys stays in emailTokens and can be used for
        // several passport calls.
        s.emailCodes.erase(it);
        const std::string credential = s.NewToken("em");
        s.emailTokens[credential] = email;
        return answer(200, Envelope(200, "ok", ordered_json{{"token", credential}}));
    }

    const int32_t authType = in.value("authType", 0);
    const std::string id = Text(in, "id");
    const std::string credential = Text(in, "credential");
    // Finds the identity the request speaks for. Type 89 takes the e-mail behind the credential
    // and ignores id; other types use id and need both id and credential non-empty. No value means
    // not verified.
    auto identityKey = [&]() -> std::optional<std::pair<int32_t, std::string>> {
        if (authType == 89) {
            auto it = s.emailTokens.find(credential);
            if (it == s.emailTokens.end()) return std::nullopt;
            return std::make_pair(authType, it->second);
        }
        if (id.empty() || credential.empty()) return std::nullopt;
        return std::make_pair(authType, id);
    };

    // Login and register differ only for an unknown identity: login answers 303, register creates
    // the account. For a known one, register returns the existing account.
    if (path == "passport/third/login" || path == "passport/third/register") {
        auto key = identityKey();
        if (!key) return answer(200, Envelope(401, "identity not verified"));
        auto it = s.identities.find(*key);
        Account* a = it != s.identities.end() && s.accounts.count(it->second) ? &s.accounts[it->second] : nullptr;
        if (path == "passport/third/login") {
            if (!a) return answer(200, Envelope(303, "no account"));
        } else if (!a) {
            a = &s.NewAccount(authType);
            s.identities[*key] = a->userId;
        }
        return answer(200, Envelope(200, "ok", AccountJson(a->userId, a->name, a->token, authType, a->kinds)));
    }
    if (path == "passport/third/bind") {
        Account* self = s.ByToken(QueryValue(query, "token"));
        if (!self) return answer(200, Envelope(401, "bad token"));
        auto key = identityKey();
        if (!key) return answer(200, Envelope(401, "identity not verified"));
        auto it = s.identities.find(*key);
        // Owned by someone else: nothing is changed, and the reply describes the other account
        // with thirdStatus 1. An identity already owned by self, or by an account that is gone,
        // falls through and is bound.
        if (it != s.identities.end() && it->second != self->userId && s.accounts.count(it->second)) {
            Account& other = s.accounts[it->second];
            auto data = AccountJson(other.userId, other.name, other.token, authType, other.kinds);
            data["thirdStatus"] = 1;
            return answer(200, Envelope(200, "owned by another account", data));
        }
        s.identities[*key] = self->userId;
        if (std::find(self->kinds.begin(), self->kinds.end(), authType) == self->kinds.end())
            self->kinds.push_back(authType);
        auto data = AccountJson(self->userId, self->name, self->token, authType, self->kinds);
        data["thirdStatus"] = 0;
        return answer(200, Envelope(200, "bound", data));
    }
    if (path == "passport/account/delete") {
        Account* self = s.ByToken(QueryValue(query, "token"));
        if (!self) return answer(200, Envelope(401, "bad token"));
        // Copied, since self dangles after the erase below and the lambdas need the id.
        const int32_t userId = self->userId;
        // Clearing both indexes lets the same device or identity register again as a new account.
        std::erase_if(s.identities, [userId](const auto& e) { return e.second == userId; });
        std::erase_if(s.guests, [userId](const auto& e) { return e.second == userId; });
        s.accounts.erase(userId);
        return answer(200, Envelope(200, "deleted"));
    }
    return answer(404, Envelope(404, "not found"));
}

}  // namespace sandbox
