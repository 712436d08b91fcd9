// Trigger areas: enter, stay and exit handed to listeners by character; the element child area
// reacting to the player only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/classes1/TriggerOccupants.h"
#include "game/classes1/TriggerRelay.h"
#include "game/homeland/elements/ActorTriggerListener.h"
#include "game/survival/CharacterPlayer.h"

namespace {

// Keeps the three kinds of call in one list, so that a test can check their order and not just
// their number. Which character was meant is not recorded.
struct Recorder : ITriggerListener {
    std::vector<std::string> calls;
    void OnActorEnter(Character*) override { calls.push_back("enter"); }
    void OnActorExit(Character*) override { calls.push_back("exit"); }
    void OnActorStay(Character*) override { calls.push_back("stay"); }
};

TEST(TriggerRelayTest, EventsFollowTheOccupants) {
    engine::Log::SetConsole(false);
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<CharacterPlayer>();
    Recorder first, second;
    relay->AddListener(&first);
    relay->AddListener(&first);  // once
    relay->AddListener(&second);
    struct Step {
        const char* what;
        std::function<void()> act;
        // The complete list of calls expected once the step is done, not only what the step adds.
        std::vector<std::string> first;
    };
    // The steps share one relay, and each starts from the occupants left by the one before, so
    // their order matters. Only a real change reaches the listeners: a repeated Enter, a null
    // character, or a Stay or Exit for someone who is not inside adds nothing.
    const std::vector<Step> steps = {
        {"stay before entering", [&] { relay->Stay(a); }, {}},
        {"exit before entering", [&] { relay->Exit(a); }, {}},
        {"enter", [&] { relay->Enter(a); }, {"enter"}},
        {"enter again", [&] { relay->Enter(a); }, {"enter"}},
        {"stay", [&] { relay->Stay(a); }, {"enter", "stay"}},
        {"another enters", [&] { relay->Enter(b); }, {"enter", "stay", "enter"}},
        {"none", [&] { relay->Enter(nullptr); }, {"enter", "stay", "enter"}},
        {"exit", [&] { relay->Exit(a); }, {"enter", "stay", "enter", "exit"}},
        {"stay after exit", [&] { relay->Stay(a); }, {"enter", "stay", "enter", "exit"}},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(first.calls, s.first) << s.what;
    }
    // The first listener was added twice and the second once. Equal lists show that the repeated
    // registration did not double the calls.
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_TRUE(relay->Occupied(b));
    EXPECT_FALSE(relay->Occupied(a));
    // Once removed, the second listener misses b's exit and keeps its four calls.
    relay->RemoveListener(&second);
    relay->Exit(b);
    EXPECT_EQ(second.calls.size(), 4u);
    engine::Log::SetConsole(true);
}

TEST(TriggerRelayTest, TheElementAreaAnswersThePlayerOnlyAndIsItsAreasOnlyReceiver) {
    auto* go = engine::GameObject::Create("Child");
    auto* relay = go->AddComponent<TriggerRelay>();
    Recorder other;
    // Registered before the area is added, so the empty list at the end shows that the area took
    // the relay over rather than joining its listeners.
    relay->AddListener(&other);
    auto* area = go->AddComponent<ActorTriggerListener>();
    int enters = 0, exits = 0;
    area->Bind([&] { ++enters; }, [&] { ++exits; });
    // A minimal character that is not the player; the fixed return values have no bearing on the
    // test.
    class Npc : public Character {
    public:
        int32_t Id() const override { return 9; }
        bool IsMoving() const override { return false; }
        bool IsNavigating() const override { return false; }
        engine::Vector3 Velocity() const override { return {}; }
        engine::Vector3 Forward() const override { return {0, 0, 1}; }
    };
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<Npc>();
    auto* player = engine::GameObject::Create("P")->AddComponent<CharacterPlayer>();
    relay->Enter(npc);
    relay->Exit(npc);
    // Both counters can only grow, so a sum of 0 means that neither callback ran.
    EXPECT_EQ(enters + exits, 0);
    relay->Enter(player);
    // A stay runs neither callback, which is why both counts are still 1 after the exit.
    relay->Stay(player);
    relay->Exit(player);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other.calls.empty());
}

TEST(TriggerOccupantsTest, KeepsEntryOrderAndIgnoresRepeats) {
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    auto* c = engine::GameObject::Create("C");
    TriggerOccupants<engine::GameObject> occupants;
    // Holds the action, whether it should report a change, and the full list expected afterwards
    // in entry order.
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool changed;
        std::vector<engine::GameObject*> items;
    };
    // Again the steps build on each other. An object that was removed and comes back goes to the
    // end, so a, b, c without b is a, c and then a, c, b.
    const std::vector<Step> steps = {
        {"add a", [&] { return occupants.Add(a); }, true, {a}},
        {"add b", [&] { return occupants.Add(b); }, true, {a, b}},
        {"add a again", [&] { return occupants.Add(a); }, false, {a, b}},
        {"remove c, not inside", [&] { return occupants.Remove(c); }, false, {a, b}},
        {"add c", [&] { return occupants.Add(c); }, true, {a, b, c}},
        {"remove the middle", [&] { return occupants.Remove(b); }, true, {a, c}},
        {"remove it again", [&] { return occupants.Remove(b); }, false, {a, c}},
        {"none", [&] { return occupants.Add(nullptr); }, false, {a, c}},
        {"b back, last", [&] { return occupants.Add(b); }, true, {a, c, b}},
    };
    for (const auto& s : steps) {
        // EXPECT_EQ evaluates its arguments once, so the action runs a single time per step.
        EXPECT_EQ(s.act(), s.changed) << s.what;
        std::vector<engine::GameObject*> items;
        for (const auto& r : occupants.Items()) items.push_back(r.Get());
        EXPECT_EQ(items, s.items) << s.what;
        // Asks about all three objects after each step, so that membership and the ordered list
        // cannot drift apart unseen.
        for (auto* o : {a, b, c})
            EXPECT_EQ(occupants.Contains(o), std::find(s.items.begin(), s.items.end(), o) != s.items.end()) << s.what;
    }
    occupants.Clear();
    EXPECT_TRUE(occupants.Empty());
    // Before Clear, a was inside, so a result of true shows that its membership was forgotten
    // along with the list.
    EXPECT_TRUE(occupants.Add(a));
    for (auto* o : {a, b, c}) engine::DestroyImmediate(o);
}

TEST(TriggerOccupantsTest, AnOccupantWhoseObjectIsGoneIsDroppedFromBoth) {
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    TriggerOccupants<engine::GameObject> occupants;
    occupants.Add(a);
    occupants.Add(b);
    engine::DestroyImmediate(a);
    // A destroyed object no longer counts as inside, although its entry stays listed until it is
    // removed or dropped.
    EXPECT_FALSE(occupants.Contains(a));
    EXPECT_TRUE(occupants.Remove(a));  // still listed by address: removed without a crash
    EXPECT_EQ(occupants.Count(), 1u);
    auto* c = engine::GameObject::Create("C");
    occupants.Add(c);
    engine::DestroyImmediate(c);
    // Here the stale entry is cleared without naming the object. A later Remove of c therefore
    // finds nothing and returns false, unlike the one for a above.
    occupants.DropGone();
    ASSERT_EQ(occupants.Count(), 1u);
    EXPECT_EQ(occupants.Items()[0].Get(), b);
    EXPECT_FALSE(occupants.Remove(c));
    engine::DestroyImmediate(b);
}

TEST(TriggerRelayTest, ACharacterDestroyedInsideLeavesWithoutAnExit) {
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<CharacterPlayer>();
    Recorder r;
    relay->AddListener(&r);
    relay->Enter(a);
    relay->Enter(b);
    // Destroying the character raises no exit, so the recorder ends with two enters and only b's
    // exit.
    engine::DestroyImmediate(a->GetGameObject());
    EXPECT_FALSE(relay->Occupied(a));
    relay->Exit(b);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"enter", "enter", "exit"}));
    // Nobody removed a by name, yet its entry must not linger once b has left.
    EXPECT_EQ(relay->Occupants().Count(), 0u);
}

}  // namespace
