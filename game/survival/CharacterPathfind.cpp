/*
 * Passes movement orders to the navigation agent that Awake finds on the same object; until then
 * orders do nothing and the agent queries answer false. Stop only flags the agent as stopped, and
 * the next accepted destination clears that flag, so callers need no separate resume step.
 */
#include "game/survival/CharacterPathfind.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"

void CharacterPathfind::Awake() { agent_ = GetComponent<engine::NavAgent>(); }

void CharacterPathfind::SetDestination(const engine::Vector3& point) {
    if (!agent_) return;
    // The squared distance avoids a root: at 0.05 a target that shifted 0.2 m (0.04) is dropped,
    // one that shifted 0.3 m (0.09) is sent.
    if (!agent_->isStopped() && (agent_->destination() - point).sqrMagnitude() <= updateThreshold) return;
    agent_->SetStopped(false);
    agent_->SetDestination(point);
}

void CharacterPathfind::SetDestinationIfActive(const engine::Vector3& point) {
    if (agent_ && agent_->IsActiveAndEnabled()) SetDestination(point);
}

void CharacterPathfind::Stop() {
    if (agent_) agent_->SetStopped(true);
}

void CharacterPathfind::SetAgentState(bool enabled, bool stopped) {
    if (!agent_) return;
    if (agent_->IsActiveAndEnabled() != enabled) agent_->SetEnabled(enabled);
    // Asked again because enabling has no effect on an inactive object, and the stop flag needs an
    // active agent.
    if (agent_->IsActiveAndEnabled()) agent_->SetStopped(stopped);
}

void CharacterPathfind::SetSpeed(float speed) {
    if (agent_) agent_->speed = speed;
}

void CharacterPathfind::SetAvoidancePriority(int priority) {
    if (agent_) agent_->SetAvoidancePriority(priority);
}

bool CharacterPathfind::HasPath() const { return agent_ && !agent_->pathPending() && agent_->hasPath(); }

bool CharacterPathfind::IsPathComplete() const {
    return agent_ && agent_->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

bool CharacterPathfind::HasArrived() const {
    // While a path is still being computed the remaining distance is not meaningful, so a pending
    // path never counts as arrival.
    return agent_ && !agent_->pathPending() && agent_->remainingDistance() < path_threshold;
}

bool CharacterPathfind::IsMoving() const { return agent_ && agent_->velocity().magnitude() > 0.1f; }

engine::Vector3 CharacterPathfind::Forward() const { return GetTransform()->Forward(); }

bool CharacterPathfind::CanReach(const engine::Vector3& point) const {
    if (!agent_) return false;
    engine::NavMeshPath path;
    return agent_->CalculatePath(point, &path) && path.status == engine::NavMeshPathStatus::PathComplete;
}
