/*
 * Moves a creature in a loop of walking, resting and walking again, which a threat can interrupt.
 * Wander and RunAway choose a speed and a goal and hand it to MoveTo; Update pushes the speed to
 * the pathfinder each frame, notices the arrival and schedules the next walk through wanderAt_.
 */
#include "game/homeland/elements/CropMovableAgent.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/core/Time.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/actors/DecorationViews.h"

using engine::Vector3;

void CropMovableAgent::Awake() {
    if (!pathfind) pathfind = GetComponent<CharacterPathfind>();
    if (!anim) anim = GetComponent<AnimalAnim>();
}

void CropMovableAgent::Update() {
    // A negative wanderAt_ means nothing is scheduled. It is cleared before Wander so that one
    // request starts one walk; the clock is unscaled, so time scaling does not stretch the rest.
    if (wanderAt_ >= 0 && engine::Time::UnscaledTime() >= wanderAt_) {
        wanderAt_ = -1;
        Wander();
    }
    if (pathfind) pathfind->SetSpeed(speed);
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

// Without a pathfinder nothing ever arrives, so moving then stays set until StopMoving is called.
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

Vector3 CropMovableAgent::WanderPoint() const {
    const Vector3 own = GetTransform()->Position();
    engine::NavMeshHit hit;
    for (int i = 0; i < 5; ++i) {
        bool found;
        if (limitRadius > 0) {
            // Offsets fill a square around the home, not a circle: with limitRadius 4, x and z
            // each range from -4 to 4, so a corner lies about 5.7 away before sampling.
            const Vector3 centre = home ? home->Position() : own;
            const Vector3 p = centre + Vector3{engine::Random::Range(-limitRadius, limitRadius), 0,
                                               engine::Random::Range(-limitRadius, limitRadius)};
            found = engine::NavMesh::SamplePosition(p, &hit, limitRadius, engine::NavMesh::kAllAreas);
        } else {
            const int32_t mask = pathfind ? pathfind->area_mask : engine::NavMesh::kAllAreas;
            found = engine::NavMesh::SamplePosition(own + engine::Random::InsideUnitSphere() * moveRange, &hit, moveRange, mask);
        }
        // Points within one unit are rejected as too short a walk. After five failed tries the
        // creature's own position is returned, so it stays where it is.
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
    // A scheduled wander would otherwise replace the flight's goal and speed midway.
    wanderAt_ = -1;
    ++flights;
    lastThreat = from;
    speed = runawaySpeed;
    const Vector3 own = GetTransform()->Position();
    const Vector3 away = own - from;
    // A threat at the creature's own spot gives no direction; zero avoids normalising a vector of
    // no length.
    const Vector3 dir = away.magnitude() > 1e-5f ? away.normalized() : Vector3::zero;
    const int32_t mask = pathfind ? pathfind->area_mask : engine::NavMesh::kAllAreas;
    const Vector3 first = own + dir * runawayMoveRange;
    Vector3 goal = first;
    engine::NavMeshHit hit;
    // The goal is tried in order: a reachable mesh point away from the threat, a mesh point on the
    // opposite side, then the raw point. At the origin with a threat at (2, 0, 0) and a range of
    // 5, the samples centre on (-5, 0, 0) and then (5, 0, 0).
    if (engine::NavMesh::SamplePosition(first, &hit, runawayMoveRange, mask) && Vector3::Distance(hit.position, own) > 1 &&
        pathfind && pathfind->CanReach(hit.position)) {
        goal = hit.position;
    } else if (engine::NavMesh::SamplePosition(own - dir * runawayMoveRange, &hit, runawayMoveRange, mask)) {
        goal = hit.position;
    }
    MoveTo(goal);
    if (anim) PlayAnim(anim->RunHashKey, 3.5f);
}
