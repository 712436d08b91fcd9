/*
 * Loads a behaviour tree from JSON into a flat array of nodes and runs it one tick at a time.
 * Nodes lie depth first, so a subtree is the index range from a node up to its end, and the abort
 * tests in Reevaluate rest on that order. Update loads when needed and calls Tick, which first
 * asks the watched conditions again and then continues the running task or starts at the root.
 * Between ticks running_ is the index of the task that answered Running, or -1.
 */
#include "engine/ai/BehaviourTreeRunner.h"

#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

// A static inside a function is built on first use, so registrations made during static
// initialisation find it ready. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, BehaviourTaskRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, BehaviourTaskRegistry::Factory, std::less<>> f;
    return f;
}

// A missing key means None and succeeds; an unknown name or a value that is not a string, null
// included, returns false and fails the load.
bool AbortOf(const nlohmann::json& j, AbortType& out) {
    if (!j.contains("abort")) return (out = AbortType::None), true;
    const nlohmann::json& a = j["abort"];
    if (!a.is_string()) return false;
    const std::string s = a.get<std::string>();
    if (s == "None") out = AbortType::None;
    else if (s == "Self") out = AbortType::Self;
    else if (s == "LowerPriority") out = AbortType::LowerPriority;
    else if (s == "Both") out = AbortType::Both;
    else return false;
    return true;
}

}  // namespace

void BehaviourTaskRegistry::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

std::unique_ptr<BehaviourTask> BehaviourTaskRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

// Either a composite with children or a leaf with a task. Links are indices into nodes_, and child
// is a position in children, not a node index.
struct BehaviourTreeRunner::Node {
    bool composite = false;
    bool selector = false;
    AbortType abort = AbortType::None;
    int parent = -1;
    int end = 0;  // one past the last node of the subtree
    std::vector<int> children;
    std::unique_ptr<BehaviourTask> task;
    std::vector<std::pair<std::string, std::string>> fields;
    // Run state.
    int child = 0;
    bool active = false;
    BehaviourStatus last = BehaviourStatus::Inactive;  // a condition's answer in its composite's current run
};

BehaviourTreeRunner::BehaviourTreeRunner() = default;
// Defined after Node, since destroying nodes_ needs the complete type.
BehaviourTreeRunner::~BehaviourTreeRunner() = default;

void BehaviourTreeRunner::Awake() { tree_ = GetComponent<BehaviourTree>(); }

void BehaviourTreeRunner::Update() {
    if (!tree_) return;
    // Switching the tree off cuts off the running task; switched on again, it starts from the
    // root.
    if (!tree_->running) {
        if (running_ >= 0) Stop();
        return;
    }
    // After a failed load, loadFailed_ stops further attempts on each update until a LoadText
    // succeeds.
    if (!Loaded() && (loadFailed_ || !Load())) return;
    Tick();
}

bool BehaviourTreeRunner::Load() {
    if (!tree_) tree_ = GetComponent<BehaviourTree>();
    const std::string path = tree_ ? tree_->externalBehaviour : std::string();
    std::optional<std::string> text = path.empty() ? std::nullopt : Resources::LoadText(path);
    std::string error = "no such tree";
    if (!text || !LoadText(*text, &error)) {
        if (!loadFailed_) Log::Warning("behaviour tree \"" + path + "\": " + error);
        loadFailed_ = true;
        return false;
    }
    return true;
}

// Builds the nodes in a local vector and replaces the current ones only when the whole document is
// accepted, so a failed load leaves the current tree and its running task as they were.
bool BehaviourTreeRunner::LoadText(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
        return fail("not a tree (an object with a \"root\" node)");
    std::vector<Node> nodes;
    std::string why;
    // Depth first; returns the node's index, -1 on an error (in `why`).
    std::function<int(const nlohmann::json&, int, int)> parse = [&](const nlohmann::json& j, int parent, int depth) -> int {
        // The root has depth 0, so depth kMaxDepth itself is still accepted. The comma expressions
        // set why and return -1.
        if (depth > kMaxDepth) return why = "deeper than " + std::to_string(kMaxDepth), -1;
        if (static_cast<int>(nodes.size()) >= kMaxNodes) return why = "more than " + std::to_string(kMaxNodes) + " nodes", -1;
        if (!j.is_object()) return why = "a node that is not an object", -1;
        const int index = static_cast<int>(nodes.size());
        // Nodes are reached by index from here on: parsing a child appends to the vector and may
        // move them all, which would break a kept reference.
        nodes.emplace_back();
        nodes[index].parent = parent;
        if (!AbortOf(j, nodes[index].abort)) return why = "an unknown abort type", -1;
        if (j.contains("composite")) {
            const nlohmann::json& c = j["composite"];
            const std::string kind = c.is_string() ? c.get<std::string>() : std::string();
            if (kind != "Selector" && kind != "Sequence") return why = "an unknown composite \"" + kind + "\"", -1;
            nodes[index].composite = true;
            nodes[index].selector = kind == "Selector";
            if (j.contains("children")) {
                if (!j["children"].is_array()) return why = "children that are not a list", -1;
                for (const auto& child : j["children"]) {
                    const int k = parse(child, index, depth + 1);
                    if (k < 0) return -1;
                    nodes[index].children.push_back(k);
                }
            }
        } else if (j.contains("task") && j["task"].is_string()) {
            const std::string name = j["task"].get<std::string>();
            nodes[index].task = BehaviourTaskRegistry::Create(name);
            if (!nodes[index].task) return why = "an unknown task \"" + name + "\"", -1;
            if (j.contains("fields")) {
                if (!j["fields"].is_object()) return why = "fields of \"" + name + "\" that are not an object", -1;
                for (const auto& [key, value] : j["fields"].items())
                    nodes[index].fields.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
            }
        } else {
            return why = "a node that is neither a composite nor a task", -1;
        }
        // All descendants have been appended by now. With root 0, composite 1 holding tasks 2 and
        // 3, and task 4, node 1 gets end 4 and the root end 5.
        nodes[index].end = static_cast<int>(nodes.size());
        return index;
    };
    if (parse(doc["root"], -1, 0) < 0) return fail(why);
    // Must come before the move, as it walks the old nodes to give their running task OnAbort and
    // OnEnd.
    Stop();
    nodes_ = std::move(nodes);
    watched_.clear();
    loadFailed_ = false;
    if (!tree_) tree_ = GetComponent<BehaviourTree>();
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        Node& n = nodes_[i];
        if (!n.task) continue;
        // Set before the fields, so that SetField can already reach the tree.
        n.task->tree_ = tree_;
        for (const auto& [key, value] : n.fields) n.task->SetField(key, value);
        // Indices go in ascending order, so Reevaluate asks earlier conditions first.
        if (n.task->IsConditional() && n.parent >= 0 && nodes_[n.parent].abort != AbortType::None) watched_.push_back(i);
    }
    // A second pass, so that all tasks have their tree and fields before the first OnAwake.
    for (Node& n : nodes_)
        if (n.task) n.task->OnAwake();
    return true;
}

// Starts one node. A composite forgets its children's answers, so Reevaluate skips a condition
// until this run has reached it; entering the first child is left to Run.
void BehaviourTreeRunner::Enter(int index) {
    Node& n = nodes_[index];
    n.active = true;
    n.child = 0;
    if (n.composite) {
        for (int c : n.children) nodes_[c].last = BehaviourStatus::Inactive;
    } else {
        n.task->OnStart();
    }
}

// Climbs from a node towards the root and ends the active nodes below upTo, which itself stays
// active; -1 takes in the root too.
void BehaviourTreeRunner::CutOff(int from, int upTo) {
    for (int k = from; k >= 0 && k != upTo; k = nodes_[k].parent) {
        Node& n = nodes_[k];
        if (!n.active) continue;
        n.active = false;
        if (n.task) {
            n.task->OnAbort();
            n.task->OnEnd();
        }
    }
}

// Walks the tree in a loop. An Inactive result means node i was just entered or is being
// continued; another value is the answer of the child that composite i was waiting for. Returns
// when a task answers Running or the root finishes.
BehaviourStatus BehaviourTreeRunner::Run(int i, BehaviourStatus result) {
    running_ = -1;
    for (;;) {
        Node& n = nodes_[i];
        if (!n.composite) {
            const BehaviourStatus s = n.task->OnUpdate();
            if (s == BehaviourStatus::Running) {
                running_ = i;
                return s;
            }
            n.last = s;
            n.active = false;
            n.task->OnEnd();
            result = s;
        } else if (result == BehaviourStatus::Inactive && !n.children.empty()) {
            Enter(n.children[0]);
            i = n.children[0];
            continue;
        } else {
            if (result == BehaviourStatus::Inactive) {
                // Reached only by a composite without children.
                result = n.selector ? BehaviourStatus::Failure : BehaviourStatus::Success;
            } else {
                // In a selector of A, B and C, a failing A moves child from 0 to 1 and enters B;
                // if B succeeds, the selector ends with Success and C never starts. When the last
                // child leaves it undecided, that child's answer becomes the composite's.
                const bool decided = n.selector ? result == BehaviourStatus::Success : result == BehaviourStatus::Failure;
                if (!decided && n.child + 1 < static_cast<int>(n.children.size())) {
                    const int next = n.children[++n.child];
                    Enter(next);
                    i = next;
                    result = BehaviourStatus::Inactive;
                    continue;
                }
            }
            n.active = false;
        }
        if (n.parent < 0) return result;
        i = n.parent;
    }
}

// Acts on the first changed condition only: it moves the run there, puts the tick's result in
// answer and returns true.
bool BehaviourTreeRunner::Reevaluate(BehaviourStatus& answer) {
    const int r = running_;
    auto contains = [&](int a, int k) { return a <= k && k < nodes_[a].end; };
    for (int c : watched_) {
        Node& cond = nodes_[c];
        if (cond.last == BehaviourStatus::Inactive || cond.active) continue;
        const int p = cond.parent;
        const AbortType abort = nodes_[p].abort;
        // Take composite 1 with end 4 and condition 2: a running task 3 can only be a self case, a
        // running task 4 only a lower-priority one.
        const bool self = (abort == AbortType::Self || abort == AbortType::Both) && nodes_[p].active && contains(p, r) && r > c;
        const bool lower = (abort == AbortType::LowerPriority || abort == AbortType::Both) && !contains(p, r) && r >= nodes_[p].end;
        if (!self && !lower) continue;
        // No OnStart or OnEnd surrounds this call, so a watched condition must be able to answer
        // after its OnEnd. Running counts as no change.
        const BehaviourStatus s = cond.task->OnUpdate();
        if (s == BehaviourStatus::Running || s == cond.last) continue;
        // Cut off the running branch below the nearest node holding both, then take the path
        // from there down to the composite again and go on from the condition.
        int top = p;
        while (!contains(top, r)) top = nodes_[top].parent;
        // If condition 2 turns from Failure to Success while task 4 runs, top climbs from 1 to
        // root 0, task 4 is ended, node 1 becomes active again and the root's child goes back to
        // 0.
        CutOff(r, top);
        for (int k = p; k != top; k = nodes_[k].parent) {
            Node& parent = nodes_[nodes_[k].parent];
            nodes_[k].active = true;
            for (size_t at = 0; at < parent.children.size(); ++at)
                if (parent.children[at] == k) parent.child = static_cast<int>(at);
        }
        Node& comp = nodes_[p];
        for (size_t at = 0; at < comp.children.size(); ++at)
            if (comp.children[at] == c) comp.child = static_cast<int>(at);
        cond.last = s;
        // Run takes s as if the condition had just finished in the normal walk, so a sequence goes
        // on to its next child on Success.
        answer = Run(p, s);
        return true;
    }
    return false;
}

BehaviourStatus BehaviourTreeRunner::Tick() {
    if (nodes_.empty()) return BehaviourStatus::Failure;
    if (running_ >= 0) {
        BehaviourStatus answer = BehaviourStatus::Inactive;
        if (Reevaluate(answer)) return answer;
        // Continues without Enter, so OnStart is not repeated.
        return Run(running_, BehaviourStatus::Inactive);
    }
    // Reached on the first tick and again after each finished run, so the tree repeats.
    Enter(0);
    return Run(0, BehaviourStatus::Inactive);
}

void BehaviourTreeRunner::Stop() {
    if (running_ < 0) return;
    CutOff(running_, -1);
    running_ = -1;
}

// running_ only ever names a task node, so null means that no task is running.
BehaviourTask* BehaviourTreeRunner::RunningTask() const { return running_ >= 0 ? nodes_[running_].task.get() : nullptr; }

// One entry per node in depth-first order, null for composites. The runner owns the tasks, and a
// successful LoadText destroys them.
std::vector<BehaviourTask*> BehaviourTreeRunner::Tasks() const {
    std::vector<BehaviourTask*> out;
    for (const Node& n : nodes_) out.push_back(n.task.get());
    return out;
}

}  // namespace engine
