/*
 * Passes the frame update and the disabling on to the runner, if one is set.
 */
#include "game/classes1/character/BehaviourTree.h"

#include "engine/core/Time.h"

void BehaviourTree::Update() {
    if (runner_) runner_->Tick(engine::Time::DeltaTime());
}

void BehaviourTree::OnDisable() {
    if (runner_) runner_->Stop();
}
