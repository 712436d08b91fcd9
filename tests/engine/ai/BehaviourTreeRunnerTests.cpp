// The tree runner: composites, running tasks, conditional aborts, stopping, shared variables and
// refused data, with scripted tasks whose answers a test sets per tick.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Transform.h"
#include "engine/core/CoreTestSupport.h"

namespace {

using engine::BehaviourStatus;

// Static because the runner creates the tasks from their registered names: a test never holds them
// and can reach them only through this log and the answers.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// The answer each named task gives on its next updates ('s', 'f', 'r').
std::map<std::string, char>& Answers() {
    static std::map<std::string, char> a;
    return a;
}

// The base is a parameter so that one script serves both as plain task and as condition; the
// runner asks only conditions again for an abort.
template <class Base>
class Scripted : public Base {
public:
    void SetField(std::string_view name, std::string_view value) override {
        // Takes the name given in the tree's fields, which is the key for both the log and the
        // answers; other fields are ignored.
        if (name == "name") name_ = std::string(value);
    }
    void OnStart() override { Log().push_back(name_ + ".start"); }
    BehaviourStatus OnUpdate() override {
        Log().push_back(name_);
        // Looking up a name without an answer inserts a zero character, which ends in the default
        // branch: a task that a test doesn't mention fails.
        switch (Answers()[name_]) {
            case 's': return BehaviourStatus::Success;
            case 'r': return BehaviourStatus::Running;
            default: return BehaviourStatus::Failure;
        }
    }
    void OnEnd() override { Log().push_back(name_ + ".end"); }
    void OnAbort() override { Log().push_back(name_ + ".abort"); }

private:
    std::string name_;
};
using Act = Scripted<engine::BehaviourTask>;
using Cnd = Scripted<engine::ConditionalTask>;

// Counts up a shared integer and copies it into another.
class CountUp : public engine::BehaviourTask {
public:
    void OnAwake() override {
        // Binds by name to the tree component's variables, so the task keeps no count of its own
        // between ticks.
        count.Bind(Tree(), "Count");
        copy.Bind(Tree(), "Copy");
    }
    BehaviourStatus OnUpdate() override {
        count.Set(count.Get() + 1);
        copy.Set(count.Get() * 10);
        return BehaviourStatus::Success;
    }
    engine::SharedVariable<int> count, copy;
};

std::string Act_(const std::string& n) { return R"({"task": "Act", "fields": {"name": ")" + n + R"("}})"; }
std::string Cnd_(const std::string& n) { return R"({"task": "Cnd", "fields": {"name": ")" + n + R"("}})"; }
// Builds the JSON of one composite from children that are already JSON, so calls can be nested; an
// empty list of children gives "children": [].
std::string Comp(const std::string& kind, const std::string& abort, const std::vector<std::string>& children) {
    std::string s = R"({"composite": ")" + kind + R"(", "abort": ")" + abort + R"(", "children": [)";
    for (size_t i = 0; i < children.size(); ++i) s += (i ? ", " : "") + children[i];
    return s + "]}";
}
std::string Tree(const std::string& root) { return R"({"root": )" + root + "}"; }

class RunnerTest : public coretest::CoreTest {
protected:
    RunnerTest() {
        // These names are what the "task" entries of the trees refer to, so they have to be
        // registered before a tree is loaded.
        engine::BehaviourTaskRegistry::Register<Act>("Act");
        engine::BehaviourTaskRegistry::Register<Cnd>("Cnd");
        engine::BehaviourTaskRegistry::Register<CountUp>("CountUp");
        // Log and answers are static and would otherwise carry over from the previous test.
        Log().clear();
        Answers().clear();
        auto* go = engine::GameObject::Create("Npc");
        tree = go->AddComponent<engine::BehaviourTree>();
        runner = go->AddComponent<engine::BehaviourTreeRunner>();
    }
    // The log of one tick, cleared after.
    std::vector<std::string> TickLog(BehaviourStatus* answer = nullptr) {
        // Ticks the runner directly, so the tree component need not be enabled. The log is
        // returned as a copy, because the next call clears it.
        Log().clear();
        const BehaviourStatus s = runner->Tick();
        if (answer) *answer = s;
        return Log();
    }
    engine::BehaviourTree* tree = nullptr;
    engine::BehaviourTreeRunner* runner = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(RunnerTest, CompositesRunChildrenInOrderUntilDecided) {
    struct Case {
        const char* what;
        std::string root;
        std::map<std::string, char> answers;
        Lines log;
        BehaviourStatus answer;
    };
    // Answers left out mean failure. In the nested case a succeeds and b has no answer, so the
    // inner sequence fails and the selector goes on to c within the same tick.
    const std::vector<Case> cases = {
        {"selector stops at the first success", Comp("Selector", "None", {Act_("a"), Act_("b"), Act_("c")}),
         {{"a", 'f'}, {"b", 's'}, {"c", 's'}},
         {"a.start", "a", "a.end", "b.start", "b", "b.end"}, BehaviourStatus::Success},
        {"selector of failures fails", Comp("Selector", "None", {Act_("a"), Act_("b")}), {},
         {"a.start", "a", "a.end", "b.start", "b", "b.end"}, BehaviourStatus::Failure},
        {"sequence stops at the first failure", Comp("Sequence", "None", {Act_("a"), Act_("b"), Act_("c")}),
         {{"a", 's'}, {"b", 'f'}},
         {"a.start", "a", "a.end", "b.start", "b", "b.end"}, BehaviourStatus::Failure},
        {"nested: a failed sequence lets the selector go on",
         Comp("Selector", "None", {Comp("Sequence", "None", {Act_("a"), Act_("b")}), Act_("c")}),
         {{"a", 's'}, {"c", 's'}},
         {"a.start", "a", "a.end", "b.start", "b", "b.end", "c.start", "c", "c.end"}, BehaviourStatus::Success},
        {"empty sequence succeeds", Comp("Sequence", "None", {}), {}, {}, BehaviourStatus::Success},
        {"empty selector fails", Comp("Selector", "None", {}), {}, {}, BehaviourStatus::Failure},
        {"a running task ends the tick", Comp("Sequence", "None", {Act_("a"), Act_("b"), Act_("c")}),
         {{"a", 's'}, {"b", 'r'}},
         {"a.start", "a", "a.end", "b.start", "b"}, BehaviourStatus::Running},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(runner->LoadText(Tree(c.root))) << c.what;
        // Replaces the whole map, so no answer of the previous case remains.
        Answers() = c.answers;
        BehaviourStatus answer{};
        EXPECT_EQ(TickLog(&answer), c.log) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
        // Ends a task still running, as in the last case, before the runner is used again.
        runner->Stop();
    }
}

TEST_F(RunnerTest, ARunningTaskIsUpdatedUntilItEndsAndAnEndedTreeRestarts) {
    ASSERT_TRUE(runner->LoadText(Tree(Comp("Sequence", "None", {Act_("walk"), Act_("rest")}))));
    Answers() = {{"walk", 'r'}, {"rest", 's'}};
    EXPECT_EQ(TickLog(), (Lines{"walk.start", "walk"}));
    EXPECT_EQ(TickLog(), (Lines{"walk"}));  // no second start
    // The changed answer ends the running task, and the next child starts in the same tick without
    // waiting for another.
    Answers()["walk"] = 's';
    BehaviourStatus answer{};
    EXPECT_EQ(TickLog(&answer), (Lines{"walk", "walk.end", "rest.start", "rest", "rest.end"}));
    EXPECT_EQ(answer, BehaviourStatus::Success);
    // Nothing is running once the tree has ended, so the following tick begins again at the first
    // child, with a new start.
    EXPECT_EQ(runner->RunningTask(), nullptr);
    EXPECT_EQ(TickLog(), (Lines{"walk.start", "walk", "walk.end", "rest.start", "rest", "rest.end"}));
}

TEST_F(RunnerTest, ConditionalAborts) {
    struct Case {
        const char* what;
        std::string root;
        std::map<std::string, char> first;  // answers of the first tick
        std::map<std::string, char> flip;   // changed before the second tick
        Lines second;                       // the second tick's log
    };
    // Self: a later child of the same composite runs, its condition is evaluated again.
    const std::string self = Comp("Sequence", "Self", {Cnd_("ok"), Act_("work")});
    // LowerPriority: a branch after the composite runs, the composite's condition is asked again.
    const std::string lower =
        Comp("Selector", "None", {Comp("Sequence", "LowerPriority", {Cnd_("ripe"), Act_("harvest")}), Act_("idle")});
    // A condition asked again logs only its name, without start or end. In the harvest case "ripe"
    // now succeeds, so idle gets abort and then end, and the sequence goes on behind its
    // condition: harvest starts without "ripe" being run a second time. With Both, the failed
    // condition cuts off harvest and the selector starts idle in the same tick.
    const std::vector<Case> cases = {
        {"self: the condition fails, the work is cut off", self, {{"ok", 's'}, {"work", 'r'}}, {{"ok", 'f'}},
         {"ok", "work.abort", "work.end"}},
        {"self: an unchanged condition lets the work go on", self, {{"ok", 's'}, {"work", 'r'}}, {}, {"ok", "work"}},
        {"none: a changed condition is not asked", Comp("Sequence", "None", {Cnd_("ok"), Act_("work")}),
         {{"ok", 's'}, {"work", 'r'}}, {{"ok", 'f'}}, {"work"}},
        {"lower priority: the idle branch gives way to the harvest", lower, {{"ripe", 'f'}, {"idle", 'r'}},
         {{"ripe", 's'}, {"harvest", 'r'}}, {"ripe", "idle.abort", "idle.end", "harvest.start", "harvest"}},
        {"lower priority is not asked for the composite's own branch",
         Comp("Selector", "None", {Comp("Sequence", "LowerPriority", {Cnd_("ripe"), Act_("harvest")}), Act_("idle")}),
         {{"ripe", 's'}, {"harvest", 'r'}}, {{"ripe", 'f'}}, {"harvest"}},
        {"both: asked for its own branch",
         Comp("Selector", "None", {Comp("Sequence", "Both", {Cnd_("ripe"), Act_("harvest")}), Act_("idle")}),
         {{"ripe", 's'}, {"harvest", 'r'}, {"idle", 'r'}}, {{"ripe", 'f'}},
         {"ripe", "harvest.abort", "harvest.end", "idle.start", "idle"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(runner->LoadText(Tree(c.root))) << c.what;
        Answers() = c.first;
        // Only brings the tree into its running state; its log is dropped, since the cases compare
        // the second tick.
        TickLog();
        // Changes just the listed answers and keeps the others. An empty flip therefore tests an
        // unchanged condition.
        for (const auto& [k, v] : c.flip) Answers()[k] = v;
        EXPECT_EQ(TickLog(), c.second) << c.what;
        runner->Stop();
    }
}

TEST_F(RunnerTest, TheComponentDrivesTheRunnerAndStoppingCutsOffTheRunningTask) {
    ASSERT_TRUE(runner->LoadText(Tree(Act_("walk"))));
    Answers()["walk"] = 'r';
    // Advances the whole world instead of calling the runner, so here the component's state
    // decides whether the tree runs.
    Tick();
    EXPECT_TRUE(Log().empty());  // the tree is not running yet
    tree->EnableBehavior();
    Tick();
    Tick();
    EXPECT_NE(runner->RunningTask(), nullptr);
    // Cleared so that only what the stopping itself causes is compared: the running task hears
    // abort first and end after it, and is not updated again.
    Log().clear();
    tree->DisableBehavior();
    Tick();
    EXPECT_EQ(Log(), (Lines{"walk.abort", "walk.end"}));
    EXPECT_EQ(runner->RunningTask(), nullptr);
}

TEST_F(RunnerTest, SharedVariablesAreTheComponentsByName) {
    // Set before loading, so the task has to bind to the existing variable and not reset it: two
    // ticks take 4 to 6, and the copy follows with 60.
    tree->SetVariable("Count", 4);
    ASSERT_TRUE(runner->LoadText(Tree(R"({"task": "CountUp"})")));
    runner->Tick();
    runner->Tick();
    EXPECT_EQ(tree->GetVariable<int>("Count"), 6);
    EXPECT_EQ(tree->GetVariable<int>("Copy"), 60);
    // The next tick counts from this 0 to 1 and copies 10. A value cached in the task would have
    // given 70.
    tree->SetVariable("Count", 0);  // a write through the component is what the task reads
    runner->Tick();
    EXPECT_EQ(tree->GetVariable<int>("Copy"), 10);
}

TEST_F(RunnerTest, InvalidTreesAreRefusedAndTheLoadedOneKept) {
    ASSERT_TRUE(runner->LoadText(Tree(Act_("kept"))));
    std::string deep = Act_("leaf");
    // Wraps the leaf in one composite more than the limit, since the loop includes kMaxDepth
    // itself. With a limit of 3 there would be 4 sequences around the leaf.
    for (int i = 0; i <= engine::BehaviourTreeRunner::kMaxDepth; ++i) deep = Comp("Sequence", "None", {deep});
    // Each pair is a tree text and a part of the error it must give, so a tree refused for another
    // reason fails the test.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "not a tree"},
        {R"({"tree": {}})", "not a tree"},
        {Tree(R"({"task": "Nope"})"), "unknown task \"Nope\""},
        {Tree(R"({"composite": "Parallel"})"), "unknown composite"},
        {Tree(Comp("Sequence", "Sometimes", {})), "unknown abort"},
        {Tree(R"({"composite": "Sequence", "children": 3})"), "not a list"},
        {Tree(R"({"name": "x"})"), "neither"},
        {Tree(deep), "deeper than"},
    };
    for (const auto& [text, says] : cases) {
        std::string error;
        EXPECT_FALSE(runner->LoadText(text, &error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // Runs the first tree after all refusals: a refused load must not have replaced it or left
    // parts of another behind.
    Answers()["kept"] = 's';
    EXPECT_EQ(TickLog(), (Lines{"kept.start", "kept", "kept.end"}));
}

TEST_F(RunnerTest, AMissingTreeAssetLeavesTheRunnerIdle) {
    // The name is only set here and refused nowhere; after enabling and ticking, the runner must
    // simply stay unloaded with no task running.
    tree->externalBehaviour = "NoSuchTree";
    tree->EnableBehavior();
    Tick();
    Tick();
    EXPECT_FALSE(runner->Loaded());
    EXPECT_EQ(runner->RunningTask(), nullptr);
}

}  // namespace
