/*
 * Leaves the harvesting itself to the ArenaNpcBehavior component on the tree's object, which both
 * tasks look up when they awake; without it, both report failure. The action advances that
 * component by one frame's time per update and watches its harvest count to learn that a harvest
 * is complete.
 */
#include "game/arena/ArenaNpcTasks.h"

#include "engine/core/Time.h"
#include "game/arena/ArenaNpcBehavior.h"

using engine::BehaviourStatus;

namespace arena_tasks {
void RegisterAll() {
    static const bool done = [] {
        engine::BehaviourTaskRegistry::Register<CndArenaCropLeft>("CndArenaCropLeft");
        engine::BehaviourTaskRegistry::Register<ActArenaHarvestCrop>("ActArenaHarvestCrop");
        return true;
    }();
    (void)done;
}
}  // namespace arena_tasks

namespace {
ArenaNpcBehavior* NpcOf(const engine::BehaviourTask& task) {
    return task.Tree() ? task.Tree()->GetComponent<ArenaNpcBehavior>() : nullptr;
}
}  // namespace

void CndArenaCropLeft::OnAwake() { npc_ = NpcOf(*this); }

BehaviourStatus CndArenaCropLeft::OnUpdate() {
    return npc_ && npc_->HasWork() ? BehaviourStatus::Success : BehaviourStatus::Failure;
}

void ActArenaHarvestCrop::OnAwake() { npc_ = NpcOf(*this); }

void ActArenaHarvestCrop::OnStart() { harvestsAtStart_ = npc_ ? npc_->Harvests() : 0; }

BehaviourStatus ActArenaHarvestCrop::OnUpdate() {
    if (!npc_) return BehaviourStatus::Failure;
    npc_->Tick(engine::Time::DeltaTime());
    // The count is tested before the target, so a harvest that leaves no further target still
    // succeeds: 3 at the start and 4 here ends the action.
    if (npc_->Harvests() != harvestsAtStart_) return BehaviourStatus::Success;
    return npc_->Target() == 0 ? BehaviourStatus::Failure : BehaviourStatus::Running;
}

void ActArenaHarvestCrop::OnAbort() {
    if (npc_) npc_->Stop();
}
