/*
 * Runs a bird's life from view creation through idling, fright and flight to removal.
 * NextIdleState is the hub: it picks a state, turns the bird and starts a timer that calls it
 * again, until a flight, a fright or Destroy stops the timer. Data.Mode gates the events: Fall is
 * the perched mode in which the player or a photo can disturb the bird, and Fly shuts those
 * reactions out until arrival leads back to NextIdleState. Timers, tweens and view callbacks
 * capture the bird itself, so Destroy has to stop or detach them before the object goes.
 */
#include "game/birds/HomelandBird.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/survival/TriggerRelay.h"
#include "game/birds/PointPlacement.h"
#include "game/items/ItemAssets.h"
#include "game/birds/BirdOperations.h"
#include "game/app/ConfigTables.h"
#include "game/survival/SceneCameraManager.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/birds/ui/BirdView.h"
#include "model/RoleBird.h"

namespace {
// Non-owning pointers: the constructor adds a bird once its view exists, and Destroy, which the
// destructor also calls, removes it.
std::vector<HomelandBird*> gLive;

engine::Camera* WorldCamera() {
    SceneCameraManager* m = SceneCameraManager::Instance();
    return m ? m->WorldCamera() : nullptr;
}
// Being a CharacterPlayer is not enough; it must also be the one EleEntity currently names as the
// player.
bool IsPlayer(Character* c) { return c && dynamic_cast<CharacterPlayer*>(c) && c == EleEntity::Player(); }
}  // namespace

HomelandBird::HomelandBird(BirdData data) {
    Data = std::move(data);
    if (!Data.Config) {
        engine::Log::Warning("bird " + std::to_string(Data.ElementId) + ": no bird configuration; skipped");
        return;
    }
    CreateView(Data.Config->id);
    if (!View) return;
    live_ = true;
    gLive.push_back(this);
}

HomelandBird::~HomelandBird() { Destroy(); }

bool HomelandBird::HasView() const { return static_cast<bool>(View); }

void HomelandBird::CreateView(int32_t birdId) {
    const std::string key = ItemAssets::ModelKey(birdId);
    if (key.empty() || !engine::Template::IsRegistered(key)) {
        engine::Log::Warning("bird " + std::to_string(Data.ElementId) + ": no model template for bird " + std::to_string(birdId) +
                             "; skipped");
        return;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(key));
    auto* view = go ? go->GetComponent<BirdView>() : nullptr;
    // A template without a BirdView still works, because the component is added here.
    if (!view) view = go ? go->AddComponent<BirdView>() : nullptr;
    if (!view) return;
    View = engine::Ref<BirdView>(view);
    BirdViewModel model;
    // These callbacks hold a raw pointer to the bird, so the bird must not be moved or copied
    // while its view can still call them.
    model.onPlayerEnter = [this](Character* c) { OnPlayerEnter(c); };
    model.onPlayerExit = [this](Character* c) { OnPlayerExit(c); };
    model.onPlayerStay = [this](Character* c) { OnPlayerStay(c); };
    model.warningRange = Data.Config->warningRange;
    model.isRare = Data.IsRare;
    view->Init(std::move(model));
}

// May be called again: after the first call the timers and view are empty and live_ is false, so a
// second one finds nothing to undo. The destructor relies on this.
void HomelandBird::Destroy() {
    StopStateTimer();
    if (turn_) turn_->Kill();
    turn_.reset();
    if (BirdView* v = View.Get()) {
        v->StopFlight();
        // The view goes at the frame's end; its area must not call this bird until then.
        if (v->trigger) v->trigger->RemoveListener(v);
        engine::Destroy(v->GetGameObject());
    }
    View = {};
    if (live_) std::erase(gLive, this);
    live_ = false;
}

const std::vector<HomelandBird*>& HomelandBird::LiveBirds() { return gLive; }

HomelandBird* HomelandBird::FindLive(int32_t elementId) {
    // Returns the earliest registered bird when several share an id, and null when none matches.
    for (HomelandBird* b : gLive)
        if (b->Data.ElementId == elementId) return b;
    return nullptr;
}

engine::Vector3 HomelandBird::RandomYaw() { return {0, engine::Random::Range(-15.0f, 15.0f), 0}; }

bool HomelandBird::ViewInViewport() const {
    BirdView* v = View.Get();
    return v && PointPlacement::IsInViewport(WorldCamera(), v->GetTransform()->Position());
}

void HomelandBird::StopStateTimer() {
    if (stateTimer_) stateTimer_->Kill();
    stateTimer_.reset();
}

void HomelandBird::NextIdleState() {
    BirdView* v = View.Get();
    if (!v) return;
    const BirdAnimState previous = Data.State;
    // A bird in Guide mode keeps that mode; for others this ends Fly and makes them open to fright
    // again.
    if (Data.Mode != BirdMode::Guide) Data.Mode = BirdMode::Fall;
    Data.State = static_cast<BirdAnimState>(engine::Random::Range(0, 5));
    // Spinning plays at full speed, other idle states at 0.15. Leaving a spin also starts at full
    // speed, and the callback after the turn then slows it down.
    const bool spin = previous == BirdAnimState::Spin || Data.State == BirdAnimState::Spin;
    v->Play(BirdAnimTrigger(Data.State), spin ? 1.0f : 0.15f);
    if (turn_) turn_->Kill();
    engine::Transform* t = v->GetTransform();
    // With a drop point, the turn is measured from the perch's own heading, so repeated turns stay
    // within 15 degrees of it. Without one, it starts from the current heading and the turns add
    // up.
    const engine::Vector3 base = DropPoint ? DropPoint->EulerAngles() : t->EulerAngles();
    turnTo_ = engine::Quaternion::Euler(base + RandomYaw());
    turnSpinning_ = Data.State == BirdAnimState::Spin;
    // The turn is made once per view and played again towards each new direction.
    if (turn_ && turnView_.Get() == v) {
        turn_->Restart();
    } else {
        auto seq = engine::tween::NewSequence();
        const engine::Ref<engine::Transform> tr(t);
        // The lambdas read turnTo_ and turnSpinning_ from the bird when they run, not copies from
        // when the sequence was built, so a reused sequence follows the latest target. The Ref
        // checks cover a view that is already gone.
        seq->Append(engine::tween::ToFloat(
            [this, tr] {
                if (tr) turnFrom_ = tr->Rotation();
                return 0.0f;
            },
            [this, tr](const float& k) {
                if (tr) tr->SetRotation(engine::Quaternion::Slerp(turnFrom_, turnTo_, k));
            },
            1.0f, 0.2f));
        const engine::Ref<BirdView> view(v);
        seq->AppendCallback([this, view] {
            if (view) view->SetAnimSpeed(turnSpinning_ ? 1.0f : 0.15f);
        });
        seq->SetLink(v);
        turn_ = seq;
        turnView_ = view;
    }
    StopStateTimer();
    const auto found = Data.StateDurations.find(Data.State);
    // A state without a configured duration lasts one second.
    const float seconds = found == Data.StateDurations.end() ? 1.0f : found->second;
    stateTimer_ = engine::tween::DelayedCall(seconds, [this] { NextIdleState(); });
    stateTimer_->SetLink(v);
}

// Jumps only when neither the destination nor the bird is in the viewport; otherwise it flies. The
// jump leaves Mode, State and the idle timer alone, and calls onArrived before FlyTo returns.
void HomelandBird::FlyTo(engine::Vector3 position, engine::Quaternion rotation, std::function<void()> onArrived) {
    BirdView* v = View.Get();
    if (!v) return;
    if (!PointPlacement::IsInViewport(WorldCamera(), position) && !ViewInViewport()) {
        // Nobody sees the jump.
        if (turn_) turn_->Kill();
        v->GetTransform()->SetPosition(position);
        v->GetTransform()->SetRotation(rotation);
        if (onArrived) onArrived();
        return;
    }
    FlyAlong(position, std::move(onArrived));
}

void HomelandBird::FlyAlong(engine::Vector3 target, std::function<void()> onArrived) {
    BirdView* v = View.Get();
    if (!v) return;
    if (turn_) turn_->Kill();
    if (ViewInViewport())
        if (CharacterPlayer* p = EleEntity::Player()) p->PlaySound("Fly_" + std::to_string(engine::Random::Range(1, 5)), false, 1);
    Data.Mode = BirdMode::Fly;
    Data.State = BirdAnimState::Fly;
    StopStateTimer();
    const engine::Vector3 start = v->GetTransform()->Position();
    // The halving below puts the control point at the midpoint raised by half this height. From
    // (0,0,0) to (6,0,0) the distance 6 selects 10, giving control (3,5,0); the polygon of about
    // 11.66 units at spacing 2 yields 11 / 2 = 5 path points.
    const float height = (target - start).magnitude() < 4 ? 8.0f : 10.0f;
    const engine::Vector3 control = (start + target + engine::Vector3::up * height) / 2.0f;
    std::vector<engine::Vector3> path = BezierPath::SampleBySpacing(2, start, control, target);
    const float speed = engine::Random::Range(Data.FlySpeed - 1, Data.FlySpeed + 1);
    // A speed of zero or less would divide badly or give a negative time, so the duration becomes
    // 0.
    const float duration = speed > 0 ? BezierPath::Length(path) / speed : 0.0f;
    engine::Vector3 facing = target - start;
    facing = facing.magnitude() <= 0.00001f ? engine::Vector3::zero : facing.normalized();
    // Flattened after normalizing, so the bird faces level; on a slope the vector is shorter than
    // 1, and it is zero when target and start coincide.
    facing.y = 0;
    v->FlyPath(std::move(path), duration, facing, [this, onArrived = std::move(onArrived)] {
        // Idling resumes first, so onArrived already sees the bird out of Fly mode, and whatever
        // it starts is not overwritten by a new idle state.
        NextIdleState();
        if (onArrived) onArrived();
    });
}

void HomelandBird::OnPlayerEnter(Character* character) {
    if (!IsPlayer(character) || Data.Mode == BirdMode::Fly || !ViewInViewport()) return;
    const std::string prefix = Data.IsRare ? "Rare_" : "Normal_";
    character->PlaySound(prefix + std::to_string(engine::Random::Range(1, 4)), false, 0.7f);
}

void HomelandBird::OnPlayerExit(Character*) {
    if (Data.Mode == BirdMode::Fall) NextIdleState();
}

void HomelandBird::OnPlayerStay(Character* character) {
    BirdView* v = View.Get();
    if (!v || !live_ || Data.Mode != BirdMode::Fall || !IsPlayer(character) || !Data.Config) return;
    const float range = Data.Config->warningRange;
    // Compares squared distances to avoid a square root: a warning range of 3 reacts up to a
    // squared distance of 9.
    if ((character->GetTransform()->Position() - v->GetTransform()->Position()).sqrMagnitude() > range * range) return;
    // Stopped so that the pending idle change does not replace the jump.
    StopStateTimer();
    Data.State = BirdAnimState::Jump;
    v->Play("Jump", 1);
    if (Data.OnFlee) Data.OnFlee(this);
    BirdOperations::SendBirdTerrify(1);
}

void HomelandBird::OnPhotographed() {
    // Only a perched live bird reacts: one already fleeing or gone is not sent off again.
    if (!live_ || !View || Data.Mode != BirdMode::Fall) return;
    if (engine::Random::Value() < Data.FleeChance) {
        if (Data.OnFlee) Data.OnFlee(this);
    } else {
        // Each photo the bird sits through makes the next one riskier: a chance of 0.2 with a step
        // of 0.1 becomes 0.3.
        Data.FleeChance += Data.FleeChanceStep;
    }
}

void GuideBird::Init(BirdView* view) {
    View = engine::Ref<BirdView>(view);
    // Starts from a blank record; Config stays null when the tables, the guide entry or its bird
    // are absent.
    Data = BirdData{};
    Data.Mode = BirdMode::Guide;
    const auto& birds = ConfigTables::Birds;
    if (birds && birds->birdGuide)
        if (const auto* cfg = birds->birdBasicCfg.Find(birds->birdGuide->birdId)) Data.Config = *cfg;
}

// A guide bird is used up by its photo: the view is destroyed, and clearing the reference makes a
// further call do nothing.
void GuideBird::OnPhotographed() {
    if (BirdView* v = View.Get()) engine::Destroy(v->GetGameObject());
    View = {};
}
