/*
 * Drives a battle as a chain of coroutines in which each stage starts the next: introduction,
 * countdown, battle clock, finish. They wait on tokens of one shared cancellation source, so
 * StopRoutines ends whichever stage is pending. After each applied operation the crops are
 * examined too, which can finish the battle before the clock does. Both ways meet in
 * FinishNormally, where the land's BattleRunning flag decides whether there is still a battle to
 * end.
 */
#include "game/arena/ArenaMatchFlow.h"

#include "data/observables/ObservableDictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Waits.h"
#include "foundation/kit/TimeKit.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/homeland/LandDetail.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "proto/game/response.pb.h"

// The coroutines hold their own copy of the alive_ pointer. It is set to false before the cancel,
// so one that resumes during or after destruction can tell without touching a member.
ArenaMatchFlow::~ArenaMatchFlow() {
    *alive_ = false;
    StopRoutines();
}

// Must precede ShowBeforeBattle, which can raise the running flag only on a land it has. The
// roster is not owned and has to stay valid while the flow may use it.
void ArenaMatchFlow::Init(std::shared_ptr<ArenaLandData> land, ArenaNpcRoster* roster) {
    land_ = std::move(land);
    roster_ = roster;
    CollectCropIds();
}

// Cancels the pending waits and nothing more: no finish request is sent, and the land, roster and
// crop ids are kept.
void ArenaMatchFlow::Release() { StopRoutines(); }

void ArenaMatchFlow::CollectCropIds() {
    cropIds_.clear();
    if (!land_) return;
    for (const auto& [id, profile] : land_->ElementProfiles)
        if (profile && profile->attr && profile->attr->eleType == kCropType && profile->basic) cropIds_.push_back(profile->basic->id);
}

void ArenaMatchFlow::ShowBeforeBattle(std::shared_ptr<const response::ArenaBattleStartResp> resp) {
    startResp_ = std::move(resp);
    if (land_) land_->BattleRunning = true;
    StopRoutines();
    routines_.emplace();
    IntroRoutine(routines_->Token()).Forget();
}

engine::Task<void> ArenaMatchFlow::IntroRoutine(engine::CancellationToken token) {
    auto alive = alive_;
    try {
        co_await engine::Delay(kIntroSeconds, engine::DelayType::Scaled, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (*alive) StartCountdown();
}

void ArenaMatchFlow::StartCountdown() {
    if (!routines_) routines_.emplace();
    CountdownRoutine(routines_->Token()).Forget();
}

// Shows 2 at once, 1 after one second and 0 after two, and the battle begins right after the 0.
engine::Task<void> ArenaMatchFlow::CountdownRoutine(engine::CancellationToken token) {
    auto alive = alive_;
    CountdownShown.Invoke(2);
    try {
        for (int32_t counter = 0; counter < 2; ++counter) {
            co_await engine::Delay(1.0, engine::DelayType::Scaled, token);
            if (!*alive) co_return;
            CountdownShown.Invoke(1 - counter);
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    BeginBattle();
}

void ArenaMatchFlow::BeginBattle() {
    AudioController::Instance().StartMusicByKey(kBattleMusic);
    if (roster_) roster_->EnableAll();
    HudShown.Invoke();
    const int32_t speed = GameOptions::Instance().BattleSpeed();
    engine::Time::SetTimeScale(speed == 2 ? 2.f : 1.f);
    // The clock last: a battle time of 0 ends the battle at once, and the end's time scale of 1
    // must not be overwritten by the battle speed.
    if (!routines_) routines_.emplace();
    ClockRoutine(routines_->Token()).Forget();
}

// With a battleTime of 3 it shows 3, 2, 1, 0 and then finishes. With 0, or without a response, the
// loop is skipped and the finish runs inside the BeginBattle call.
engine::Task<void> ArenaMatchFlow::ClockRoutine(engine::CancellationToken token) {
    auto alive = alive_;
    const int32_t battleTime = startResp_ ? startResp_->battletime() : 0;
    ClockShown.Invoke(battleTime);
    try {
        for (int32_t elapsed = 0; elapsed < battleTime; ++elapsed) {
            co_await engine::Delay(1.0, engine::DelayType::Scaled, token);
            if (!*alive) co_return;
            ClockShown.Invoke(battleTime - elapsed - 1);
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    FinishNormally();
}

void ArenaMatchFlow::StopRoutines() {
    if (!routines_) return;
    // The source is moved out before the cancel, so code that runs in response finds routines_
    // already empty and cannot cancel it a second time.
    auto routines = std::move(*routines_);
    routines_.reset();
    routines.Cancel();
}

void ArenaMatchFlow::FinishNormally() {
    StopRoutines();
    if (!land_ || !land_->BattleRunning) return;
    // Cleared before the calls below, so a finish triggered from within them returns at the test
    // above.
    land_->BattleRunning = false;
    if (roster_) roster_->StopAll();
    engine::Time::SetTimeScale(1.f);
    ArenaBattleService::SendFinishRequest(public_::ArenaFinshType_Normal);
}

void ArenaMatchFlow::OnAfterOperate(const response::ElementOperateResp&) {
    for (int32_t id : cropIds_)
        if (IsCropOpen(id)) return;
    FinishNormally();
}

// Missing product data closes a crop, while a missing profile or stage configuration leaves it
// open.
bool ArenaMatchFlow::IsCropOpen(int32_t elementId) const {
    if (!land_ || !land_->LocalData || !land_->LocalData->eleProduct) return false;
    const auto* found = land_->LocalData->eleProduct->productMap.Find(elementId);
    if (!found || !*found) return false;
    const auto& stage = **found;
    if (stage.productInfoMap.Count() == 0) return false;
    // Slots at 3 of 3 and 1 of 2 keep the crop open; 3 of 3 and 2 of 2 close it. Null slots are
    // ignored.
    bool allFull = true;
    for (const auto& [key, info] : stage.productInfoMap)
        if (info && info->productCnt.Value() < info->allProductCnt.Value()) allFull = false;
    if (allFull) return false;
    if (stage.endTime.Value() > TimeKit::GetServerTime()) return false;  // still growing
    const auto* profile = land_->ElementProfiles.Find(elementId);
    if (!profile || !*profile || !(*profile)->attr || !(*profile)->attr->productStage) return true;  // no producer profile
    const auto* cfg = (*profile)->attr->productStage->productStages.Find(stage.stage.Value());
    // A stage the configuration does not hold is left to the clock.
    if (!cfg || !*cfg) return true;
    // A configured stage with no successor (nextStage 0) counts as closed.
    return (*cfg)->nextStage != 0;
}
