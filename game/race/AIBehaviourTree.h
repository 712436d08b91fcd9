#pragma once
// The computer racers' behaviour trees: nodes that succeed or fail on one racer, the spurt
// tree (a selector over one sequence: the racer's cool-down has passed, a 50 % chance, no
// obstacle ahead, then a spurt) and the process-wide registry that holds it by id.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AIRacer;

enum class AIBehaviourId : int32_t { None = 0, AIBehavior1 = 1 };

// The base node fails.
class AINode {
public:
    virtual ~AINode() = default;
    virtual bool Run(AIRacer& racer);
    AINode& Add(std::unique_ptr<AINode> child);
    std::vector<std::unique_ptr<AINode>> children;
};

// Runs its children until one succeeds; succeeds if one did.
class AISelector : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// Runs its children until one fails; succeeds if none did.
class AISequence : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// The opposite of its first child (fails without one).
class AIInverter : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// Runs every child; then fails or succeeds whatever they did.
class AIRunAll : public AINode {
public:
    explicit AIRunAll(bool succeeds) : succeeds_(succeeds) {}
    bool Run(AIRacer& racer) override;

private:
    bool succeeds_;
};

// Succeeds, and restarts the cool-down, when the racer's cool-down (whole wall-clock seconds) has
// passed since its last success.
class AICooldownCheck : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// A random whole number in 0..99 below the spurt chance (50).
class AIChanceCheck : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// The racer's view sees no obstacle in its path.
class AINoObstacleCheck : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

// Gives the racer a spurt of the race's spurt duration; succeeds.
class AiSpurtAction : public AINode {
public:
    bool Run(AIRacer& racer) override;
};

class AIBehaviourTree {
public:
    explicit AIBehaviourTree(std::unique_ptr<AINode> root) : root_(std::move(root)) {}
    bool Tick(AIRacer& racer) const { return root_ && root_->Run(racer); }
    // The spurt tree.
    static std::unique_ptr<AIBehaviourTree> Spurt();

private:
    std::unique_ptr<AINode> root_;
};

class AIBehaviourRegistry {
public:
    static AIBehaviourRegistry& Instance();
    // Null for an id without a tree.
    const AIBehaviourTree* Get(AIBehaviourId id) const;

private:
    AIBehaviourRegistry();
    std::unique_ptr<AIBehaviourTree> spurt_;
};
