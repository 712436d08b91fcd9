#pragma once
// Runs the tree of the BehaviourTree component on its object: once a frame (Update) while that
// component runs, one tick; when it stops, the running branch is cut off (OnAbort, OnEnd).
//
// Trees are data (JSON, the component's `externalBehaviour` names a resource, or given as text):
//   {"root": {"composite": "Selector", "abort": "LowerPriority", "children": [
//       {"composite": "Sequence", "abort": "Self", "children": [
//           {"task": "IsHungry"}, {"task": "Eat", "fields": {"bites": 3}}]},
//       {"task": "Wander"}]}}
// A selector runs its children in order until one succeeds, a sequence until one fails; an empty
// selector fails, an empty sequence succeeds. A tree that ends restarts on the next tick.
//
// Conditional aborts (a composite's "abort"): the composite's own conditional children that ran
// are evaluated again at the start of every tick while a branch of lower priority runs: "Self",
// a later branch of the same composite; "LowerPriority", a branch after the composite under one
// of its ancestors; "Both", either. When one answers otherwise than last time, the running branch
// is cut off and the composite goes on from that condition with its new answer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/BehaviourTask.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class AbortType : uint8_t { None, Self, LowerPriority, Both };

class BehaviourTreeRunner : public Behaviour {
public:
    static constexpr int kMaxNodes = 4096;
    static constexpr int kMaxDepth = 64;

    BehaviourTreeRunner();
    ~BehaviourTreeRunner() override;

    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }

    // Loads the tree of the component's `externalBehaviour` (false, logged, when it is missing or
    // invalid); Update loads it on the first tick.
    bool Load();
    // Loads a tree from its JSON text; false, with the reason in `error`, when it is invalid or
    // names an unregistered task; the tree loaded before is kept then.
    bool LoadText(std::string_view json, std::string* error = nullptr);
    bool Loaded() const { return !nodes_.empty(); }

    // One tick of the tree; the answer of the root (Running while a task runs).
    BehaviourStatus Tick();
    // Cuts off the running branch; the next tick starts from the root.
    void Stop();

    // The task running at the end of the last tick (null between runs).
    BehaviourTask* RunningTask() const;
    // The tasks in the data's order (depth first), null for composites.
    std::vector<BehaviourTask*> Tasks() const;

private:
    struct Node;
    void Enter(int index);
    void CutOff(int from, int upTo);
    bool Reevaluate(BehaviourStatus& answer);
    BehaviourStatus Run(int index, BehaviourStatus result);

    BehaviourTree* tree_ = nullptr;
    std::vector<Node> nodes_;
    std::vector<int> watched_;  // conditional tasks whose composite aborts, in data order
    int running_ = -1;
    bool loadFailed_ = false;
};

}  // namespace engine
