// The steps of the start-up road: the login, scenes, the configuration sync, taps on the
// interface, the social kit's chat, the mail claim, and checks of the client's state.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/ServerAnswer.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "data/configurator/ConfigUpdateModes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/ConfigSync.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/GameData.h"
#include "game/mail/MailRequests.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "platform/account/LoginHelper.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/host/SandboxHost.h"
#include "game/activities/ActivityBpUtils.h"
#include "social/chat/ChatIntegration.h"
#include "social/chat/ChatNotify.h"
#include "social/chat/MsgStruct.h"
#include "social/controller/SocialController.h"

namespace client {

// The function-local static is built on the first call and lives until the process exits, so every
// caller gets the same object. The steps below share state through its fields: the login and scene
// steps read `entered`, the chat step waits on `socialConnected`, and the logout step clears it.
Session& Session::Get() {
    static Session session;
    return session;
}

namespace {

using Vantor::Framework::Account::Core::LoginHelper;
namespace kit = Com::Vantor::SocialSdk;

constexpr int32_t kCoinId = 1, kCoinType = 1;
constexpr int64_t kPassExp = 250;  // two tiers of the pass

// Gives 0 when the base data is not there, when the bag has no coin entry and when the entry is
// null. A 0 therefore does not prove that the player's data has arrived, which matters to a caller
// that compares two readings.
int64_t Coins() {
    const auto& user = GameData::User();
    if (!user.baseData) return 0;
    auto* held = user.baseData->items.Find(protocol::ItemKeyOf(kCoinId, kCoinType));
    return held && *held ? (*held)->count : 0;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// An object by path of names from the roots of every loaded scene ("Canvas/Panel/Ok"); a root's
// own name may hold '/' (an instantiated template: "Dialog/LoginGroupDialog(Clone)/Guest").
engine::GameObject* FindWidget(const std::string& path) {
    // The scene that survives loads is searched first, so its object wins when a loaded scene
    // holds one at the same path.
    std::vector<engine::Scene*> scenes{&engine::SceneManager::DontDestroyOnLoadScene()};
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) scenes.push_back(&engine::SceneManager::GetSceneAt(i));
    for (auto* scene : scenes)
        for (auto* object : scene->GetRootGameObjects()) {
            const std::string& root = object->Name();
            if (path == root) return object;
            // The length test comes first: it keeps `path[root.size()]` in range and demands at
            // least one character after the slash. For "Canvas/Panel/Ok" and the root "Canvas",
            // the first 6 characters match, index 6 is '/', and "Panel/Ok" is looked up below the
            // root. A root named "Can" is passed over because index 3 is 'v'.
            if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
                continue;
            // A miss under this root does not end the search, since another root of the same name
            // may hold the rest of the path.
            if (auto* t = object->GetTransform()->Find(path.substr(root.size() + 1))) return t->GetGameObject();
        }
    return nullptr;
}

// Starts no login itself: it watches what the session records. A recorded failure is looked at
// before the scene, so it ends the step at once instead of leaving it to wait.
const StepRegistration kLoginGuest{"login_guest", "login as guest", 30.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        const Session& s = Session::Get();
        if (!s.loginFailure.empty()) return run.Fail("login failed: " + s.loginFailure);
        // The empty scene does not count as having entered the game, so the step keeps waiting
        // through it.
        if (s.entered.empty() || s.entered == LandSceneSwitcher::kEmptyScene) return StepResult::Running;
        return run.Pass("user " + LoginHelper::GetUserId());
    };
}};

const StepRegistration kWaitScene{"wait_scene", "wait for scene", 10.0, [](const StepArgs& args) -> StepFn {
    const std::string scene = args.String("scene");
    // Checked while the step is being built, so a misspelt scene name is a script error rather
    // than a wait for a scene that cannot come.
    if (!engine::SceneManager::IsRegistered(scene)) throw ScriptError("unknown scene '" + scene + "'");
    return [scene](StepRun& run) {
        // Compares with the scene entered last, so the step passes on its first run if that scene
        // is already there.
        if (Session::Get().entered != scene) return StepResult::Running;
        return run.Pass(scene);
    };
}};

// Lets the game run for `seconds` (game time) with nothing asked of it.
const StepRegistration kWait{"wait", "wait", 3600.0, [](const StepArgs& args) -> StepFn {
    const double seconds = args.Number("seconds");
    // Written as a negated comparison so that NaN is rejected too; `seconds < 0` would let it
    // through.
    if (!(seconds >= 0)) throw ScriptError("\"seconds\" must be 0 or more");
    return [seconds](StepRun& run) {
        if (run.Elapsed() < seconds) return StepResult::Running;
        return run.Pass();
    };
}};

// The reader is looked up when the step is built, but the value is read when the step runs. Both
// sides are compared as text, and a single run decides: this step never waits for a value to
// change.
const StepRegistration kExpect{"expect", "check", 0.0, [](const StepArgs& args) -> StepFn {
    const std::string name = args.String("value");
    auto read = FindValue(name);
    if (!read) throw ScriptError("unknown value '" + name + "' (known: " + Join(ValueNames()) + ")");
    const std::string expected = args.Text("equals");
    // "new_player": true: the value a new player's record holds; a returning player's is theirs.
    const bool newPlayer = args.Has("new_player") && args.Json()["new_player"] == true;
    return [name, read, expected, newPlayer](StepRun& run) {
        const std::string actual = read();
        // Has to stand before the plain mismatch test, which would fail the step. It excuses a
        // mismatch only when the script asked for it and the player is a returning one; a new
        // player with a different value still fails.
        if (actual != expected && newPlayer && Session::Get().returningPlayer)
            return run.Pass(name + " = " + actual + " (a returning player's; a new player's is " + expected + ")");
        if (actual != expected) return run.Fail(name + " is " + actual + ", expected " + expected);
        return run.Pass(name + " = " + actual);
    };
}};

const StepRegistration kTap{"tap", "tap", 5.0, [](const StepArgs& args) -> StepFn {
    const std::string widget = args.String("widget");
    // A leading, trailing or doubled slash would make an empty name in the path, which is refused
    // here as a script error instead of being searched for on each run.
    if (widget.empty() || widget.front() == '/' || widget.back() == '/' || widget.find("//") != std::string::npos)
        throw ScriptError("bad widget path '" + widget + "'");
    return [widget](StepRun& run) {
        auto* object = FindWidget(widget);
        // A widget that is missing or inactive may still appear, so the step waits. Once it is
        // active, the two checks below are final: an object without a button, or a button that
        // refuses the click, fails the step without another try.
        if (!object || !object->ActiveInHierarchy()) return StepResult::Running;
        auto* button = object->GetComponent<engine::ui::Button>();
        if (!button) return run.Fail("'" + widget + "' is not a button");
        if (!button->Click()) return run.Fail("'" + widget + "' does not take a tap");
        return run.Pass(widget);
    };
}};

// The configuration sync over HTTP (after the login's own sync: the configuration manager runs
// one at a time).
struct SyncState {
    bool finished = false;  // the publication was handled (downloads may still run)
    // Real time since start-up, in seconds, against which the step measures `kDownloadSeconds`.
    double finishedAt = 0;
    std::string error;
    bool downloading = false;  // a model's content is being handed to the manager
    size_t downloadedBytes = 0;  // of that content
    // Each model the manager reports lands in one of these two lists, depending on `downloading`
    // at that moment.
    std::vector<std::string> downloaded, current;
    engine::Task<void> task;
};

// The state holds this task: the task holds the state weakly, or neither would ever be freed.
engine::Task<void> SyncOverHttp(std::weak_ptr<SyncState> weak) {
    engine::Log::Info("client: configuration sync over HTTP");
    // The manager reports a downloaded model while it takes the content in, a current one
    // without any download.
    auto mode = std::make_shared<HttpConfigUpdateMode>(
        [weak](const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
            ConfigSync::ReqConfigByHttp(url, [weak, onSuccess = std::move(onSuccess)](std::vector<uint8_t> content) {
                // The strong reference is held until the end of the callback, so the state
                // outlives `onSuccess` and the flag can be cleared afterwards.
                const auto state = weak.lock();
                if (state) {
                    // The flag is up only while `onSuccess` runs, and this is how the name
                    // callback below tells a download from a current model. With empty content it
                    // stays down, so a name reported during that call goes to `current`.
                    state->downloading = !content.empty();
                    // Taken before the content is moved into `onSuccess`, after which its size
                    // could no longer be relied on.
                    state->downloadedBytes = content.size();
                }
                onSuccess(std::move(content));
                if (state) state->downloading = false;
            });
        },
        [weak](const std::string& name) {
            const auto state = weak.lock();
            if (state) {
                auto& names = state->downloading ? state->downloaded : state->current;
                // Room is made once per list, at its first name, for as many models as are pending
                // at that moment.
                if (names.empty()) names.reserve(ConfigManager::PendingCount());
                names.push_back(name);
            }
            // A downloaded model's file holds the content just taken in: it is not read back.
            size_t size = 0;
            if (state && state->downloading) {
                size = state->downloadedBytes;
            } else if (auto bytes = ConfigLoader::LoadFileContent(name)) {
                size = bytes->size();
            }
            const std::string bytes = std::to_string(size);
            std::string line;
            // The fixed words take 22 characters ("client: config " 15, a space, " bytes" 6), so
            // 32 plus the name and the digits holds the whole line without growing.
            line.reserve(32 + name.size() + bytes.size());
            line.append("client: config ").append(name).append(" ").append(bytes).append(" bytes");
            engine::Log::Info(line);
        });
    std::string error;
    // An exception is turned into text here, so the step can report it as its own failure.
    try {
        co_await ConfigManager::Initialize(mode);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Locked only after the await, so the waiting coroutine does not keep the state alive. If the
    // step's state is gone by now, there is nobody to report to.
    const auto state = weak.lock();
    if (!state) co_return;
    state->error = std::move(error);
    // Set after an error as well; without it the step would go on waiting although the sync had
    // already failed.
    state->finished = true;
    state->finishedAt = engine::Time::RealtimeSinceStartup();
}

// How long downloads may take once the publication was handled.
constexpr double kDownloadSeconds = 10.0;

const StepRegistration kSyncConfig{"sync_config", "synchronise the configuration", 20.0, [](const StepArgs&) -> StepFn {
    auto state = std::make_shared<SyncState>();
    return [state](StepRun& run) {
        if (run.FirstFrame()) state->task = SyncOverHttp(state);
        // Pending version writes must be down to zero in every case. Beyond that, one of three
        // things ends the wait: all models synced, an error, or the download time used up. With
        // `finishedAt` at 12.0 and models still missing, the step runs on until the clock passes
        // 22.0 and then fails below, naming them.
        const bool done = state->finished && ConfigLoader::PendingVersionWrites() == 0 &&
                          (ConfigManager::IsAllSyncDone() || !state->error.empty() ||
                           engine::Time::RealtimeSinceStartup() - state->finishedAt > kDownloadSeconds);
        if (!done) return StepResult::Running;
        // The step ends here: its lists are sorted in place (downloads finish in any order).
        std::vector<std::string>& downloaded = state->downloaded;
        std::vector<std::string>& current = state->current;
        auto pending = ConfigManager::PendingModels();
        std::sort(downloaded.begin(), downloaded.end());
        std::sort(current.begin(), current.end());
        std::string summary;
        // A rough estimate to spare regrowth, not a limit: three names in all reserve 64 + 24 * 3
        // = 136 characters.
        summary.reserve(64 + 24 * (downloaded.size() + current.size() + pending.size()));
        const auto list = [&summary](const char* what, const std::vector<std::string>& names) {
            summary.append(what).append(std::to_string(names.size())).append(" [");
            // The comma goes before each name but the first, so two names give "downloaded 2
            // [a,b]" and an empty list gives "downloaded 0 []".
            for (size_t i = 0; i < names.size(); ++i) (i ? summary.append(",") : summary).append(names[i]);
            summary += ']';
        };
        list("downloaded ", downloaded);
        list(", current ", current);
        list(", pending ", pending);
        engine::Log::Info("client: config sync summary: " + summary);
        // The error is reported ahead of the pending models, since a failed sync may leave models
        // pending and the error says more.
        if (!state->error.empty()) return run.Fail("configuration sync failed: " + state->error);
        if (!pending.empty()) return run.Fail("configuration sync left models pending: " + Join(pending));
        return run.Pass(summary);
    };
}};

// A line to another user through the social kit the start-up set up; passes on their answer (one
// to one: what they say in a channel is not an answer).
const StepRegistration kChat{"chat", "chat", 20.0, [](const StepArgs& args) -> StepFn {
    struct State {
        std::string to, text, answer;
        bool sent = false;
        // Owned apart from the rest of the state so that the chat listener can watch it weakly.
        // The listener is not removed here; once the step's state is freed, its lock fails and it
        // does nothing.
        std::shared_ptr<std::vector<std::string>> received = std::make_shared<std::vector<std::string>>();
    };
    auto state = std::make_shared<State>();
    state->to = args.String("to", sandbox::SandboxHost::kPeerUserId);
    state->text = args.String("text");
    if (state->text.empty()) throw ScriptError("\"text\" is empty");
    // An empty expected answer accepts whatever the other user says.
    state->answer = args.String("answer", "");
    return [state](StepRun& run) {
        if (!Session::Get().socialConnected) return StepResult::Running;
        auto& controller = kit::SocialController::Instance();
        if (!state->sent) {
            if (!controller.ChatNotify_ || !controller.Integration) return run.Fail("the social kit is not set up");
            std::weak_ptr<std::vector<std::string>> received = state->received;
            const std::string from = state->to;
            // Added before the message is sent, so even an immediate answer is caught. Only
            // messages from the addressed user with session type 1, the type used for sending
            // below, are collected.
            controller.ChatNotify_->Listener->OnRecvNewMessage.Add([received, from](const std::shared_ptr<kit::MsgStruct>& m) {
                if (auto r = received.lock(); r && m && m->SendID == from && m->SessionType == 1) r->push_back(m->Content);
            });
            kit::MsgStruct message;
            message.Content = state->text;
            controller.Integration->SendNormalMessage(message, state->to, 1);
            state->sent = true;
            engine::Log::Info("client: chat to " + state->to + ": " + state->text);
        }
        if (state->received->empty()) return StepResult::Running;
        // Only the first message collected is judged; a later one cannot repair a wrong first
        // answer.
        const std::string& got = state->received->front();
        if (!state->answer.empty() && got != state->answer)
            return run.Fail("answer was '" + got + "', expected '" + state->answer + "'");
        return run.Pass(state->to + " answered '" + got + "'");
    };
}};

// Claims every new mail, or the battle pass's first claimable reward (the embedded sandbox first
// grants the pass experience for two tiers); passes once the granted coins reached the player's
// data, or when the mail claim's answer grants nothing (every mail claimed before). The server's
// refusal fails the step at once with its code and text.
const StepRegistration kClaim{"claim", "claim", 10.0, [](const StepArgs& args) -> StepFn {
    const std::string what = args.String("what");
    if (what != "mail" && what != "battle_pass")
        throw ScriptError("nothing to claim of '" + what + "' (known: mail, battle_pass)");
    struct State {
        int64_t before = 0;
        bool sent = false;
        std::string claimed;
        std::unique_ptr<ServerAnswer> answer;
    };
    auto state = std::make_shared<State>();
    return [what, state](StepRun& run) {
        if (run.FirstFrame()) {
            // The coins are read and the answer's holder is made before anything is requested, so
            // neither can miss the effect of a quick answer.
            state->before = Coins();
            state->answer = std::make_unique<ServerAnswer>(what == "mail" ? "mail.claim" : "game.activity.claim");
            if (what == "mail") {
                MailRequests::ClaimAll();
                // Mail needs no second stage, so the tier claim below is passed over. For the
                // battle pass `sent` stays false until the granted experience shows up.
                state->sent = true;
            } else if (!run.Control()) {
                return run.Skip("no sandbox control to grant pass experience");
            } else {
                run.Control()->ForPlayer("pass_exp", {{"amount", kPassExp}});
                engine::Log::Info("client: the sandbox granted " + std::to_string(kPassExp) + " pass experience");
            }
            return StepResult::Running;
        }
        if (!state->sent) {
            const int32_t level = ActivityBpUtils::GetBpLevel(sandbox::game::ActivityScenario::kPassId);
            // No level yet means the experience has not reached the client's data, so the step
            // looks again on its next run.
            if (level <= 0) return StepResult::Running;
            const auto claimed = ActivityBpUtils::ClaimFirstClaimable(sandbox::game::ActivityScenario::kPassId);
            if (!claimed) return run.Fail("pass level " + std::to_string(level) + " but nothing claimable");
            state->claimed = "pass level " + std::to_string(level) + ", tier " + std::to_string(claimed->first) +
                             (claimed->second == BpRewardTrack::Normal ? " free" : " paid") + "; ";
            state->sent = true;
        }
        // Looked at before the coins, because a refusal would leave them unchanged and the step
        // would wait for nothing.
        if (const auto& answer = state->answer->Get(); answer && answer->Refused())
            return run.Fail(state->claimed + state->answer->Event() + " refused: " + answer->Describe());
        // Any change in the coin count counts as success: 100 before and 150 now pass with "coins
        // 100 -> 150". Mail that grants only other items does not end the wait.
        if (Coins() == state->before) {
            response::MailClaimResp granted;
            const auto& answer = state->answer->Get();
            // The parse must succeed before the item count means anything, as a message that was
            // never filled also has zero items.
            if (what == "mail" && answer && granted.ParseFromString(answer->data) && granted.items_size() == 0)
                return run.Pass("nothing to claim: mail.claim answered with no items; coins " + std::to_string(Coins()));
            return StepResult::Running;
        }
        return run.Pass(state->claimed + "coins " + std::to_string(state->before) + " -> " + std::to_string(Coins()));
    };
}};

// Logs out: the empty scene, the account kit's logout, the login choice shown again.
const StepRegistration kLogout{"logout", "log out", 10.0, [](const StepArgs&) -> StepFn {
    struct State {
        engine::Task<void> task;
        bool done = false;
        std::string error;
    };
    auto state = std::make_shared<State>();
    return [state](StepRun& run) {
        if (run.FirstFrame()) {
            // The state holds the task, the task the state weakly.
            state->task = [](std::weak_ptr<State> weak) -> engine::Task<void> {
                std::string error;
                try {
                    co_await LoginSequence::DoLogOut();
                } catch (const std::exception& e) {
                    error = e.what();
                }
                if (const auto s = weak.lock()) {
                    s->error = std::move(error);
                    s->done = true;
                }
            }(state);
        }
        if (!state->done) return StepResult::Running;
        if (!state->error.empty()) return run.Fail("logout failed: " + state->error);
        // Cleared so that a later chat step waits for a new connection instead of using the one
        // from before the logout. A failed logout returns earlier and leaves it as it was.
        Session::Get().socialConnected = false;
        return run.Pass(LoginHelper::GetLoginUserInfo() ? "login kept" : "signed out");
    };
}};

// These readers are what the `expect` step finds by name. Each reads the live state when called,
// so the result is the value at the moment of the check.
const ValueRegistration kUserId{"user_id", [] { return LoginHelper::GetUserId(); }};
const ValueRegistration kScene{"scene", [] { return Session::Get().entered; }};
// Without a land pool this reads "0", the same text as a current land type of 0.
const ValueRegistration kLandType{"land_type", [] {
    const auto& land = GameData::User().landPool;
    return std::to_string(land ? land->currentLandType : 0);
}};
const ValueRegistration kLands{"lands", [] {
    const auto& land = GameData::User().landPool;
    return std::to_string(land ? land->metaMap.Count() : 0);
}};
const ValueRegistration kCoins{"coins", [] { return std::to_string(Coins()); }};
// Spelled out as words because `expect` compares text; the explicit string makes the reader return
// an owned string rather than a character pointer.
const ValueRegistration kSocial{"social_connected", [] { return std::string(Session::Get().socialConnected ? "true" : "false"); }};

}  // namespace

}  // namespace client
