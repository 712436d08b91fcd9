/*
 * Carries an arena battle from the start request to the return to the land. The start reply is
 * checked and kept, and then the arena scene is entered; the finish request reports the scores,
 * and its reply can open the result dialog and passes on battle pass experience. One process-wide
 * state holds the kept reply and the flags for requests under way. Those flags drop replies that
 * were not waited for and block a second start or exit. Finishing needs the kept start reply, so
 * it has to follow an accepted start.
 */
#include "game/arena/ui/ArenaBattleService.h"

#include <exception>
#include <limits>

#include "data/observables/ObservableDictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityRecords.h"
#include "game/arena/ui/ArenaCompleteDialog.h"
#include "model/Activity.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// startResp stays available after the battle ends; the next start request or Reset clears it.
struct BattleState {
    std::shared_ptr<const response::ArenaBattleStartResp> startResp;
    bool startInFlight = false;
    bool finishInFlight = false;
    bool exiting = false;
    engine::Event<const response::ArenaFinishResp&> resultArrived;
};
BattleState& State() {
    static BattleState state;
    return state;
}

void ShowArenaPanel() {
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->OnButtonShowArena();
}

// A refused or unplayable start: back to the hub with the network tip.
void BackAfterRefusal() {
    ArenaBattleService::HideLoading();
    ShowArenaPanel();
    TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
}
}  // namespace

bool ArenaBattleService::StartBattle(const std::string& otherId) {
    if (State().startInFlight) return false;
    DialogUtil::CloseAll();
    // Loading goes up after the other dialogs are closed, so that it is not among those being
    // closed.
    ShowLoading();
    SendStartRequest(otherId);
    return true;
}

void ArenaBattleService::SendStartRequest(const std::string& otherId) {
    // The previous battle's reply is dropped at once, so a finish sent while the new start is
    // pending cannot report under the old battle id.
    State().startResp.reset();
    // Raised before the request is queued, because OnStartResponse ignores a reply that finds it
    // down.
    State().startInFlight = true;
    request::ArenaBattleStartReq req;
    req.set_otherid(otherId);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kStartEvent, &req));
}

void ArenaBattleService::OnStartResponse(const ws_proto::GeneralMsgData& message) {
    if (!State().startInFlight) {
        engine::Log::Warning("arena: a start reply nobody waits for is dropped");
        return;
    }
    // Lowered before the reply is judged, so a refused or unreadable start still leaves the player
    // free to try again.
    State().startInFlight = false;
    if (message.errcode() != 1) {
        BackAfterRefusal();
        return;
    }
    auto resp = std::make_shared<response::ArenaBattleStartResp>();
    // This text is the only failure signal. The return value of IsPlayable is not looked at, so
    // that function has to fill in a reason whenever it refuses.
    std::string reason;
    if (!resp->ParseFromString(message.data())) reason = "the start reply does not decode";
    else ArenaLandBuilder::IsPlayable(*resp, &reason);
    if (!reason.empty()) {
        engine::Log::Error("arena: battle start refused: " + reason);
        BackAfterRefusal();
        return;
    }
    // Stored before the scene is entered, since the battle screen's Bind and the finish request
    // both read it from here.
    State().startResp = std::move(resp);
    EnterBattle().Forget();
}

engine::Task<void> ArenaBattleService::EnterBattle() {
    // The failure leaves the handler as text, so success and failure share one HideLoading below.
    // A cancellation is rethrown at once and skips everything after the try block.
    std::string error;
    try {
        co_await LandSceneSwitcher::EnterScene(kScene);
    } catch (const engine::OperationCanceledException&) {
        throw;  // the world ended: nothing failed and there is no one to tell
    } catch (const std::exception& e) {
        error = e.what();
    }
    HideLoading();
    if (!error.empty()) {
        engine::Log::Error(std::string("arena: entering the arena scene failed: ") + error);
        ShowArenaPanel();
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
    }
}

void ArenaBattleService::SendFinishRequest(public_::ArenaFinishType finishType) {
    const auto start = State().startResp;
    if (!start) {
        engine::Log::Warning("arena: no battle to finish");
        return;
    }
    request::ArenaBattleFinishReq req;
    req.set_battleid(start->battleid());
    req.set_otherid(start->other().userid());
    req.set_finishtype(finishType);
    const auto land = LandData();
    // Scores are optional: without the arena land, its score table or the roster, the request
    // still goes out with the ids and the finish type.
    if (land && land->NpcScores && Roster) {
        for (const auto& [npcKey, score] : *land->NpcScores) {
            const auto* athlete = Roster->Athletes().Find(npcKey);
            if (!athlete) continue;
            // Side 0 reports as self and any other side as other. Entries are keyed by the
            // athlete's Id, not by the roster key used for the lookup: roster key 7 on side 1 with
            // Id 42 and a score of 30 becomes other[42] with score 30.
            auto& map = athlete->Side != 0 ? *req.mutable_other() : *req.mutable_self();
            auto& stat = map[athlete->Id];
            stat.set_animalid(athlete->Id);
            stat.set_score(score);
        }
    }
    State().finishInFlight = true;
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kFinishEvent, &req));
}

void ArenaBattleService::OnFinishResponse(const ws_proto::GeneralMsgData& message) {
    if (!State().finishInFlight) {
        engine::Log::Warning("arena: a finish reply nobody waits for is dropped");
        return;
    }
    // Lowered before the error checks, so a failed reply does not leave the service waiting.
    State().finishInFlight = false;
    if (message.errcode() != 1) {
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
        return;
    }
    response::ArenaFinishResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Error("arena: the finish reply does not decode");
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
        return;
    }
    // Other finish types, such as a quit, open no result dialog and notify no listener, but their
    // items are still counted below.
    if (resp.finishtype() == public_::ArenaFinshType_Normal) {
        auto context = std::make_shared<ArenaCompleteContext>();
        context->Result = resp;
        DialogUtil::ShowDialog<ArenaCompleteDialog>(context, DialogShowOption::kStack);
        // The reply is a local object passed by reference, so a listener that needs it after the
        // call has to copy it.
        State().resultArrived.Invoke(resp);
    }
    // An item is recognised by one combined number, id * 100 + type: id 12 with type 3 gives 1203.
    // The counts of all matching items are added up.
    int64_t exp = 0;
    for (const auto& item : resp.item())
        if (item.id() * 100 + item.type() == kBpExpKey) {
            const int64_t count = item.count();
            // Holds the sum at the largest int64 when it would overflow: with exp at 5 and a count
            // equal to that maximum, 5 > 0 is true and the maximum is stored. Testing count > 0
            // first matters, because subtracting a negative count from the maximum would itself
            // overflow.
            exp = count > 0 && exp > std::numeric_limits<int64_t>::max() - count ? std::numeric_limits<int64_t>::max()
                                                                                 : exp + count;
        }
    std::string actId;
    if (auto activity = ActivityRecords::ByTemplate(kBattlePassTemplate); activity && activity->BasicData)
        actId = activity->BasicData->ActId;
    // Reached for each decoded reply, so exp is 0 when no item matched.
    ActivityBpUtils::SetTempGetExp(actId, exp);
}

engine::Task<void> ArenaBattleService::ExitBattle() {
    // Confirming the quit twice, or quitting while an exit is under way, must not start a second
    // scene switch.
    if (State().exiting) co_return;
    State().exiting = true;
    // The battle may have been running at double speed; without this the land would inherit it.
    SetTimeScale(1);
    DialogUtil::CloseAll();
    ShowLoading();
    std::string error;
    // A cancellation is kept and rethrown only at the very end. Rethrowing it in the handler would
    // leave the loading dialog up and exiting set, and each later exit would then return at once.
    std::exception_ptr canceled;
    try {
        co_await LandSceneSwitcher::EnterLandScene();
    } catch (const engine::OperationCanceledException&) {
        canceled = std::current_exception();  // the world ended: nothing failed
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (canceled) engine::Log::Info("arena: returning to the land canceled");
    else if (!error.empty()) engine::Log::Error("arena: returning to the land failed: " + error);
    // The panel opens while loading still covers the screen; only then is loading taken away.
    ShowArenaPanel();
    HideLoading();
    State().exiting = false;
    if (canceled) std::rethrow_exception(canceled);
}

void ArenaBattleService::ShowLoading() {
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = engine::Localization::Get("label_loading");
    DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, DialogShowOption::kToast);
}

void ArenaBattleService::HideLoading() { DialogUtil::CloseDialog<PlayGameLoadingDialog>(); }

void ArenaBattleService::SetTimeScale(int32_t scale) { engine::Time::SetTimeScale(float(scale)); }

std::shared_ptr<const response::ArenaBattleStartResp> ArenaBattleService::StartResp() { return State().startResp; }

// Turns the lookup's exception into a null result, so callers test a pointer and need no handler
// of their own.
std::shared_ptr<ArenaLandData> ArenaBattleService::LandData() {
    try {
        return HomelandContext::LandDetailAs<ArenaLandData>();
    } catch (const std::exception&) {
        return nullptr;  // the current land is not the arena's
    }
}

bool ArenaBattleService::StartInFlight() { return State().startInFlight; }
bool ArenaBattleService::FinishInFlight() { return State().finishInFlight; }
engine::Event<const response::ArenaFinishResp&>& ArenaBattleService::ResultArrived() { return State().resultArrived; }

// Lowering the flags means that replies to requests already sent are dropped when they arrive.
// Listeners on resultArrived stay registered.
void ArenaBattleService::Reset() {
    auto& state = State();
    state.startResp.reset();
    state.startInFlight = state.finishInFlight = state.exiting = false;
    Roster = nullptr;
}
