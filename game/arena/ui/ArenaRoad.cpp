/*
 * Plays one arena battle from start to finish through the game's own dialogs and services, and
 * reports what happened. Register has to make the dialog templates available first. Play opens the
 * hub, gets a match list if there is none, picks an opponent, waits for the result and its dialog,
 * then returns to the hub for the rank. Its polled waits share one helper that checks the deadline
 * and notes queued requests once a frame. Format turns the report into text lines, for failed runs
 * too.
 */
#include "game/arena/ui/ArenaRoad.h"

#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/tasks/Waits.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaState.h"
#include "game/app/RequestSender.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/arena/ui/ArenaScene.h"
#include "game/arena/ui/ArenaBattleInfoDialog.h"
#include "game/arena/ui/ArenaBattleReportDialog.h"
#include "game/arena/ui/ArenaCompleteDialog.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/arena/ui/ArenaMatchSelectionPanel.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// For dialogs whose template needs nothing but the component T on its root object.
template <class T>
void RegisterDialog(const char* name) {
    engine::Template::Register(std::string("Dialog/") + name, [](engine::GameObject& root) { root.AddComponent<T>(); });
}

// The events of the requests queued since the last look (each request once, by its operation id).
struct RequestLog {
    std::set<std::string> seen;
    // Not owned; the list must outlive the log. In Play it is the report's own request list.
    std::vector<std::string>* out;
    void Poll() {
        // A request may sit in the queue over many polls, so the set of ids keeps it from being
        // listed again. Only what is queued at the moment of a poll is seen, hence the frequent
        // polling.
        for (const auto& req : RequestSender::Instance().queue())
            if (seen.insert(req.operation()).second) out->push_back(req.sendmsgreq().event());
    }
};

// Gives the result delegate an object to call. The reply is copied, since the reference need not
// outlive the call, and an empty optional means none has come yet.
struct ResultCatch {
    std::optional<response::ArenaFinishResp> reply;
    void On(const response::ArenaFinishResp& r) { reply = r; }
};
}  // namespace

void ArenaRoad::Register() {
    for (const char* name : {ArenaTemplates::kRankDialog, ArenaTemplates::kSeasonEndDialog}) ArenaTemplates::Load(name);
    engine::Template::Register(ArenaCompleteDialog::kTemplate, ArenaCompleteDialog::Build);
    engine::Template::Register(ArenaBattleInfoDialog::kTemplate, ArenaBattleInfoDialog::Build);
    engine::Template::Register(ArenaBattleReportDialog::kTemplate, ArenaBattleReportDialog::Build);
    ArenaTemplates::Load(ArenaTemplates::kStageRewardDialog);
    ArenaTemplates::Load(ArenaTemplates::kGuideDialog);
    ArenaTemplates::LoadPromotion();
    ArenaTemplates::Load(ArenaTemplates::kBeforeBattleDialog);
    for (const char* name : {ArenaTemplates::kMatchSelectionDialog, ArenaTemplates::kLayoutDialog}) ArenaTemplates::Load(name);
    // A loading dialog that is already registered is left in place.
    if (!engine::Template::IsRegistered("Dialog/PlayGameLoadingDialog"))
        RegisterDialog<PlayGameLoadingDialog>("PlayGameLoadingDialog");
}

// Reuses a hub that is already open instead of stacking a second one. The result can be null,
// which Play checks.
ArenaRankDialog* ArenaRoad::OpenHub() {
    if (DialogUtil::IsDialogShowing<ArenaRankDialog>())
        for (auto* d : DialogUtil::Stack())
            if (auto* hub = dynamic_cast<ArenaRankDialog*>(d)) return hub;
    return DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
}

// Succeeds only if this pick put a battle start in flight. opponent may be null and is written
// only on success.
bool ArenaRoad::PickMatch(size_t index, std::string* opponent) {
    auto* dialog = DialogUtil::ShowDialog<ArenaMatchSelectionDialog>(nullptr);
    if (!dialog) return false;
    // A pick can close the dialog, so the reference is tested before Close is called on it.
    engine::Ref<ArenaMatchSelectionDialog> ref(dialog);
    auto closeIfOpen = [&ref] {
        if (ref) ref->Close();
    };
    auto& panel = dialog->arenaMatchSelectionPanel;
    if (index >= panel.competitors.size()) {
        engine::Log::Warning("arena road: the match list has no opponent " + std::to_string(index));
        closeIfOpen();
        return false;
    }
    // Copied before the tap, because the panel and its list may be gone with the dialog
    // afterwards.
    const std::string userId = panel.competitors[index].UserId;
    // Taken before the tap: a start already in flight would otherwise pass for the success of this
    // pick.
    const bool wasInFlight = ArenaBattleService::StartInFlight();
    // A tap on the opponent's card (the panel's pick when the dialog has no cards).
    if (const auto cards = panel.Cards(); index < cards.size())
        cards[index]->OnClick();
    else
        panel.OnCompetitorSelected(userId);
    if (wasInFlight || !ArenaBattleService::StartInFlight()) {
        engine::Log::Warning("arena road: the pick of " + userId + " started no battle");
        closeIfOpen();
        return false;
    }
    if (opponent) *opponent = userId;
    return true;
}

engine::Task<ArenaRoad::Report> ArenaRoad::Play(size_t opponentIndex, double timeoutSeconds) {
    Report report;
    RequestLog log{{}, &report.requests};
    // One deadline covers both the list and the battle: with 120 seconds, a list that takes 5
    // leaves at most 115 for the rest.
    const double deadline = engine::Time::RealtimeSinceStartup() + timeoutSeconds;
    auto timedOut = [deadline] { return engine::Time::RealtimeSinceStartup() > deadline; };
    // Waits a frame at a time, noting the requests, until `done` or the deadline.
    auto until = [&](auto done) -> engine::Task<bool> {
        // The condition is tested before the deadline, so one that already holds succeeds even
        // when time is up, and without waiting a frame.
        while (!done()) {
            log.Poll();
            if (timedOut()) co_return false;
            co_await engine::NextFrame();
        }
        // Catches requests queued since the last poll, in the step that made the condition true.
        log.Poll();
        co_return true;
    };

    if (!OpenHub()) {
        report.error = "the hub did not open";
        co_return report;
    }
    // The outcome of this wait is not checked: if it times out the list is still empty, and
    // PickMatch reports the missing opponent.
    if ((ArenaState::ArenaData().matchList.Count() == 0)) {
        ArenaState::RefreshMatchList();
        co_await until([] { return !(ArenaState::ArenaData().matchList.Count() == 0); });
    }
    log.Poll();
    if (!PickMatch(opponentIndex, &report.opponent)) {
        report.error = "no battle started (no opponent, off season or no ticket)";
        co_return report;
    }

    auto reply = std::make_shared<ResultCatch>();
    const engine::Delegate<void(const response::ArenaFinishResp&)> handler(reply.get(), &ResultCatch::On);
    // Nothing suspends between the pick and this line, so a result arriving in a later frame finds
    // the handler in place.
    ArenaBattleService::ResultArrived().Add(handler);
    bool refused = false;
    bool entered = false;  // the battle is played in the arena scene, or not at all
    const bool settled = co_await until([&] {
        // Once true it stays true, as the scene may be gone by the time the result is seen.
        entered = entered || ArenaSceneRoot::Current() != nullptr;
        // Tested before the refusal, so a finished battle whose start data is already cleared does
        // not count as refused.
        if (reply->reply) return true;
        // A refused or unplayable start forgets the battle without entering it.
        refused = !ArenaBattleService::StartInFlight() && !ArenaBattleService::StartResp();
        return refused;
    });
    // The handler holds a bare pointer to the catcher, so it is removed before any of the returns
    // below can free it.
    ArenaBattleService::ResultArrived().Remove(handler);
    // Settled without a reply means a refusal; not settled means the deadline passed.
    if (!settled || !reply->reply) {
        report.error = refused ? "the server refused the start" : "no result before the time-out";
        co_return report;
    }
    if (!entered) {
        report.error = "the battle did not enter the arena scene";
        co_return report;
    }
    // An extra limit for the dialog alone. The overall deadline still applies inside the helper,
    // so the earlier of the two ends the wait, and the dialog is then checked directly.
    const double shownDeadline = engine::Time::RealtimeSinceStartup() + kResultWaitSeconds;
    co_await until([&] {
        return DialogUtil::IsDialogShowing<ArenaCompleteDialog>() || engine::Time::RealtimeSinceStartup() > shownDeadline;
    });
    if (!DialogUtil::IsDialogShowing<ArenaCompleteDialog>()) {
        report.error = "the result dialog did not show";
        co_return report;
    }
    const auto& r = *reply->reply;
    report.selfScore = r.self().totalscore();
    report.otherScore = r.other().totalscore();
    report.won = r.winstate() == 1;
    report.beforeScore = r.beforescore();
    report.afterScore = r.afterscore();
    report.scoreChange = r.scorechange();
    if (auto stage = ArenaState::GetStage(r.afterscore())) report.stage = stage->stage;

    // Back to the land and the hub: the own rank row comes with the hub's first rank reply.
    DialogUtil::CloseAll();
    // Awaited directly, so neither time limit applies to leaving the battle.
    co_await ArenaBattleService::ExitBattle();
    ArenaRankDialog* hub = OpenHub();
    engine::Ref<ArenaRankDialog> hubRef(hub);
    const double rankDeadline = engine::Time::RealtimeSinceStartup() + kRankWaitSeconds;
    // An empty reference, from a hub that did not open or was closed, ends the wait too. The rank
    // is optional: without it the run still counts as ok and rank keeps its initial value.
    co_await until([&] { return !hubRef || hubRef->selfRowShown || engine::Time::RealtimeSinceStartup() > rankDeadline; });
    if (hubRef && hubRef->selfRowShown) report.rank = hubRef->selfRow.rank();
    report.ok = true;
    co_return report;
}

std::string ArenaRoad::Format(const Report& report) {
    std::ostringstream out;
    // Printed before the outcome, so a failed run also shows which requests it got to.
    for (const auto& event : report.requests) out << "arena request " << event << "\n";
    if (!report.ok) {
        out << "arena failed: " << report.error << "\n";
        return out.str();
    }
    out << "arena opponent " << report.opponent << "\n";
    out << "arena battle " << report.selfScore << ":" << report.otherScore << (report.won ? " won" : " lost") << "\n";
    // Only the plus is added by hand, a minus comes with the number: 1200 to 1220 ends in "(+20)",
    // 1200 to 1185 in "(-15)", no change in "(+0)".
    out << "arena score " << report.beforeScore << " -> " << report.afterScore << " (" << (report.scoreChange >= 0 ? "+" : "")
        << report.scoreChange << ")\n";
    out << "arena stage " << report.stage << "\n";
    out << "arena rank " << report.rank << "\n";
    return out.str();
}
