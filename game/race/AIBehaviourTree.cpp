/*
 * Evaluates small trees that decide when a computer racer spurts. A tick walks the tree depth
 * first for one racer, and each node's result tells its parent whether to go on. The nodes keep no
 * per-racer state: the cool-down lives in the racer's pacing and the spurt in its buffs, so the
 * registry's one tree can serve several racers.
 */
#include "game/race/AIBehaviourTree.h"

#include "engine/core/Random.h"
#include "game/race/Racer.h"
#include "game/kit/ClockUtils.h"
#include "game/survival/CharacterFightData.h"
#include "game/survival/CharacterModel.h"

bool AINode::Run(AIRacer&) { return false; }

AINode& AINode::Add(std::unique_ptr<AINode> child) {
    children.push_back(std::move(child));
    return *this;
}

bool AISelector::Run(AIRacer& racer) {
    for (const auto& c : children)
        if (c->Run(racer)) return true;
    return false;
}

bool AISequence::Run(AIRacer& racer) {
    // Without children a sequence succeeds, whereas an empty selector fails.
    for (const auto& c : children)
        if (!c->Run(racer)) return false;
    return true;
}

bool AIInverter::Run(AIRacer& racer) { return !children.empty() && !children.front()->Run(racer); }

bool AIRunAll::Run(AIRacer& racer) {
    for (const auto& c : children) c->Run(racer);
    return succeeds_;
}

bool AICooldownCheck::Run(AIRacer& racer) {
    const int64_t now = ClockUtils::NowSeconds();
    if (now - racer.pacing.lastSpurtSeconds < racer.pacing.spurtCooldownSeconds) return false;
    // The cool-down restarts before the chance and obstacle checks have run, so a lost roll or a
    // blocked path also costs a full wait. With a cool-down of 10 s and a stamp of 100, the check
    // fails at 109 and passes at 110.
    racer.pacing.lastSpurtSeconds = now;
    return true;
}

bool AIChanceCheck::Run(AIRacer&) { return engine::Random::Range(0, 100) < RaceConstants::aiSpurtChancePercent; }

bool AINoObstacleCheck::Run(AIRacer& racer) { return !racer.ObstacleAhead(); }

bool AiSpurtAction::Run(AIRacer& racer) {
    auto buff = std::make_shared<SpurtBuff>();
    buff->owner = &racer;
    buff->duration = RaceConstants::spurtDurationMs;
    racer.AddBuff(std::move(buff));
    return true;
}

std::unique_ptr<AIBehaviourTree> AIBehaviourTree::Spurt() {
    auto sequence = std::make_unique<AISequence>();
    // Add returns the sequence and not the child, so the four nodes become siblings that run in
    // this order.
    sequence->Add(std::make_unique<AICooldownCheck>())
        .Add(std::make_unique<AIChanceCheck>())
        .Add(std::make_unique<AINoObstacleCheck>())
        .Add(std::make_unique<AiSpurtAction>());
    auto root = std::make_unique<AISelector>();
    root->Add(std::move(sequence));
    return std::make_unique<AIBehaviourTree>(std::move(root));
}

AIBehaviourRegistry& AIBehaviourRegistry::Instance() {
    static AIBehaviourRegistry registry;
    return registry;
}

AIBehaviourRegistry::AIBehaviourRegistry() : spurt_(AIBehaviourTree::Spurt()) {}

const AIBehaviourTree* AIBehaviourRegistry::Get(AIBehaviourId id) const {
    return id == AIBehaviourId::AIBehavior1 ? spurt_.get() : nullptr;
}
