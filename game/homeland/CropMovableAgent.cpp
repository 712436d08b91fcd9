/*
 * Moves the creature with a small state machine: while `hitState` is Normal, Update fires the
 * wander timer, feeds the speed to the path agent and turns an arrival into the next idle. Wander
 * and RunAway both go through MoveTo, so either kind of walk ends in that arrival step. Hit takes
 * the position away from Update and hands it to two tween sequences, and the callbacks of the hop
 * sequence lead `hitState` from Fly through Wait back to Normal.
 */
#include "game/homeland/CropMovableAgent.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShapes.h"
#include "game/kit/EffectPool.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/ui/DecorationViews.h"

using engine::Vector3;
namespace tw = engine::tween;

void CropMovableAgent::Awake() {
    if (!pathfind) pathfind = GetComponent<CharacterPathfind>();
    if (!anim) anim = GetComponent<AnimalAnim>();
}

void CropMovableAgent::Update() {
    if (hitState != HitState::Normal) return;  // knocked back: the tweens move it
    // Cleared before Wander runs, so one setting fires once. A timer that runs out during a knock
    // fires on the first frame back in Normal.
    if (wanderAt_ >= 0 && engine::Time::UnscaledTime() >= wanderAt_) {
        wanderAt_ = -1;
        Wander();
    }
    if (pathfind) pathfind->SetSpeed(speed);
    // The `moving` test lets an arrival count once: without it a standing agent would set the
    // timer anew each frame and the wander would never come due.
    if (moving && IsArrived()) {
        StopMoving();
        WanderAfter(engine::Random::Range(2.0f, 4.0f));
    }
}

void CropMovableAgent::WanderAfter(float seconds) { wanderAt_ = engine::Time::UnscaledTime() + seconds; }

void CropMovableAgent::PlayAnim(int32_t hash, float animSpeed) {
    if (!anim) return;
    anim->SetSpeed(animSpeed);
    anim->SetTrigger(hash);
}

void CropMovableAgent::SetAvoidancePriority(int priority) {
    avoidancePriority = priority;
    if (pathfind) pathfind->SetAvoidancePriority(priority);
}

// False without a path agent, so the arrival step in Update never runs then.
bool CropMovableAgent::IsArrived() const { return pathfind && pathfind->HasArrived(); }

void CropMovableAgent::MoveTo(const Vector3& p) {
    moving = true;
    target = p;
    if (pathfind) pathfind->SetDestination(p);
}

void CropMovableAgent::StopMoving() {
    moving = false;
    target = GetTransform()->Position();
    if (pathfind) pathfind->Stop();
    if (anim) PlayAnim(anim->Idle01HashKey, 1.5f);
}

// Makes up to five random tries and takes the first walkable point more than 1 unit from where the
// agent stands, so that a wander is a visible walk. If all fail, the current position is the
// answer.
Vector3 CropMovableAgent::WanderPoint() const {
    const Vector3 own = GetTransform()->Position();
    engine::NavMeshHit hit;
    for (int i = 0; i < 5; ++i) {
        bool found;
        if (limitRadius > 0) {
            // With `home` at x 10 and `limitRadius` 3, candidates have x from 7 to 13. Without a
            // home the square is centred on the agent itself.
            const Vector3 centre = home ? home->Position() : own;
            const Vector3 p = centre + Vector3{engine::Random::Range(-limitRadius, limitRadius), 0,
                                               engine::Random::Range(-limitRadius, limitRadius)};
            found = engine::NavMesh::SamplePosition(p, &hit, limitRadius, engine::NavMesh::kAllAreas);
        } else {
            // Free roaming keeps to the areas the path agent may walk.
            const int32_t mask = pathfind ? pathfind->area_mask : engine::NavMesh::kAllAreas;
            found = engine::NavMesh::SamplePosition(own + engine::Random::InsideUnitSphere() * moveRange, &hit, moveRange, mask);
        }
        if (found && Vector3::Distance(hit.position, own) > 1) return hit.position;
    }
    return own;
}

void CropMovableAgent::Wander() {
    speed = wanderSpeed;
    MoveTo(WanderPoint());
    if (anim) PlayAnim(anim->MoveHashKey, 1.5f);
}

void CropMovableAgent::RunAway(const Vector3& from) {
    // A wander still pending would cut the flight short; the arrival sets the next one.
    wanderAt_ = -1;
    ++flights;
    lastThreat = from;
    speed = runawaySpeed;
    const Vector3 own = GetTransform()->Position();
    const Vector3 away = own - from;
    // A threat on the very same spot gives no direction, and zero avoids normalizing a vector of
    // almost no length.
    const Vector3 dir = away.magnitude() > 1e-5f ? away.normalized() : Vector3::zero;
    const int32_t mask = pathfind ? pathfind->area_mask : engine::NavMesh::kAllAreas;
    const Vector3 first = own + dir * runawayMoveRange;
    Vector3 goal = first;
    engine::NavMeshHit hit;
    // Agent at x 0 and threat at x 3: the first choice is x -12, the second x 12, past the threat.
    // If neither is near the mesh, the unsampled first point stays the goal.
    if (engine::NavMesh::SamplePosition(first, &hit, runawayMoveRange, mask) && Vector3::Distance(hit.position, own) > 1 &&
        pathfind && pathfind->CanReach(hit.position)) {
        goal = hit.position;
    } else if (engine::NavMesh::SamplePosition(own - dir * runawayMoveRange, &hit, runawayMoveRange, mask)) {
        goal = hit.position;
    }
    MoveTo(goal);
    if (anim) PlayAnim(anim->RunHashKey, 3.5f);
}

Vector3 CropMovableAgent::LandingPoint(const Vector3& hitter) const {
    const Vector3 own = GetTransform()->Position();
    Vector3 dir = own - hitter;
    dir.y = 0;
    const float len = dir.magnitude();
    if (len <= 1e-5f) return own;  // hit from where it stands: no direction to fly in
    // Measured from the hitter, not from the agent: with the hitter at x 0, the agent at x 2 and a
    // distance of 5, it lands at x 5 and slides 3.
    Vector3 landing = hitter + dir / len * knockDistance;
    landing.y = 0;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(landing, &hit, 1.0f, engine::NavMesh::kAllAreas)) return landing;
    // The search widens by 1 each try, so a `landSearchRadius` of 3 gives three random tries, at
    // radius 1, 2 and 3.
    for (float r = 1; r <= landSearchRadius; r += 1)
        if (engine::NavMesh::SamplePosition(landing + engine::Random::InsideUnitSphere() * r, &hit, 1.0f, engine::NavMesh::kAllAreas))
            return hit.position;
    return own;
}

bool CropMovableAgent::Hit(const Vector3& hitter) {
    // Only Fly refuses a hit; a stunned agent in Wait can be knocked again.
    if (hitState == HitState::Fly) return false;
    hitState = HitState::Fly;
    if (pathfind) pathfind->Stop();
    if (anim) PlayAnim(anim->Idle01HashKey, 1.5f);
    const Vector3 landing = LandingPoint(hitter);
    if (pathfind) {
        pathfind->SetDestination(landing);
        pathfind->Stop();  // the slide moves it; the path agent resumes after the stun
    }
    engine::Transform* t = GetTransform();
    // Must come before the new sequences: after a hit during the stun, the old hop sequence would
    // otherwise set Normal in the middle of the new flight.
    KillTweens();
    slideSequence_ = tw::NewSequence();
    // The slide writes x and z and keeps the current y, while the hop writes y alone, so both can
    // run at once without undoing each other.
    slideSequence_->Append(tw::ToVector3([t] { return t->Position(); },
                                         [t](const Vector3& p) { t->SetPosition({p.x, t->Position().y, p.z}); },
                                         {landing.x, 0, landing.z}, knockDuration)
                               ->SetEase(tw::Ease::OutQuad)
                               .shared_from_this());
    slideSequence_->SetLink(GetGameObject());
    auto y = [t] { return t->Position().y; };
    auto setY = [t](const float& v) { t->SetPosition({t->Position().x, v, t->Position().z}); };
    const float half = knockDuration / 2;
    hopSequence_ = tw::NewSequence();
    hopSequence_->Append(tw::ToFloat(y, setY, t->Position().y + jumpHeight, half)->SetEase(tw::Ease::OutQuad).shared_from_this());
    engine::Ref<CropMovableAgent> self(this);
    // With a `knockDuration` of 0.6 the top is reached at 0.3 s and the mark shows at 0.5 s,
    // shortly before the landing at 0.6 s.
    hopSequence_->AppendCallback([self, delay = knockDuration / 3] {
        // The stun mark shows a third of the knock after the top of the hop.
        auto* a = self.Get();
        if (!a) return;
        a->stunCall_ = tw::DelayedCall(delay, [self] {
            if (auto* b = self.Get()) EffectPool::Play("HCFX_Stun", {0, 1.8f, 0}, b->GetTransform(), 0.7f);
        });
        a->stunCall_->SetLink(a->GetGameObject());
    });
    hopSequence_->Append(tw::ToFloat(y, setY, landing.y, half)->SetEase(tw::Ease::InQuad).shared_from_this());
    hopSequence_->AppendCallback([self] {
        if (auto* a = self.Get()) a->hitState = HitState::Wait;
    });
    hopSequence_->AppendInterval(stunPause);
    // The one place that sets Normal again, 1.8 s after the hit with the default values. Killing
    // this sequence without starting another leaves Update switched off.
    hopSequence_->AppendCallback([self] {
        auto* a = self.Get();
        if (!a) return;
        if (a->pathfind) a->pathfind->SetAgentState(true, false);
        a->hitState = HitState::Normal;
    });
    hopSequence_->SetLink(GetGameObject());
    return true;
}

// `stunCall_` is a tween of its own, not part of the hop sequence, so it has to be killed
// separately.
void CropMovableAgent::KillTweens() {
    for (auto* s : {&slideSequence_, &hopSequence_, &stunCall_})
        if (*s) (*s)->Kill(false), s->reset();
}

void CropMovableAgent::OnDestroy() { KillTweens(); }
