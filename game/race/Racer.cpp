/*
 * Moves one racer through a physics step and ties its parts together through one shared
 * CharacterFightData. Step goes to the current state: RacingState calls Update, while
 * FinishedState has no step of its own, so a finished racer stays stopped. Contacts reported by
 * the view change the record or add impulses, which the next Update works with. AIRacer then
 * adjusts maxSpeed from the player's progress, ready for the step after.
 */
#include "game/race/Racer.h"

#include <cmath>

#include "game/race/AIBehaviourTree.h"
#include "game/race/RacerParts.h"
#include "game/race/CharacterView.h"

// The parts keep references to the record, the buffs and each other, so speed_ and effects_ must
// exist before triggers_, and physics_ before the call that switches it off. The parameter `data`
// is empty after the move; use data_.
Racer::Racer(std::shared_ptr<CharacterFightData> data, CharacterView* view)
    : view_(view), data_(std::move(data)), impulses_(this) {
    CharacterView* v = view_.Get();
    if (v) v->Init(this, *data_);
    speed_ = std::make_unique<SpeedController>(*data_, buffs_);
    effects_ = std::make_unique<RacerEffects>(v ? v->GetTransform() : nullptr);
    states_.Add(std::make_unique<RacingState>(*this));
    states_.Add(std::make_unique<FinishedState>(*this));
    progress_ = std::make_unique<ProgressTracker>(*data_, v);
    turnMeter_ = std::make_unique<TurnRateTracker>(v, *data_);
    triggers_ = std::make_unique<TriggerResponse>(*data_, v, *effects_, buffs_, *speed_);
    physics_ = std::make_unique<PhysicsSwitch>(v ? v->Body() : nullptr, v ? v->Capsule() : nullptr);
    contacts_ = std::make_unique<ContactResponse>(*data_, impulses_, this, v);
    SetPhysicsActive(false);
}

Racer::~Racer() {
    // Init gave the view a pointer to this racer, so the view must let go of it here.
    if (view_) view_->Detach();
}

void Racer::Step(float dt) { states_.FixedTick(dt); }

// The order matters: SpeedController reads the turn rate just measured and checks for the spurt
// after the buffs have ticked, so a spurt that ends in this step no longer holds the speed.
void Racer::Update(float dt) {
    impulses_.Step();
    turnMeter_->Tick(dt);
    buffs_.Tick(dt);
    speed_->Tick(dt);
    progress_->Tick(dt);
    if (view_) view_->Tick(dt);
}

void Racer::Finish(int32_t secondsLeft, int32_t raceLength) {
    // The state change comes first and stops the racer; the finished flag then blocks new impulses
    // and keeps ProgressTracker from overwriting the progress of 1. The callback runs last, so
    // victory sees a complete record.
    SetState(RacerStateId::EmpusTerminus);
    data_->finished = true;
    data_->timeLimitSeconds = raceLength;
    data_->progress = 1;
    data_->finishRemainingSeconds = secondsLeft;
    if (view_) view_->PublishProgress(false);
    if (data_->isLocalPlayer && onPlayerFinished) onPlayerFinished();
}

void Racer::Stop() {
    impulses_.Clear();
    data_->momentum = engine::Vector3::zero;
    if (view_) view_->Stop();
    effects_->HideAll();
}

void Racer::SetPhysicsActive(bool active) { physics_->SetActive(active); }
void Racer::SetState(RacerStateId state) { states_.Change(static_cast<int32_t>(state)); }

void Racer::AddImpulse(const Impulse& impulse) {
    if (data_->finished) return;
    impulses_.Add(impulse);
}
void Racer::RemoveImpulse(Impulse* impulse) { impulses_.Remove(impulse); }
void Racer::SetExternalVelocity(const engine::Vector3& v) { data_->momentum = v; }
void Racer::AddExternalVelocity(const engine::Vector3& v) { data_->momentum += v; }
bool Racer::ObstacleAhead() const { return view_ && view_->IsObstacleAhead(); }

void Racer::OnContactEnter(const RaceContact& contact) {
    triggers_->HandleHitFeedback(contact);
    contacts_->HandleContactEnter(contact);
}
void Racer::OnContactStay(const RaceContact& contact) { contacts_->HandleContactStay(contact); }
void Racer::OnTriggerEnter(engine::Collider* other) { triggers_->HandleTrigger(other); }
void Racer::SetSpeedLines(float x) { effects_->SetSpeedEffect(x); }

void RacingState::Enter() { racer_.SetPhysicsActive(true); }
void RacingState::FixedTick(float dt) { racer_.Update(dt); }
void RacingState::Exit() { racer_.SetPhysicsActive(false); }
void FinishedState::Enter() { racer_.Stop(); }

AIRacer::AIRacer(int32_t index, std::shared_ptr<CharacterFightData> data, CharacterView* view, const Racer* player)
    : Racer(std::move(data), view),
      role(static_cast<PacingRole>(index)),
      behaviour(AIBehaviourRegistry::Instance().Get(AIBehaviourId::AIBehavior1)),
      player_(player) {}

void AIRacer::Step(float dt) {
    // Progress is brought up to date first, so Pace compares this step's value.
    Racer::Step(dt);
    if (pacing.catchUpActive)
        Pace();
    else
        Data().maxSpeed = Data().baseMaxSpeed;
}

// Each call adds to the previous maxSpeed, so a lasting gap keeps changing the limit until the
// clamp stops it. For Lead with base 10, player at 0.50 and itself at 0.48, a step adds (0.50 +
// 0.01 - 0.48) * 10 = 0.3, up to 12.5 at most.
void AIRacer::Pace() {
    auto& d = Data();
    const float p = player_ ? player_->Data().progress : 0.0f;
    const float q = d.progress;
    const float b = d.baseMaxSpeed;
    switch (role) {
        case PacingRole::Lead:
            d.maxSpeed += (p + 0.01f - q) * b;
            break;
        case PacingRole::Behind:
            d.maxSpeed += (p - 0.02f - q) * b;
            break;
        case PacingRole::Attend:
            // Within 0.001 of the player the limit is left as it is, which avoids constant small
            // corrections.
            if (q < p - 0.001f || q > p + 0.001f) d.maxSpeed += (p - 0.001f - q) * b;
            break;
    }
    if (d.maxSpeed < 0.7f * b) d.maxSpeed = 0.7f * b;
    if (d.maxSpeed > 1.25f * b) d.maxSpeed = 1.25f * b;
}

bool AIRacer::ObstacleAhead() const { return Racer::ObstacleAhead(); }
