// Trigger areas: enter, stay and exit handed to listeners by occupant; the element child area
// reacting to the player only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "game/kit/TriggerOccupants.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/survival/CharacterPlayer.h"

namespace {

// Feeds occupants to a trigger area directly, through collider callbacks and through physics
// steps, and compares what its listeners hear, in order, with expected lists. Two recording
// listeners turn the calls into strings, one at character level and one at occupant level; the
// occupant container is also tested alone. Occupants are kept in entry order until they exit,
// their object is destroyed or the relay is enabled again, and a stay pass walks from the newest
// back to the oldest. The relay records nobody while it has no listener, so one has to be added
// before an enter counts.
struct Recorder : ITriggerListener {
    std::vector<std::string> calls;
    // Optional hook, run after the stay is recorded, with which a test changes the occupants while
    // the pass is still under way.
    std::function<void(Character*)> onStay;
    void OnActorEnter(Character* c) override { calls.push_back("enter " + c->GetGameObject()->Name()); }
    void OnActorExit(Character* c) override { calls.push_back("exit " + c->GetGameObject()->Name()); }
    void OnActorStay(Character* c) override {
        calls.push_back("stay " + c->GetGameObject()->Name());
        if (onStay) onStay(c);
    }
};

using Calls = std::vector<std::string>;

// An occupant that is not a character.
struct Crate : engine::Behaviour, ITriggerOccupant {
    int32_t id = 0;
    int32_t ElementId() const override { return id; }
};

// Hears occupants as they come, before the character hooks.
struct OccupantRecorder : ITriggerListener {
    Calls calls;
    void OnOccupantEnter(ITriggerOccupant* o) override {
        calls.push_back("enter " + std::to_string(o->ElementId()));
        // The base version hands a character on to OnActorEnter. Recording first puts "enter"
        // ahead of "character" in the list.
        ITriggerListener::OnOccupantEnter(o);
    }
    // Exit and stay do not call the base version, so each leaves a single entry and no character
    // hook follows.
    void OnOccupantExit(ITriggerOccupant* o) override { calls.push_back("exit " + std::to_string(o->ElementId())); }
    void OnOccupantStay(ITriggerOccupant* o) override { calls.push_back("stay " + std::to_string(o->ElementId())); }
    void OnActorEnter(Character* c) override { calls.push_back("character " + c->GetGameObject()->Name()); }
};

TEST(TriggerRelayTest, ListenersHearRepeatsAndStaysGoNewestFirst) {
    // The console switch is global, so the end of the test turns it back on for the tests that
    // follow.
    engine::Log::SetConsole(false);
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<CharacterPlayer>();
    auto* c = engine::GameObject::Create("C")->AddComponent<CharacterPlayer>();
    Recorder first, second;
    relay->AddListener(&first);
    relay->AddListener(&first);  // once
    relay->AddListener(&second);
    struct Step {
        const char* what;
        std::function<void()> act;
        Calls heard;
        // The occupants expected after the step, oldest first.
        std::vector<ITriggerOccupant*> inside;
    };
    // Listeners hear each enter and exit, even a repeated enter or an exit of someone not inside,
    // but the list changes only when someone really comes or goes. Coming back counts as a new
    // entry: with a and c inside, b goes to the end, giving a, c, b, and the next stay pass visits
    // b, c, a.
    const std::vector<Step> steps = {
        {"stay with nobody inside", [&] { relay->Stay(); }, {}, {}},
        {"exit before entering", [&] { relay->Exit(a); }, {"exit A"}, {}},
        {"enter", [&] { relay->Enter(a); }, {"enter A"}, {a}},
        {"enter again", [&] { relay->Enter(a); }, {"enter A"}, {a}},
        {"two more", [&] { relay->Enter(b), relay->Enter(c); }, {"enter B", "enter C"}, {a, b, c}},
        {"stays, newest first", [&] { relay->Stay(); }, {"stay C", "stay B", "stay A"}, {a, b, c}},
        {"none", [&] { relay->Enter(nullptr), relay->Exit(nullptr); }, {}, {a, b, c}},
        {"the middle leaves", [&] { relay->Exit(b); }, {"exit B"}, {a, c}},
        {"and again", [&] { relay->Exit(b); }, {"exit B"}, {a, c}},
        {"b back, newest", [&] { relay->Enter(b), relay->Stay(); }, {"enter B", "stay B", "stay C", "stay A"}, {a, c, b}},
    };
    // The steps build on each other. Only the recorded calls are cleared in between, so each step
    // starts with the occupants the one before left, and their order matters.
    for (const auto& s : steps) {
        first.calls.clear();
        second.calls.clear();
        s.act();
        EXPECT_EQ(first.calls, s.heard) << s.what;
        EXPECT_EQ(second.calls, s.heard) << s.what;
        std::vector<ITriggerOccupant*> inside;
        for (const auto& r : relay->Occupants().Items()) inside.push_back(r.Get());
        EXPECT_EQ(inside, s.inside) << s.what;
    }
    relay->RemoveListener(&second);
    second.calls.clear();
    // b is still inside, so this is a real exit, which the removed listener must not hear.
    relay->Exit(b);
    EXPECT_TRUE(second.calls.empty());
    engine::Log::SetConsole(true);
}

// A listener may take occupants out from within its own stay call. The pass must then neither
// visit someone who has left nor skip someone who is still inside.
TEST(TriggerRelayTest, AStayPassGoesOnWithTheNextOlderWhenAListenerRemovesOccupants) {
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    // Also the order of entry, so a stay pass begins with D.
    std::vector<CharacterPlayer*> who;
    for (const char* n : {"A", "B", "C", "D"}) who.push_back(engine::GameObject::Create(n)->AddComponent<CharacterPlayer>());
    Recorder r;
    relay->AddListener(&r);
    int visits = 0;
    struct Case {
        const char* what;
        std::function<void(Character*)> onStay;
        Calls heard;
    };
    // In the first case D and C each leave during their own visit, and the pass still reaches B
    // and A. In the second, D's visit sends out all four, in the order of `who`, so the exits run
    // from A to D and nobody is left to visit.
    const std::vector<Case> cases = {
        {"the first two visited leave",
         [&](Character* c) {
             if (visits++ < 2) relay->Exit(c);
         },
         {"stay D", "exit D", "stay C", "exit C", "stay B", "stay A"}},
        {"the newest sends everyone out",
         [&](Character*) {
             for (auto* c : who) relay->Exit(c);
         },
         {"stay D", "exit A", "exit B", "exit C", "exit D"}},
    };
    for (const auto& c : cases) {
        r.onStay = nullptr;
        // Turning the relay off and on empties it without exit calls, so whoever the case before
        // left inside (A and B after the first) is gone and all four enter afresh.
        relay->SetEnabled(false);
        relay->SetEnabled(true);
        for (auto* w : who) relay->Enter(w);
        visits = 0;
        r.onStay = c.onStay;
        // Drops the enter calls of the set-up, so that only what the pass causes is compared.
        r.calls.clear();
        relay->Stay();
        EXPECT_EQ(r.calls, c.heard) << c.what;
    }
    EXPECT_TRUE(relay->Occupants().Empty());
}

TEST(TriggerRelayTest, WithoutListenersNothingIsRecordedAndEnablingForgetsSilently) {
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    // Nobody listens yet, so this enter is not remembered, and adding a listener later does not
    // bring it back.
    relay->Enter(a);
    EXPECT_FALSE(relay->Occupied(a));
    Recorder r;
    relay->AddListener(&r);
    relay->Enter(a);
    relay->SetEnabled(false);
    relay->SetEnabled(true);
    EXPECT_FALSE(relay->Occupied(a));
    relay->Stay();
    // The second enter is the only call heard: enabling forgets the occupant without an exit, and
    // the stay pass finds nobody.
    EXPECT_EQ(r.calls, Calls{"enter A"});
}

TEST(TriggerRelayTest, EveryPhysicsStepIsAStayPass) {
    engine::Player frames(std::make_shared<engine::ManualClock>());
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    Recorder r;
    relay->AddListener(&r);
    // A frame with nobody inside gives no stay.
    frames.Tick(0.1f);
    EXPECT_TRUE(r.calls.empty());
    relay->Enter(a);
    r.calls.clear();
    frames.Tick(0.1f);
    EXPECT_FALSE(r.calls.empty());
    // One frame of 0.1 s can hold several physics steps, so the test asks for at least one stay
    // and nothing else, not for an exact number.
    EXPECT_TRUE(std::all_of(r.calls.begin(), r.calls.end(), [](const std::string& s) { return s == "stay A"; }));
}

TEST(TriggerRelayTest, TheElementAreaAnswersThePlayerOnlyAndIsItsAreasOnlyReceiver) {
    auto* go = engine::GameObject::Create("Child");
    auto* relay = go->AddComponent<TriggerRelay>();
    Recorder other;
    relay->AddListener(&other);
    // Sits on the same object as the relay and takes over its events: `other`, although added
    // first, hears nothing of the enters and exits below.
    auto* area = go->AddComponent<ActorTriggerListener>();
    int enters = 0, exits = 0;
    area->Bind([&] { ++enters; }, [&] { ++exits; });
    // A character that is not a CharacterPlayer, with fixed answers; the area must ignore it.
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
    // The stay between enter and exit must not count as either, so both counters end at exactly 1.
    relay->Stay();
    relay->Exit(player);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other.calls.empty());
}

TEST(TriggerRelayTest, ColliderOccupantsReachTheListenersByElementId) {
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    OccupantRecorder r;
    relay->AddListener(&r);
    auto* crateGo = engine::GameObject::Create("Crate");
    crateGo->AddComponent<Crate>()->id = 7;
    auto* crateBox = engine::GameObject::Create("Box")->AddComponent<engine::BoxCollider>();
    // The box is on a child object and the occupant on its parent, so the relay has to search
    // upwards from the collider.
    crateBox->GetGameObject()->GetTransform()->SetParent(crateGo->GetTransform());
    auto* player = engine::GameObject::Create("P")->AddComponent<CharacterPlayer>();
    auto* playerBox = player->GetGameObject()->AddComponent<engine::BoxCollider>();
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::BoxCollider>();
    // Read before Init, because the expected strings need it; the check after the steps ties it to
    // the character's own Id().
    const int32_t pid = player->ElementId();
    const auto P = [&](const char* what) { return std::string(what) + " " + std::to_string(pid); };
    struct Step {
        const char* what;
        std::function<void()> act;
        Calls heard;
    };
    // The same player collider is refused before Init and let in after it. It is then heard twice,
    // first as an occupant and then as a character. The crate came in earlier, so the stay pass
    // names the player before 7.
    const std::vector<Step> steps = {
        {"a collider under an occupant", [&] { relay->OnTriggerEnter(crateBox); }, {"enter 7"}},
        {"a collider with none", [&] { relay->OnTriggerEnter(bare), relay->OnTriggerExit(bare); }, {}},
        {"a character not yet initialised", [&] { relay->OnTriggerEnter(playerBox); }, {}},
        {"the character, initialised", [&] { player->Init(), relay->OnTriggerEnter(playerBox); }, {P("enter"), "character P"}},
        {"stays, newest first", [&] { relay->Stay(); }, {P("stay"), "stay 7"}},
        {"the crate leaves", [&] { relay->OnTriggerExit(crateBox); }, {"exit 7"}},
    };
    for (const auto& s : steps) {
        r.calls.clear();
        s.act();
        EXPECT_EQ(r.calls, s.heard) << s.what;
    }
    EXPECT_EQ(pid, player->Id());
    EXPECT_FALSE(relay->Occupied(crateGo->GetComponent<Crate>()));
    EXPECT_TRUE(relay->Occupied(player));
}

TEST(TriggerOccupantsTest, KeepsEntryOrderAndIgnoresRepeats) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Crate>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Crate>();
    auto* c = engine::GameObject::Create("C")->AddComponent<Crate>();
    TriggerOccupants occupants;
    // `changed` is the expected return value: true only when the call really altered the
    // container. A repeated add, an absent occupant and null all give false.
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool changed;
        std::vector<ITriggerOccupant*> items;
    };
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
        EXPECT_EQ(s.act(), s.changed) << s.what;
        std::vector<ITriggerOccupant*> items;
        for (const auto& r : occupants.Items()) items.push_back(r.Get());
        EXPECT_EQ(items, s.items) << s.what;
        // The container offers an ordered list and a set of the same occupants, and the two must
        // agree after every step.
        EXPECT_EQ(occupants.Set().size(), s.items.size()) << s.what;
        for (ITriggerOccupant* o : {a, b, c})
            EXPECT_EQ(occupants.Contains(o), std::find(s.items.begin(), s.items.end(), o) != s.items.end()) << s.what;
    }
    occupants.Clear();
    EXPECT_TRUE(occupants.Empty());
    // After Clear a former occupant counts as new, so adding it reports a change.
    EXPECT_TRUE(occupants.Add(a));
    for (auto* o : {a, b, c}) engine::DestroyImmediate(o->GetGameObject());
}

TEST(TriggerOccupantsTest, AnOccupantWhoseObjectIsGoneIsDroppedFromBoth) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Crate>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Crate>();
    TriggerOccupants occupants;
    occupants.Add(a);
    occupants.Add(b);
    engine::DestroyImmediate(a->GetGameObject());
    // From here on `a` is only an address to compare; its object is gone, so it must not be
    // dereferenced.
    EXPECT_FALSE(occupants.Contains(a));
    EXPECT_TRUE(occupants.Remove(a));  // still listed by address: removed without a crash
    EXPECT_EQ(occupants.Count(), 1u);
    auto* c = engine::GameObject::Create("C")->AddComponent<Crate>();
    occupants.Add(c);
    engine::DestroyImmediate(c->GetGameObject());
    // Takes out the entries whose object is destroyed and leaves b. This is why removing c below
    // finds nothing, while removing a above, before any such sweep, still found its entry.
    occupants.DropGone();
    ASSERT_EQ(occupants.Count(), 1u);
    EXPECT_EQ(occupants.Items()[0].Get(), b);
    EXPECT_FALSE(occupants.Remove(c));
    EXPECT_EQ(occupants.Set().size(), 1u);
    engine::DestroyImmediate(b->GetGameObject());
}

TEST(TriggerRelayTest, ACharacterDestroyedInsideLeavesWithoutAnExit) {
    auto* relay = engine::GameObject::Create("Area")->AddComponent<TriggerRelay>();
    auto* a = engine::GameObject::Create("A")->AddComponent<CharacterPlayer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<CharacterPlayer>();
    Recorder r;
    relay->AddListener(&r);
    relay->Enter(a);
    relay->Enter(b);
    engine::DestroyImmediate(a->GetGameObject());
    EXPECT_FALSE(relay->Occupied(a));
    relay->Exit(b);
    // No "exit A" appears: destruction is not reported to listeners, so one that pairs enters with
    // exits cannot count on the second.
    EXPECT_EQ(r.calls, (Calls{"enter A", "enter B", "exit B"}));
    // The entry of the destroyed character does not linger in the count once b has left.
    EXPECT_EQ(relay->Occupants().Count(), 0u);
}

}  // namespace
