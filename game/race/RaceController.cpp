/*
 * Runs one race: builds the track and its field, forwards each tick to the current state, and
 * keeps ranks, pacing and finishes up to date. A racing phase steps the racers, then ranks them,
 * then sets the AI pacing from those ranks. Finishes arrive over the event bus from `EndPoint` and
 * fix a racer's place, after which ranking leaves it alone. The context holds the shared records,
 * and the controller destroys the field's objects at the end.
 */
#include "game/race/RaceController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/RaceEvents.h"
#include "game/race/Racer.h"
#include "game/race/TrackBuilder.h"
#include "game/race/RaceStates.h"
#include "game/race/CharacterView.h"
#include "game/survival/CharacterModel.h"

Racer* RaceContext::Find(int32_t id) const {
    auto it = racers.find(id);
    return it == racers.end() ? nullptr : it->second.get();
}

bool RaceContext::IsFinished(int32_t id) const { return std::find(finished.begin(), finished.end(), id) != finished.end(); }

// The pacing ceiling is drawn once per phase object, so it stays constant while that phase steps.
RacePhaseBase::RacePhaseBase(RaceController& controller)
    : controller_(controller), pacingCeiling_(engine::Random::Range(0.6f, 0.8f)) {}

// The order matters: ranks need this step's progress, and pacing looks for the racer that has just
// been given rank 1.
void RacePhaseBase::StepRacers(float dt) {
    for (IRaceStepper* s : controller_.Context().steppers) s->Step(dt);
    controller_.UpdateRanks();
    controller_.UpdatePacing(pacingCeiling_);
}

RaceController::RaceController() : builder_(std::make_unique<TrackBuilder>(context_)), states_(std::make_unique<RaceStateMachine>()) {
    scratch_.reserve(8);
    bus_ = RaceEvents::Bus();
    if (bus_) {
        bus_->Subscribe<SpurtRequestEvent>(EventHandler<SpurtRequestEvent>(this, &RaceController::OnSpurtRequest));
        bus_->Subscribe<RacerFinishedEvent>(EventHandler<RacerFinishedEvent>(this, &RaceController::OnRacerFinished));
        subscribed_ = true;
    }
}

RaceController::~RaceController() {
    // Unsubscribes and enters the closing state while the racers still exist. Their objects are
    // collected next, since the views are reached through the racers, and destroyed only after the
    // context has let go of them.
    Dispose();
    // The race owns its field: the racers' objects, the road blocks and the track go with it.
    std::vector<engine::GameObject*> field;
    for (const auto& [id, r] : context_.racers)
        if (r->View()) field.push_back(r->View()->GetGameObject());
    context_.racers.clear();
    context_.steppers.clear();
    for (auto& go : context_.spawned)
        if (go) field.push_back(go.Get());
    if (context_.trackRoot) field.push_back(context_.trackRoot.Get());
    for (auto* go : field) engine::Destroy(go);
}

bool RaceController::Build() {
    // Short-circuits: a failed step skips the later ones and the scenery, and what was already
    // spawned stays until the destructor clears it.
    if (!builder_->BuildTrack() || !builder_->SpawnPlayer() || !builder_->SpawnAIRacers()) return false;
    context_.finished.reserve(context_.racers.size());  // a finish in the race allocates nothing
    builder_->SpawnBirds();
    builder_->SpawnCows();
    builder_->SpawnHens();
    builder_->SpawnGold();
    builder_->SpawnBlocks();
    return true;
}

void RaceController::ChangeState(int32_t state) { states_->ChangeState(state); }
void RaceController::ReturnToPreviousState() { states_->RevertState(); }
int32_t RaceController::CurrentState() const { return states_->CurrentState(); }
void RaceController::FixedTick(float dt) { states_->FixedTick(dt); }
void RaceController::Tick(float dt) { states_->Tick(dt); }
void RaceController::LateTick(float dt) { states_->LateTick(dt); }

void RaceController::Dispose() {
    // The destructor calls this again after an explicit call; the flag keeps the unsubscribing to
    // a single time.
    if (subscribed_ && bus_) {
        bus_->Unsubscribe<SpurtRequestEvent>(EventHandler<SpurtRequestEvent>(this, &RaceController::OnSpurtRequest));
        bus_->Unsubscribe<RacerFinishedEvent>(EventHandler<RacerFinishedEvent>(this, &RaceController::OnRacerFinished));
    }
    subscribed_ = false;
    states_->ChangeState(static_cast<int32_t>(RaceStateId::BattleOver));
}

// Running racers by progress, highest first, ties in creation order, placed after the finished.
void RaceController::UpdateRanks() {
    scratch_.clear();
    for (IRaceStepper* s : context_.steppers) {
        // Unchecked cast: whatever is put in `steppers` must be a `Racer`.
        auto* r = static_cast<Racer*>(s);
        if (!context_.IsFinished(r->Data().characterId)) scratch_.push_back(r);
    }
    // Furthest first, ties in stepping order. An insertion sort: stable without the temporary
    // buffer std::stable_sort takes on every call, and a handful of racers arrive nearly sorted.
    for (size_t i = 1; i < scratch_.size(); ++i) {
        Racer* r = scratch_[i];
        size_t j = i;
        for (; j > 0 && scratch_[j - 1]->Data().progress < r->Data().progress; --j) scratch_[j] = scratch_[j - 1];
        scratch_[j] = r;
    }
    const int32_t done = static_cast<int32_t>(context_.finished.size());
    // With one racer finished and progress 0.3, 0.5, 0.5 in stepping order, the second gets rank
    // 2, the third 3 and the first 4.
    for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i]->Data().rank = static_cast<int32_t>(i) + done + 1;
}

void RaceController::UpdatePacing(float ceiling) {
    float leader = 0;
    for (const auto& [id, r] : context_.racers)
        if (r->Data().rank == 1) leader = r->Data().progress;
    // With a ceiling of 0.7, a leader at 0.5 turns catch-up on, while 0.1 or 0.75 turns it off. If
    // nobody holds rank 1, the leader counts as 0 and it is off.
    const bool active = leader >= 0.2f && leader <= ceiling;
    for (const auto& [id, r] : context_.racers)
        if (auto* ai = dynamic_cast<AIRacer*>(r.get())) ai->pacing.catchUpActive = active;
}

void RaceController::OnRacerFinished(const RacerFinishedEvent& e) {
    Racer* racer = context_.Find(e.racerId);
    if (!racer) {
        engine::Log::Warning("race: a finish of unknown racer " + std::to_string(e.racerId) + " ignored");
        return;
    }
    // A racer finishes once: its place is settled and its first record kept.
    if (context_.IsFinished(e.racerId)) return;
    context_.finished.push_back(e.racerId);
    // The place is the list's new length: after two earlier finishes this racer is third.
    racer->Data().rank = static_cast<int32_t>(context_.finished.size());
    racer->Finish(context_.timeLeft, context_.totalTime);
}

void RaceController::OnSpurtRequest(const SpurtRequestEvent&) {
    Racer* player = context_.Player();
    if (!player) return;
    auto buff = std::make_shared<SpurtBuff>();
    buff->owner = player;
    buff->duration = RaceConstants::spurtDurationMs;
    player->AddBuff(std::move(buff));
}

// Layer and view are read from the touching collider's own object, so the view must sit beside
// that collider. Repeated crossings count in `restarts` and publish again; `OnRacerFinished` drops
// the duplicates.
void EndPoint::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->GetGameObject();
    const std::string layer = engine::LayerMask::LayerToName(go->Layer());
    if (layer != "Player" && layer != "Turbo_AI") return;
    auto* view = go->GetComponent<CharacterView>();
    if (!view) {
        engine::Log::Warning("race: a body crossed the finish without a racer view");
        return;
    }
    ++restarts;
    if (EventBus* bus = RaceEvents::Bus()) bus->Publish(RacerFinishedEvent{view->RacerId()});
}
