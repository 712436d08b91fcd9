// Trigger areas: enter, stay and exit handed to listeners by character; the element child area
// reacting to the player only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/classes1/TriggerRelay.h"
#include "game/homeland/elements/ActorTriggerListener.h"
#include "game/survival/CharacterPlayer.h"

namespace {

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
        std::vector<std::string> first;
    };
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
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_TRUE(relay->Occupied(b));
    EXPECT_FALSE(relay->Occupied(a));
    relay->RemoveListener(&second);
    relay->Exit(b);
    EXPECT_EQ(second.calls.size(), 4u);
    engine::Log::SetConsole(true);
}

TEST(TriggerRelayTest, TheElementAreaAnswersThePlayerOnlyAndIsItsAreasOnlyReceiver) {
    auto* go = engine::GameObject::Create("Child");
    auto* relay = go->AddComponent<TriggerRelay>();
    Recorder other;
    relay->AddListener(&other);
    auto* area = go->AddComponent<ActorTriggerListener>();
    int enters = 0, exits = 0;
    area->Bind([&] { ++enters; }, [&] { ++exits; });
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
    EXPECT_EQ(enters + exits, 0);
    relay->Enter(player);
    relay->Stay(player);
    relay->Exit(player);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other.calls.empty());
}

}  // namespace
