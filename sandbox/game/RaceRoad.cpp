/*
 * Plays the race through the client's own dialogs and buttons and records what happened. Play
 * opens the mini-games list, clicks through to the race, drives frames until a result panel shows,
 * then waits for the settle answer and the coins. While it runs, GameplayRequests::Sender is
 * wrapped to record the outgoing rank, and a rank listener fills in the score. AwaitAnswer and
 * Exit continue from the state Play leaves behind, so they belong after it. Time limits use
 * unscaled time, while the reported race time is game time.
 */
#include "sandbox/game/RaceRoad.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/spline/Spline.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/race/RaceController.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/race/Racer.h"
#include "game/race/TrackBuilder.h"
#include "game/app/SceneLoader.h"
#include "game/phone/PhoneService.h"
#include "game/app/GameData.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/race/CharacterView.h"
#include "game/race/ui/RaceScene.h"
#include "game/race/RuzadAzurUrazade.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {
// The scene that was current when the race scene was last entered through the hook below;
// EnterLandScene goes back to it. It is shared by all RaceRoad objects and empty until then.
std::string g_landScene;

// A template that is already registered is left alone, so Register can be called repeatedly and
// does not replace an application's dialog. fill runs after the component is added and can set its
// fields.
template <class T>
void RegisterDialog(const char* name, std::function<void(engine::GameObject&, T*)> fill = nullptr) {
    const std::string key = std::string("Dialog/") + name;
    if (engine::Template::IsRegistered(key)) return;
    engine::Template::Register(key, [fill](engine::GameObject& root) {
        T* d = root.AddComponent<T>();
        if (fill) fill(root, d);
    });
}

// The parameters are taken by value because the task is started and forgotten: references to the
// caller's strings could dangle after the first suspension. A failed load reaches done as the
// exception's text, a successful one as an empty string.
engine::Task<void> Load(std::string scene, std::function<void(const std::string&)> done) {
    std::string error;
    try {
        co_await SceneLoader::LoadScene(scene);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (done) done(error);
}

std::string F2(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
}  // namespace

RaceRoad::RaceRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

// The listener holds this as a plain pointer, so it has to be removed before the object goes.
RaceRoad::~RaceRoad() {
    if (listener_) GameplayRankUtil::Unlisten(listener_);
}

void RaceRoad::Register() {
    RaceScene::Register();
    // The dialog built here has only the parts this run touches, such as the scroll content that
    // receives the game entries and the ranking list's play button.
    RegisterDialog<GamePlayDialog>("GamePlayDialog", [](engine::GameObject& root, GamePlayDialog* d) {
        d->ScrollContent = engine::Ref<engine::Transform>(engine::GameObject::Create("Content", root.GetTransform())->GetTransform());
    });
    RegisterDialog<RankingListDialog>("RankingListDialog", [](engine::GameObject& root, RankingListDialog* d) {
        d->playBtn = engine::GameObject::Create("Play", root.GetTransform())->AddComponent<engine::ui::Button>();
    });
    RegisterDialog<PlayGameLoadingDialog>("PlayGameLoadingDialog");
    if (!engine::Template::IsRegistered(GamePlayDialog::kButtonTemplate))
        engine::Template::Register(GamePlayDialog::kButtonTemplate, [](engine::GameObject& root) { root.AddComponent<engine::ui::Button>(); });
    // The application's own scene changes stand when it installed them; these serve a bare test.
    if (GamePlayDialog::LoadScene && RuzadAzurUrazade::EnterScene && RuzadAzurUrazade::EnterLandScene) return;
    auto load = [](const std::string& scene, std::function<void(const std::string&)> done) { Load(scene, std::move(done)).Forget(); };
    GamePlayDialog::LoadScene = [load](const std::string& scene, GamePlayDialog::SceneDone done) {
        // The scene is remembered only when coming from outside the race. Loading the race again
        // from within it must not overwrite the way back with the race scene itself.
        if (scene == RuzadAzurUrazade::SceneName() && SceneLoader::CurrentScene() != scene) g_landScene = SceneLoader::CurrentScene();
        load(scene, std::move(done));
    };
    RuzadAzurUrazade::EnterScene = load;
    RuzadAzurUrazade::EnterLandScene = [load](RuzadAzurUrazade::SceneDone done) {
        if (g_landScene.empty()) {
            if (done) done("no land scene to return to");
            return;
        }
        load(g_landScene, std::move(done));
    };
}

RuzadAzurUrazade* RaceRoad::Manager() { return RuzadAzurUrazade::Instance(); }

void RaceRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

// Returns 0 while there is no user, no base data or no coin item, so it can be called at any point
// of the run.
int64_t RaceRoad::Coins() const {
    auto user = GameData::UserPtr();
    if (!user || !user->baseData) return 0;
    const auto* item = user->baseData->items.Find(kCoinKey);
    return item && *item ? (*item)->count : 0;
}

// The condition is tested before the first frame, so one that already holds costs no frame. The
// result does not say whether the condition or the time ended the wait; callers test the condition
// again.
void RaceRoad::Frames(double seconds, const std::function<bool()>& until) {
    const double end = engine::Time::UnscaledTime() + seconds;
    while (!until() && engine::Time::UnscaledTime() < end) frame_();
}

// Does nothing until the stick, the player's view and the track all exist, so it can be called
// from the first frame on.
void RaceRoad::Steer() {
    auto* stick = engine::Joystick::TryFind("Movement");
    RuzadAzurUrazade* m = Manager();
    Racer* r = m ? m->PlayerLogic() : nullptr;
    if (!stick || !r || !r->View() || !m->Controller()->Context().track) return;
    const auto& track = *m->Controller()->Context().track;
    const engine::Vector3 p = r->View()->GetTransform()->Position();
    const auto guide = track.Evaluate(track.Travel(track.Project(p), 6));
    // A lane 2.5 units right of the centre line: past the AI racers and the cows.
    const engine::Vector3 aim = guide.position + engine::Vector3::Normalize(engine::Vector3::Cross(engine::Vector3::up, guide.forward)) * 2.5f;
    // Height is dropped: world x becomes stick x and world z becomes stick y. With the player at
    // the origin and a guide point at (0, 0, 6) facing +z, the aim is (2.5, 6), its length 6.5 and
    // the stick about (0.38, 0.92). The length test below avoids dividing by zero when the player
    // stands on the aim.
    const engine::Vector2 d{aim.x - p.x, aim.z - p.z};
    const float len = d.magnitude();
    if (len > 1e-4f) stick->DriverPress({d.x / len, d.y / len});
}

RaceRoad::Report RaceRoad::Play(bool steer, std::optional<std::string> track, double seconds) {
    report_ = {};
    Register();
    if (!DialogUtil::Pipeline()) {
        report_.error = "no dialog pipeline";
        return report_;
    }
    report_.coinsBefore = Coins();
    // The settle request as it leaves.
    auto previous = GameplayRequests::Sender;
    // The wrapper notes the rank and then passes the request on to the sender it replaced, so
    // sending still works as before.
    GameplayRequests::Sender = [this, previous](ws_proto::Req req) {
        request::GameplayCommonSettle s;
        s.ParseFromString(req.sendmsgreq().data());
        report_.rankSent = s.rank();
        Print("settle sent: " + req.sendmsgreq().event() + " {gameType " + std::to_string(s.gametype()) + ", rank " +
              std::to_string(s.rank()) + "}");
        if (previous) previous(std::move(req));
    };
    // Registered once per object and kept after Play returns, which lets AwaitAnswer pick up a
    // late answer. The object is passed as self because the callback captures nothing.
    if (!listener_)
        listener_ = GameplayRankUtil::Listen(
            [](const GameplayRankUtil::Answer& a, void* self) {
                auto* road = static_cast<RaceRoad*>(self);
                RuzadAzurUrazade* m = Manager();
                // The number ties an answer to the current race's settle, so an answer to another
                // one is ignored.
                if (a.gameType != 1 || !m || a.number != m->SettleNumber()) return;
                // A refusal leaves score empty, so the wait for it in Play then runs to its time
                // limit.
                if (a.ok) road->report_.score = a.score;
                road->Print(a.ok ? "settle answer: gameType 1 score " + std::to_string(a.score) : "settle answer: refused");
            },
            this);
    // Not a scope guard: each return below has to call it, or the wrapper with its pointer to this
    // stays installed.
    auto restore = [&] { GameplayRequests::Sender = previous; };

    // The phone's mini-games list, the race's entry, its ranking list's play.
    DialogBase* list = PhoneService::Instance().dialogStack.open ? PhoneService::Instance().dialogStack.Show("GamePlayDialog", 0)
                                                                 : DialogUtil::ShowDialog<GamePlayDialog>(nullptr);
    auto* games = dynamic_cast<GamePlayDialog*>(list);
    if (!games) {
        restore();
        report_.error = "the mini-games list did not open";
        return report_;
    }
    engine::ui::Button* entry = nullptr;
    for (int i = 0; i < games->ScrollContent->ChildCount(); ++i) {
        auto* item = games->ScrollContent->GetChild(i)->GetGameObject()->GetComponent<GamePlayActivityButton>();
        if (item && item->entry && static_cast<int32_t>(item->entry->gameType) == 1)
            entry = item->GetGameObject()->GetComponent<engine::ui::Button>();
    }
    Print("race: mini-games list: " + std::to_string(games->openGames.size()) + " game(s); " +
          (entry ? "race entry chosen" : "no race entry"));
    // A click that returns false ends the run like a missing entry.
    if (!entry || !entry->Click()) {
        restore();
        report_.error = "no race in the mini-games list";
        return report_;
    }
    auto* ranking = dynamic_cast<RankingListDialog*>(PhoneService::Instance().dialogStack.Top());  // on the phone
    if (!ranking || !ranking->playBtn) {
        restore();
        report_.error = "the race's ranking list did not open";
        return report_;
    }
    // Set before the play click that starts the race. If another track is built, the run goes on
    // and only prints a line about it.
    if (track) RuzadAzurUrazade::fixedTrack = track;
    // Taken before the click, so raceSeconds also includes the time spent loading the scene.
    const double start = engine::Time::GameTime();
    ranking->playBtn->Click();
    Frames(10, [] { return Manager() && Manager()->Running(); });
    RuzadAzurUrazade* m = Manager();
    if (!m || !m->Running()) {
        restore();
        // A manager without a running race means the scene loaded but the build failed; no manager
        // means the scene itself did not come up.
        report_.error = m ? "the race did not start: " + m->BuildError() : "the race scene did not load";
        Print("race: " + report_.error);
        return report_;
    }
    if (track && m->Controller()->Builder().TrackName() != *track) Print("race: track " + *track + " asked, random kept");
    Print("race: entered " + SceneLoader::CurrentScene() + " (track " + m->Controller()->Builder().TrackName() + ")");

    auto panelShown = [] {
        // Fetched anew on every call, since frames run between calls and a manager that is gone
        // must count as no panel.
        RuzadAzurUrazade* mm = Manager();
        if (!mm) return false;
        auto shown = [](TurboGameResult* p) { return p && p->GetGameObject()->ActiveInHierarchy(); };
        return shown(mm->VictoryDialog()) || shown(mm->FailureDialog());
    };
    const double end = engine::Time::UnscaledTime() + seconds;
    while (!panelShown() && engine::Time::UnscaledTime() < end) {
        // Steering comes before the frame so that the frame already sees the new stick direction.
        if (steer) Steer();
        frame_();
    }
    // The last DriverPress would otherwise keep the stick pushed after the race.
    if (auto* stick = engine::Joystick::TryFind("Movement")) stick->DriverRelease();
    report_.raceSeconds = engine::Time::GameTime() - start;
    if (!panelShown()) {
        restore();
        report_.error = "no result panel after " + F2(seconds) + " s";
        return report_;
    }
    m = Manager();
    report_.victory = m->VictoryDialog()->GetGameObject()->ActiveInHierarchy();
    Frames(10, [this] { return report_.score.has_value(); });
    // The granted coins follow the data change pushed before the answer.
    if (report_.score && *report_.score > 0) Frames(5, [this] { return Coins() >= report_.coinsBefore + *report_.score; });
    if (report_.victory) {
        // The static_cast relies on VictoryDialog always holding a TurboGameVictoryDialog; nothing
        // checks it here.
        auto* v = static_cast<TurboGameVictoryDialog*>(m->VictoryDialog());
        report_.panel = "victory, rank " + (v->playerRank ? v->playerRank->text : "") + ", time " + (v->gameTime ? v->gameTime->text : "") +
                        ", score " + (v->playerScore && !v->playerScore->text.empty() ? v->playerScore->text : "none");
    } else {
        Racer* pr = m->PlayerLogic();
        report_.panel = "failure";
        if (pr) Print("race: the player at " + F2(pr->Data().progress * 100) + " % of the track, rank " + std::to_string(pr->Data().rank));
    }
    Print("panel: " + report_.panel);
    report_.coinsAfter = Coins();
    Print("bag: coins " + std::to_string(report_.coinsAfter) + " (" + (report_.coinsAfter >= report_.coinsBefore ? "+" : "") +
          std::to_string(report_.coinsAfter - report_.coinsBefore) + ")");
    restore();
    // Means that a result panel was shown, so a lost race is ok too, and so is one whose settle
    // answer has not come yet.
    report_.ok = true;
    return report_;
}

// Updates only report_. The Report that Play returned is a copy and keeps its empty score.
bool RaceRoad::AwaitAnswer(double seconds) {
    Frames(seconds, [this] { return report_.score.has_value(); });
    return report_.score.has_value();
}

bool RaceRoad::Exit(double seconds) {
    RuzadAzurUrazade* m = Manager();
    TurboGameResult* panel = nullptr;
    if (m && m->VictoryDialog() && m->VictoryDialog()->GetGameObject()->ActiveInHierarchy()) panel = m->VictoryDialog();
    if (m && m->FailureDialog() && m->FailureDialog()->GetGameObject()->ActiveInHierarchy()) panel = m->FailureDialog();
    if (!panel || !panel->exit) {
        Print("race: no panel to exit from");
        return false;
    }
    panel->exit->Click();
    // Waits for the change to finish as well as for the scene name to differ, so that the caller
    // does not go on in the middle of a change.
    Frames(seconds, [] { return SceneLoader::CurrentScene() != RuzadAzurUrazade::SceneName() && !TurboGameResult::Changing(); });
    const bool back = SceneLoader::CurrentScene() != RuzadAzurUrazade::SceneName();
    Print("race: exit to " + (back ? SceneLoader::CurrentScene() : std::string("nowhere (still racing)")));
    return back;
}

// A failed run shows only its error, because the other fields may not have been filled.
std::string RaceRoad::Format(const Report& r) {
    if (!r.ok) return "race: " + r.error;
    return std::string(r.victory ? "victory" : "failure") + ", rank sent " + std::to_string(r.rankSent) + ", score " +
           (r.score ? std::to_string(*r.score) : std::string("none")) + ", coins " + std::to_string(r.coinsBefore) + " -> " +
           std::to_string(r.coinsAfter) + ", " + F2(r.raceSeconds) + " s";
}

}  // namespace sandbox
