/*
 * Owns one race at a time through a RaceController. StartGame checks the character table and the
 * event bus, builds the field and moves into the countdown, after which the three step methods
 * pass time on. Two members carry the state: running_ gates the steps, while controller_ outlives
 * it after Stop and is dropped by StopGame or replaced by the next StartGame. State changes that
 * arrive with no controller are ignored.
 */
#include "game/race/RuzadAzurUrazade.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/race/RaceController.h"
#include "game/race/RaceEvents.h"
#include "game/race/Racer.h"
#include "game/race/TrackBuilder.h"
#include "game/race/RaceStateMachine.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/survival/CharacterModel.h"
#include "proto/public/public.pb.h"

namespace {
// Looks the manager up at call time instead of holding it, so a finish reported after the manager
// has gone does nothing.
void PlayerFinished() {
    if (auto* m = RuzadAzurUrazade::Instance()) m->ChangeState(static_cast<int32_t>(RaceStateId::GameVictory));
}
}  // namespace

RuzadAzurUrazade::RuzadAzurUrazade() = default;
RuzadAzurUrazade::~RuzadAzurUrazade() = default;

std::string RuzadAzurUrazade::SceneName() { return "MiniGameScene_" + std::to_string(kSceneIndex); }

bool RuzadAzurUrazade::StartGame() {
    if (running_) return true;
    buildError_.clear();
    if (!CharacterModelTable::EnsureLoaded(&buildError_)) {
        engine::Log::Error("race: " + buildError_ + "; back to the land");
        if (EnterLandScene) EnterLandScene(nullptr);
        return false;
    }
    // Comes before the controller is made, so this exit has nothing to dispose, unlike a failed
    // Build below.
    if (!RaceEvents::Bus()) {
        buildError_ = "no event bus";
        engine::Log::Error("race: no event bus; back to the land");
        if (EnterLandScene) EnterLandScene(nullptr);
        return false;
    }
    Racer::onPlayerFinished = &PlayerFinished;
    settleNumber_ = 0;
    controller_ = std::make_unique<RaceController>();
    AddRacePhases(*controller_);
    controller_->Builder().trackOverride = trackOverride ? trackOverride : fixedTrack;
    if (!controller_->Build()) {
        // Copied out first, since the builder's error goes away with the controller.
        buildError_ = controller_->Builder().error;
        controller_->Dispose();
        controller_.reset();
        if (EnterLandScene) EnterLandScene(nullptr);
        return false;
    }
    running_ = true;
    controller_->ChangeState(static_cast<int32_t>(RaceStateId::StartCountdown));
    return true;
}

// Reached from OnLeave and again from OnDestroy: the second call finds no controller and just sets
// the time scale to 1 again.
void RuzadAzurUrazade::StopGame() {
    if (controller_) Stop();
    controller_.reset();
    engine::Time::SetTimeScale(1);
}

void RuzadAzurUrazade::ChangeState(int32_t state) {
    if (controller_) controller_->ChangeState(state);
}

void RuzadAzurUrazade::ReturnToPreviousState() {
    if (controller_) controller_->ReturnToPreviousState();
}

Racer* RuzadAzurUrazade::PlayerLogic() const { return controller_ ? controller_->Context().Player() : nullptr; }

void RuzadAzurUrazade::Stop() {
    running_ = false;
    if (!controller_) {
        engine::Log::Error("没有战斗对象FightLogic，请检查");
        return;
    }
    controller_->Dispose();
    engine::Time::SetTimeScale(1);
}

void RuzadAzurUrazade::FightReStart(std::function<void(const std::string&)> done) {
    if (running_) Stop();
    if (!EnterScene) {
        if (done) done("no scene router");
        return;
    }
    EnterScene(SceneName(), std::move(done));
}

void RuzadAzurUrazade::FixedUpdate() {
    if (running_ && controller_) controller_->FixedTick(engine::Time::FixedDeltaTime());
}
void RuzadAzurUrazade::Update() {
    if (running_ && controller_) controller_->Tick(engine::Time::DeltaTime());
}
void RuzadAzurUrazade::LateUpdate() {
    if (running_ && controller_) controller_->LateTick(engine::Time::DeltaTime());
}

// A send number of 0 leaves the guard open, so a later call would send again.
void RuzadAzurUrazade::SendSettle(int32_t rank) {
    if (settleNumber_ != 0) return;  // one result per race
    settleNumber_ = GameplayRankUtil::SendSettle(public_::GameTypeRace, rank);
}
