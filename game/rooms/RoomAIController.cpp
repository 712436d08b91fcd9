/*
 * Carries out the actions held in the resident's state on a spawned animal. Each Tick applies a
 * newly set action to the navigation agent and the animation, moves the walk on to its next
 * waypoint and counts the action's timer down. The state is shared through Data(): others set the
 * action, path and timer, while AppliedState remembers which action was last put into effect.
 */
#include "game/rooms/RoomAIController.h"

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShapes.h"
#include "game/rooms/RoomProgress.h"
#include "game/kit/AudioController.h"
#include "game/homeland/ModelAssets.h"
#include "game/survival/CharacterAnim.h"
#include "game/rooms/ui/AnimalBubbleManager.h"

namespace tw = engine::tween;

// --- move area

engine::Vector3 AIMoveArea::RandomPoint(float radius) {
    // The defaults give a unit cube around this object when there is no box. A box of size 6 x 0.1
    // x 6 at scale 1 gives half sizes 3, 0.05 and 3, so x and z vary by up to 3 around the centre.
    engine::Vector3 centre = GetTransform()->Position();
    engine::Vector3 extent{0.5f, 0.5f, 0.5f};
    if (box) {
        const engine::Vector3 scale = box->GetTransform()->LossyScale();
        centre = box->GetTransform()->TransformPoint(box->center);
        extent = {box->size.x * scale.x * 0.5f, box->size.y * scale.y * 0.5f, box->size.z * scale.z * 0.5f};
    }
    const engine::Vector3 p{engine::Random::Range(centre.x - extent.x, centre.x + extent.x),
                            engine::Random::Range(centre.y - extent.y, centre.y + extent.y),
                            engine::Random::Range(centre.z - extent.z, centre.z + extent.z)};
    return SampleNear(p, radius);
}

// The result can lie outside the area's box, by up to `radius` plus the sampling distance. Without
// a hit the unmoved point is returned, not the shifted one.
engine::Vector3 AIMoveArea::SampleNear(const engine::Vector3& point, float radius) {
    const engine::Vector3 wanted = point + engine::Random::InsideUnitSphere() * radius;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(wanted, &hit, kSampleDistance, engine::NavMesh::kAllAreas)) return hit.position;
    return point;
}

// --- controller

void RoomAIController::Init(int32_t modelId, int32_t agentTypeID, const engine::Vector3& position) {
    // Makes the next Tick apply the current action again, even if it did not change, because a new
    // animal has neither agent state nor animation set.
    AppliedState = ResidentAction::Default;
    data_.path.reserve(2);  // a walk has at most two waypoints: none is allocated per walk
    // With the same model, the animal stays where it is, and the new position and agent type are
    // ignored.
    if (modelId == data_.modelId && animal) return;
    RemoveAnimal();
    // Stored before the template check; after a failed spawn `animal` is still null, so the next
    // Init with this id tries again.
    data_.modelId = modelId;
    const auto model = ModelAssets::GetModel(modelId);
    if (!model || model->modelPrefab.empty() || !engine::Template::IsRegistered(model->modelPrefab)) {
        engine::Log::Warning(engine::Format("RoomAIController: no template for animal model {0}", modelId));
        return;
    }
    animal = engine::Instantiate(engine::Template::Get(model->modelPrefab), position,
                                 engine::Quaternion::Euler({0, 180, 0}), GetTransform());
    agent = animal->GetOrAddComponent<engine::NavAgent>();
    agent->agentTypeID = agentTypeID;
    agent->speed = data_.moveSpeed;
    agent->angularSpeed = 300;
    anim = animal->GetComponentInChildren<CharacterAnim>(true);
    if (anim) anim->SetAnimatorSpeed(data_.animSpeed);
    // The agent stays off until ApplyState switches it on for the first real action.
    SetAgentRunning(false, false);
}

void RoomAIController::RemoveAnimal() {
    // The bubbles are told first, while the transform they are keyed by still exists.
    if (animal && animalBubbleMgr) animalBubbleMgr->Forget(animal->GetTransform());
    if (animal) engine::DestroyImmediate(animal);
    animal = nullptr;
    agent = nullptr;
    anim = nullptr;
}

// The order matters: a new walk gets its first destination in ApplyState before FollowPath checks
// for arrival.
void RoomAIController::Tick() {
    ApplyState();
    FollowPath();
    data_.timer -= engine::Time::DeltaTime();
}

void RoomAIController::SetAnimalVisible(bool visible) {
    if (animal) animal->SetActive(visible);
}

// Only sets the action and plays the sounds; the pose follows at the next Tick. The delayed
// clapping is linked to this object, so it is not played after the object is destroyed.
void RoomAIController::Cheer() {
    if (!animal) return;
    RoomResidentBrain::SetAction(data_, ResidentAction::Applaud, kCheerTime);
    AudioController::Instance().PlayOneShotSfx("animal_cheer", 1);
    tw::DelayedCall(audioDelay, [] { AudioController::Instance().PlayOneShotSfx("animal_clapping", 1); }, true)
        ->SetLink(GetGameObject());
}

void RoomAIController::TryShowFurnitureWish(int32_t roomId) {
    // Roughly three calls in ten get past this check.
    if (!animal || !animalBubbleMgr || engine::Random::Value() > kWishChance) return;
    const auto slots = RoomProgress::GetPendingSteps(roomId);
    if (slots.empty()) return;
    BubbleData bubble;
    // The bubble gets one option per pending step, such as "room_furniture_12" for furniture 12.
    for (const auto& s : slots) bubble.Options.push_back(engine::Format("room_furniture_{0}", s.furnitureId));
    bubble.Duration = kWishDuration;
    bubble.Position = {0, 3, 0};
    animalBubbleMgr->ShowBubble(animal->GetTransform(), bubble);
}

void RoomAIController::HideBubble() {
    if (animal && animalBubbleMgr) animalBubbleMgr->ShowNext(animal->GetTransform());
}

// Stopping and path calls are made only on an enabled agent that stands on the nav mesh. A stop
// also clears the path, so a later walk does not resume the old one.
void RoomAIController::SetAgentRunning(bool enabled, bool stopped) {
    if (!agent) return;
    if (agent->IsActiveAndEnabled() != enabled) agent->SetEnabled(enabled);
    if (agent->IsActiveAndEnabled() && agent->isOnNavMesh()) {
        agent->SetStopped(stopped);
        if (stopped) agent->ResetPath();
    }
}

void RoomAIController::ApplyState() {
    // While the animal is hidden the action is not marked as applied, so a change made meanwhile
    // takes effect once it is active again.
    if (!agent || !animal || !animal->ActiveInHierarchy() || data_.action == AppliedState) return;
    AppliedState = data_.action;
    switch (data_.action) {
        case ResidentAction::Idle:
            SetAgentRunning(true, true);
            if (anim) {
                anim->SetAnimatorSpeed(data_.animSpeed);
                anim->StartIdleVariants(true);
            }
            break;
        case ResidentAction::Moving:
            SetAgentRunning(true, false);
            if (anim) {
                anim->StopIdleVariants();
                anim->SetMoveState(MoveState::Move, false);
                anim->SetAnimatorSpeed(kWalkAnimSpeed);
            }
            // The result can be ignored: if there was no waypoint to take, FollowPath finds that
            // out in the same Tick and ends the walk.
            GoToNextWaypoint();
            break;
        case ResidentAction::Victory:
        case ResidentAction::Applaud: {
            const bool applaud = data_.action == ResidentAction::Applaud;
            SetAgentRunning(true, true);
            tw::DOLocalRotate(animal->GetTransform(), {0, 0, 0}, 0.5f);
            if (anim) {
                anim->StopIdleVariants();
                anim->SetMoveState(applaud ? MoveState::Applaud : MoveState::Victory, false);
                anim->SetAnimatorSpeed(applaud ? applaudAnimSpeed : data_.animSpeed);
            }
            break;
        }
        case ResidentAction::Default:
            break;
    }
}

// With waypoints A and B, ApplyState sends the animal to A, arrival there sends it to B, and
// arrival at B finds the path empty and sets the timer to 0. While a path is still being computed
// nothing is decided, as the distance left is not yet known.
void RoomAIController::FollowPath() {
    if (data_.action != ResidentAction::Moving || !agent || agent->pathPending()) return;
    if (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance) return;
    if (!GoToNextWaypoint()) data_.timer = 0;
}

bool RoomAIController::GoToNextWaypoint() {
    if (data_.path.empty() || !agent->IsActiveAndEnabled() || !agent->isOnNavMesh()) return false;
    agent->SetDestination(data_.path.front());
    // The path holds only the waypoints still ahead. Erasing keeps the vector's capacity, so the
    // space reserved in Init is reused.
    data_.path.erase(data_.path.begin());
    return true;
}
