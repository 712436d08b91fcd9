#pragma once
// The tasks of the "ArenaNpcBehavior" tree. Both work through the athlete's ArenaNpcBehavior on the
// tree's object: the condition answers whether a crop of the field can still yield (or the athlete
// is already on its way to one); the action walks to the nearest such crop and harvests it, and
// succeeds after one harvest, fails when nothing is left to go to. Cut off, the walk and the
// harvest under way end and nothing is taken.
#include "engine/ai/BehaviourTask.h"

class ArenaNpcBehavior;

namespace arena_tasks {
// Registers the task classes below under their own names (once).
void RegisterAll();
}  // namespace arena_tasks

class CndArenaCropLeft : public engine::ConditionalTask {
public:
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override;

private:
    ArenaNpcBehavior* npc_ = nullptr;
};

class ActArenaHarvestCrop : public engine::BehaviourTask {
public:
    void OnAwake() override;
    void OnStart() override;
    engine::BehaviourStatus OnUpdate() override;
    void OnAbort() override;

private:
    ArenaNpcBehavior* npc_ = nullptr;
    int32_t harvestsAtStart_ = 0;
};
