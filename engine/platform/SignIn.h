#pragma once
// Headless stand-ins of the phone's sign-in libraries (Google Play Games, Facebook), scripted per
// call by tests and the main job, recording what they were asked. Answers are delivered on the
// main thread, inside the call, unless the script says the library does not answer (then the
// pending callback waits for Answer*()).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SignInIdentity {
    std::string userId;
    std::string name;
    std::string email;
    std::string credential;  // server auth code, access or authentication token
};

class GooglePlayGames {
public:
    enum class Outcome { Identity, Status, NoAnswer };
    struct Script {
        Outcome outcome = Outcome::Identity;
        int32_t status = 0;  // for Status: the sign-in status delivered
        SignInIdentity identity;
    };

    // Library operations.
    static void Configure(bool requestServerAuthCode, bool forceRefresh);
    static void Activate();
    static bool IsAuthenticated();
    static void Authenticate(int32_t signInType, std::function<void(int32_t)> callback);
    static std::string ServerAuthCode();
    static void GetAnotherServerAuthCode(std::function<void(std::string)> callback);
    static std::string UserId();
    static std::string UserDisplayName();
    static void SignOut();

    // Script and record.
    static void Push(Script script);
    static void SetAuthenticated(std::optional<SignInIdentity> identity);
    // Answers the oldest pending authentication.
    static void AnswerPending(Script script);
    static size_t PendingCount();
    static void Reset();
    struct Record {
        int configured = 0, activated = 0, signOuts = 0, uiShown = 0;
        std::vector<int32_t> authenticateTypes;
    };
    static const Record& Recorded();
};

class FacebookSdk {
public:
    enum class InitOutcome { Initialized, Fails, NoAnswer };
    enum class LoginOutcome { LoggedIn, Cancelled, NoAnswer };
    struct LoginScript {
        LoginOutcome outcome = LoginOutcome::LoggedIn;
        std::optional<SignInIdentity> accessToken;  // classic: the current access token
        std::optional<std::map<std::string, std::string>> profileReply;  // Graph "/me" reply; nullopt: no result
        std::optional<SignInIdentity> profile;  // limited: the current profile (credential: auth token)
    };

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp);
    static void ActivateApp();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> callback);
    static void LogInLimited(const std::vector<std::string>& permissions, const std::string& nonce,
                             std::function<void()> callback);
    static bool IsLoggedIn();
    static std::optional<SignInIdentity> CurrentAccessToken();
    static void GraphGet(const std::string& query, std::function<void(std::optional<std::map<std::string, std::string>>)> callback);
    static std::optional<SignInIdentity> CurrentProfile();
    static void LogOut();

    static void SetInitOutcome(InitOutcome outcome);
    static void PushLogin(LoginScript script);
    // The library hides / shows the game (calls the hide handler).
    static void HideGame(bool isGameShown);
    // Completes a pending init with the given result.
    static void FinishInit(bool initialized);
    static void Reset();
    struct Record {
        int inits = 0, activations = 0, logOuts = 0;
        std::vector<std::vector<std::string>> permissions;
        std::vector<std::string> nonces;
        std::vector<std::string> graphQueries;
        bool lastWasLimited = false;
    };
    static const Record& Recorded();
};

}  // namespace engine
