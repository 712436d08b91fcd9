#include "game/race/Racer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/kit/ClockUtils.h"
#include "game/race/AIBehaviourTree.h"
#include "game/race/RacerParts.h"
#include "game/race/CharacterView.h"

Impulse::Impulse(engine::Vector3 v, float seconds, IImpulseTarget* o) : remaining(v), owner(o) {
    const float fixed = engine::Time::FixedDeltaTime();
    const float steps = fixed > 0 ? seconds / fixed : 1.0f;
    perStep = v.magnitude() <= 0.00001f || steps <= 0 ? engine::Vector3::zero : v / steps;
}

bool Impulse::Step() {
    remaining -= perStep;
    return remaining.magnitude() <= 0.1f;
}

void ImpulseSet::Remove(const Impulse* impulse) {
    if (impulse < items_.data() || impulse >= items_.data() + items_.size()) return;
    items_.erase(items_.begin() + (impulse - items_.data()));
}

void ImpulseSet::Step() {
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].Step()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!target_) return;
    target_->SetExternalVelocity(engine::Vector3::zero);
    for (const auto& i : items_) target_->AddExternalVelocity(i.remaining);
}

void BuffBase::Begin() { startTime = ClockUtils::NowMilliseconds(); }

void BuffList::Add(std::shared_ptr<BuffBase> buff) {
    if (!buff) return;
    auto& list = buffs_[buff->name];
    if (!list.empty()) return;
    list.push_back(buff);
    buff->Begin();
}

void BuffList::Tick(float dt) {
    for (auto& [name, list] : buffs_) {
        for (size_t i = list.size(); i-- > 0;) {
            auto buff = list[i];
            buff->Tick(dt);
            if (ClockUtils::NowMilliseconds() - buff->startTime >= buff->duration) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                buff->End();
            }
        }
    }
}

void BuffList::Remove(const std::string& name) {
    auto it = buffs_.find(name);
    if (it == buffs_.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        auto buff = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        buff->End();
    }
}

bool BuffList::Has(const std::string& name) const {
    auto it = buffs_.find(name);
    return it != buffs_.end() && !it->second.empty();
}

Racer::Racer(std::shared_ptr<CharacterFightData> data, CharacterView* view)
    : view_(view), data_(std::move(data)), impulses_(this) {
    CharacterView* v = view_.Get();
    if (v) v->Init(this, *data_);
    speed_ = std::make_unique<SpeedController>(*this);
    effects_ = std::make_unique<RacerEffects>(v ? v->GetTransform() : nullptr);
    states_.Add(std::make_unique<RacingState>(*this));
    states_.Add(std::make_unique<FinishedState>(*this));
    progress_ = std::make_unique<ProgressTracker>(*data_, v);
    turnMeter_ = std::make_unique<TurnRateTracker>(v, *this);
    triggers_ = std::make_unique<TriggerResponse>(*this);
    physics_ = std::make_unique<PhysicsSwitch>(v ? v->Body() : nullptr, v ? v->Capsule() : nullptr);
    contacts_ = std::make_unique<ContactResponse>(*this, v);
    SetPhysicsActive(false);
}

Racer::~Racer() {
    if (view_) view_->Detach();
}

void Racer::Step(float dt) { states_.FixedTick(dt); }

void Racer::Update(float dt) {
    impulses_.Step();
    turnMeter_->Tick(dt);
    buffs_.Tick(dt);
    speed_->Tick(dt);
    progress_->Tick(dt);
    if (view_) view_->Tick(dt);
}

void Racer::Finish(int32_t secondsLeft, int32_t raceLength) {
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

AIRacer::AIRacer(int32_t index, std::shared_ptr<CharacterFightData> data, CharacterView* view, const Racer* player)
    : Racer(std::move(data), view),
      role(static_cast<PacingRole>(index)),
      behaviour(AIBehaviourRegistry::Instance().Get(AIBehaviourId::AIBehavior1)),
      player_(player) {}

void AIRacer::Step(float dt) {
    Racer::Step(dt);
    if (pacing.catchUpActive)
        Pace();
    else
        Data().maxSpeed = Data().baseMaxSpeed;
}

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
            if (q < p - 0.001f || q > p + 0.001f) d.maxSpeed += (p - 0.001f - q) * b;
            break;
    }
    if (d.maxSpeed < 0.7f * b) d.maxSpeed = 0.7f * b;
    if (d.maxSpeed > 1.25f * b) d.maxSpeed = 1.25f * b;
}

bool AIRacer::ObstacleAhead() const { return Racer::ObstacleAhead(); }
