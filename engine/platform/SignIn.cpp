#include "engine/platform/SignIn.h"

namespace engine {

namespace {

struct GoogleState {
    std::deque<GooglePlayGames::Script> scripts;
    std::deque<std::function<void(int32_t)>> pending;
    std::optional<SignInIdentity> current;
    GooglePlayGames::Record record;
};
GoogleState& G() {
    static GoogleState s;
    return s;
}

struct FacebookState {
    bool initialized = false;
    FacebookSdk::InitOutcome initOutcome = FacebookSdk::InitOutcome::Initialized;
    std::function<void()> pendingInit;
    std::function<void(bool)> hide;
    std::deque<FacebookSdk::LoginScript> logins;
    std::optional<FacebookSdk::LoginScript> current;
    bool loggedIn = false;
    FacebookSdk::Record record;
};
FacebookState& F() {
    static FacebookState s;
    return s;
}

void Apply(const GooglePlayGames::Script& script, const std::function<void(int32_t)>& callback) {
    if (script.outcome == GooglePlayGames::Outcome::Identity) {
        G().current = script.identity;
        if (callback) callback(0);
    } else {
        if (callback) callback(script.status);
    }
}

}  // namespace

void GooglePlayGames::Configure(bool, bool) { ++G().record.configured; }
void GooglePlayGames::Activate() { ++G().record.activated; }
bool GooglePlayGames::IsAuthenticated() { return G().current.has_value(); }

void GooglePlayGames::Authenticate(int32_t signInType, std::function<void(int32_t)> callback) {
    auto& s = G();
    s.record.authenticateTypes.push_back(signInType);
    if (signInType != 0) ++s.record.uiShown;
    if (s.scripts.empty()) {
        s.pending.push_back(std::move(callback));
        return;
    }
    Script script = s.scripts.front();
    s.scripts.pop_front();
    if (script.outcome == Outcome::NoAnswer) {
        s.pending.push_back(std::move(callback));
        return;
    }
    Apply(script, callback);
}

std::string GooglePlayGames::ServerAuthCode() { return G().current ? G().current->credential : std::string(); }

void GooglePlayGames::GetAnotherServerAuthCode(std::function<void(std::string)> callback) {
    auto& s = G();
    std::string code = s.current ? s.current->credential : std::string();
    if (!s.scripts.empty() && s.scripts.front().outcome == Outcome::Identity) {
        code = s.scripts.front().identity.credential;
        s.scripts.pop_front();
    }
    if (callback) callback(code);
}

std::string GooglePlayGames::UserId() { return G().current ? G().current->userId : std::string(); }
std::string GooglePlayGames::UserDisplayName() { return G().current ? G().current->name : std::string(); }
void GooglePlayGames::SignOut() {
    ++G().record.signOuts;
    G().current.reset();
}
void GooglePlayGames::Push(Script script) { G().scripts.push_back(std::move(script)); }
void GooglePlayGames::SetAuthenticated(std::optional<SignInIdentity> identity) { G().current = std::move(identity); }
void GooglePlayGames::AnswerPending(Script script) {
    auto& s = G();
    if (s.pending.empty()) return;
    auto callback = std::move(s.pending.front());
    s.pending.pop_front();
    Apply(script, callback);
}
size_t GooglePlayGames::PendingCount() { return G().pending.size(); }
void GooglePlayGames::Reset() { G() = GoogleState{}; }
const GooglePlayGames::Record& GooglePlayGames::Recorded() { return G().record; }

bool FacebookSdk::IsInitialized() { return F().initialized; }

void FacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
    auto& s = F();
    ++s.record.inits;
    s.hide = std::move(onHideApp);
    switch (s.initOutcome) {
        case InitOutcome::Initialized:
            s.initialized = true;
            if (onInitComplete) onInitComplete();
            break;
        case InitOutcome::Fails:
            if (onInitComplete) onInitComplete();
            break;
        case InitOutcome::NoAnswer:
            s.pendingInit = std::move(onInitComplete);
            break;
    }
}

void FacebookSdk::ActivateApp() { ++F().record.activations; }

namespace {
void StartLogin(const std::vector<std::string>& permissions, std::function<void()> callback) {
    auto& s = F();
    s.record.permissions.push_back(permissions);
    if (s.logins.empty()) return;  // no answer
    FacebookSdk::LoginScript script = s.logins.front();
    s.logins.pop_front();
    if (script.outcome == FacebookSdk::LoginOutcome::NoAnswer) return;
    s.loggedIn = script.outcome == FacebookSdk::LoginOutcome::LoggedIn;
    s.current = script;
    if (callback) callback();
}
}  // namespace

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> callback) {
    F().record.lastWasLimited = false;
    StartLogin(permissions, std::move(callback));
}

void FacebookSdk::LogInLimited(const std::vector<std::string>& permissions, const std::string& nonce,
                               std::function<void()> callback) {
    F().record.lastWasLimited = true;
    F().record.nonces.push_back(nonce);
    StartLogin(permissions, std::move(callback));
}

bool FacebookSdk::IsLoggedIn() { return F().loggedIn; }
std::optional<SignInIdentity> FacebookSdk::CurrentAccessToken() {
    return F().loggedIn && F().current ? F().current->accessToken : std::nullopt;
}
void FacebookSdk::GraphGet(const std::string& query,
                           std::function<void(std::optional<std::map<std::string, std::string>>)> callback) {
    F().record.graphQueries.push_back(query);
    if (callback) callback(F().current ? F().current->profileReply : std::nullopt);
}
std::optional<SignInIdentity> FacebookSdk::CurrentProfile() {
    return F().loggedIn && F().current ? F().current->profile : std::nullopt;
}
void FacebookSdk::LogOut() {
    ++F().record.logOuts;
    F().loggedIn = false;
    F().current.reset();
}
void FacebookSdk::SetInitOutcome(InitOutcome outcome) { F().initOutcome = outcome; }
void FacebookSdk::PushLogin(LoginScript script) { F().logins.push_back(std::move(script)); }
void FacebookSdk::HideGame(bool isGameShown) {
    if (F().hide) F().hide(isGameShown);
}
void FacebookSdk::FinishInit(bool initialized) {
    auto& s = F();
    s.initialized = initialized;
    auto cb = std::move(s.pendingInit);
    s.pendingInit = nullptr;
    if (cb) cb();
}
void FacebookSdk::Reset() { F() = FacebookState{}; }
const FacebookSdk::Record& FacebookSdk::Recorded() { return F().record; }

}  // namespace engine
