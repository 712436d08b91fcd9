/*
 * Runs short scripts against a live player and compares the log of lifecycle calls with an
 * expected string. Table rows share one test body, which gives each row a new Player and an empty
 * log before calling its script. Scripts act between frames, or from inside a call by setting a
 * hook on a Recorder, and advance time through the tick function they are handed. Separate tests
 * cover exceptions, application events and player shutdown.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace coretest;
using engine::GameObject;

namespace {

// The script is handed tick as a function because CoreTest::Tick is protected and a lambda in the
// table can't call it. In expected, "|" closes a frame, so calls made between two ticks appear
// ahead of the next frame's own calls.
struct LifecycleCase {
    const char* name;
    std::function<void(CoreTest&, std::function<void(float)> tick)> script;
    const char* expected;
};


class LifecycleTable : public CoreTest {};

const LifecycleCase kCases[] = {
    {"PresentAtSceneLoad",
     [](CoreTest&, auto tick) {
         // "built" is logged last in the builder yet comes first in the expected string: nothing
         // wakes until the whole scene has been built. Objects then wake one by one, parent first,
         // and both get Start before either gets Update.
         engine::SceneManager::RegisterScene("Level", [](engine::Scene&) {
             auto* a = GameObject::Create("A");
             a->AddComponent<Recorder>("A");
             GameObject::Create("B", a->GetTransform())->AddComponent<Recorder>("B");
             Events().push_back("built");
         });
         engine::SceneManager::LoadScene("Level");
         tick(0.1f);
         tick(0.1f);
     },
     "built A.Awake A.OnEnable B.Awake B.OnEnable "
     "A.Start B.Start A.Update B.Update A.LateUpdate B.LateUpdate | A.Update B.Update A.LateUpdate B.LateUpdate |"},

    {"CreatedDuringAFrame",
     [](CoreTest&, auto tick) {
         auto* a = GameObject::Create("A")->AddComponent<Recorder>("A");
         tick(0.1f);
         // C wakes at once, inside A's Update, but its Start and first Update wait for the next
         // frame.
         a->hooks["Update"] = [](Recorder& self) {
             GameObject::Create("C")->AddComponent<Recorder>("C");
             // Without this, another C would be created in every later frame.
             self.hooks.erase("Update");
         };
         tick(0.1f);
         tick(0.1f);
     },
     "A.Awake A.OnEnable A.Start A.Update A.LateUpdate | A.Update C.Awake C.OnEnable A.LateUpdate | "
     "C.Start A.Update C.Update A.LateUpdate C.LateUpdate |"},

    {"UnderInactiveParentActivatedLater",
     [](CoreTest&, auto tick) {
         auto* parent = GameObject::Create("P");
         // Set before the child exists, so even its Awake is held back and the first frame logs
         // nothing.
         parent->SetActive(false);
         GameObject::Create("C", parent->GetTransform())->AddComponent<Recorder>("C");
         tick(0.1f);
         parent->SetActive(true);
         tick(0.1f);
     },
     "| C.Awake C.OnEnable C.Start C.Update C.LateUpdate |"},

    {"DeactivatedAndReactivated",
     [](CoreTest&, auto tick) {
         auto* go = GameObject::Create("A");
         go->AddComponent<Recorder>("A");
         tick(0.1f);
         // OnDisable is called by SetActive itself and so lands before the empty frame's "|".
         // Turning the object on again repeats OnEnable but not Awake or Start.
         go->SetActive(false);
         tick(0.1f);
         go->SetActive(true);
         tick(0.1f);
     },
     "A.Awake A.OnEnable A.Start A.Update A.LateUpdate | A.OnDisable | A.OnEnable A.Update A.LateUpdate |"},

    {"DisabledInAwakeStartsOnlyOnceEnabled",
     [](CoreTest&, auto tick) {
         auto* go = GameObject::Create("A");
         auto* r = go->AddComponent<Recorder>("A");
         // Awake and OnEnable already ran inside AddComponent. Start is still owed, and it is kept
         // until the first frame in which the behaviour is enabled.
         r->SetEnabled(false);
         tick(0.1f);
         r->SetEnabled(true);
         tick(0.1f);
     },
     "A.Awake A.OnEnable A.OnDisable | A.OnEnable A.Start A.Update A.LateUpdate |"},

    {"DestroyedFromItsOwnUpdate",
     [](CoreTest&, auto tick) {
         auto* a = GameObject::Create("A")->AddComponent<Recorder>("A");
         // Destroy is deferred: A still gets its LateUpdate, and OnDisable and OnDestroy follow
         // before the frame ends.
         a->hooks["Update"] = [](Recorder& self) { engine::Destroy(self.GetGameObject()); };
         tick(0.1f);
         tick(0.1f);
     },
     "A.Awake A.OnEnable A.Start A.Update A.LateUpdate A.OnDisable A.OnDestroy | |"},

    {"DestroyedImmediatelyFromItsOwnUpdate",
     [](CoreTest&, auto tick) {
         auto* a = GameObject::Create("A")->AddComponent<Recorder>("A");
         GameObject::Create("B")->AddComponent<Recorder>("B");
         // The recorder is torn down while its own Update is on the stack. This relies on
         // Recorder::Hit running a local copy of the hook and using no member after it. A gets no
         // LateUpdate, and B's Update still runs.
         a->hooks["Update"] = [](Recorder& self) { engine::DestroyImmediate(self.GetGameObject()); };
         tick(0.1f);
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable A.Start B.Start A.Update A.OnDisable A.OnDestroy B.Update "
     "B.LateUpdate |"},

    {"DestroyedWithItsParent",
     [](CoreTest&, auto tick) {
         auto* parent = GameObject::Create("P");
         parent->AddComponent<Recorder>("P");
         GameObject::Create("C", parent->GetTransform())->AddComponent<Recorder>("C");
         tick(0.1f);
         // Called between frames, so both objects live through one more whole frame. Every
         // OnDisable then comes before the first OnDestroy, with the parent ahead of the child in
         // both rounds.
         engine::Destroy(parent);
         tick(0.1f);
         tick(0.1f);
     },
     "P.Awake P.OnEnable C.Awake C.OnEnable P.Start C.Start P.Update C.Update P.LateUpdate C.LateUpdate | "
     "P.Update C.Update P.LateUpdate C.LateUpdate P.OnDisable C.OnDisable P.OnDestroy C.OnDestroy | |"},

    {"ComponentDestroyedAloneLeavesItsObject",
     [](CoreTest&, auto tick) {
         auto* go = GameObject::Create("A");
         auto* a = go->AddComponent<Recorder>("A");
         go->AddComponent<Recorder>("B");
         tick(0.1f);
         // Only this component gets the teardown calls; its neighbour on the same object goes on
         // updating.
         engine::DestroyImmediate(a);
         tick(0.1f);
     },
     "A.Awake A.OnEnable B.Awake B.OnEnable A.Start B.Start A.Update B.Update A.LateUpdate B.LateUpdate | "
     "A.OnDisable A.OnDestroy B.Update B.LateUpdate |"},

    {"NeverActiveGetsNoOnDestroy",
     [](CoreTest&, auto tick) {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         // On an inactive object Awake is not called, and a behaviour that never woke gets no
         // OnDestroy either.
         go->AddComponent<Recorder>("A");
         engine::Destroy(go);
         tick(0.1f);
     },
     "|"},

    {"StartPrecedesFirstFixedUpdate",
     [](CoreTest&, auto tick) {
         // A step as long as the frame gives exactly one FixedUpdate, which makes its place
         // between Start and Update visible.
         engine::Time::SetFixedDeltaTime(0.1f);
         GameObject::Create("A")->AddComponent<Recorder>("A");
         tick(0.1f);
     },
     "A.Awake A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate |"},
};

TEST_F(LifecycleTable, OrdersOfCalls) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The old player must go first: only one may exist, and make_unique would build the new
        // one before the assignment released the old. The log is cleared after the reset because
        // shutdown itself logs OnDisable and OnDestroy for objects a row left behind.
        player.reset();
        Events().clear();
        player = std::make_unique<engine::Player>(clock);
        // The fixture's constructor sets this once per test, not per row, and a row may shorten
        // it.
        engine::Time::SetFixedDeltaTime(1000.0f);
        c.script(*this, [this](float dt) { Tick(dt); });
        EXPECT_EQ(Joined(), c.expected) << c.name;
    }
}

TEST_F(LifecycleTable, ExceptionInOneUpdateIsLoggedAndOthersRun) {
    engine::LogCapture capture;
    GameObject::Create("A")->AddComponent<Recorder>("A");
    auto* b = GameObject::Create("B")->AddComponent<Recorder>("B");
    GameObject::Create("C")->AddComponent<Recorder>("C");
    // The hook isn't erased, so it throws in both frames, which gives the count of 2. Recorder
    // logs the call before it runs the hook, so B.Update still appears, and B keeps its
    // LateUpdate.
    b->hooks["Update"] = [](Recorder&) { throw engine::InvalidOperationException("boom in B"); };
    Tick();
    Tick();
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "InvalidOperationException: boom in B"));
    EXPECT_EQ(Joined(),
              "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable A.Start B.Start C.Start "
              "A.Update B.Update C.Update A.LateUpdate B.LateUpdate C.LateUpdate | "
              "A.Update B.Update C.Update A.LateUpdate B.LateUpdate C.LateUpdate |");
}

TEST_F(LifecycleTable, ExceptionsInOtherCallsAreLoggedToo) {
    engine::LogCapture capture;
    auto* go = GameObject::Create("A");
    // While the object is inactive Awake waits, which leaves time to install the hooks. On an
    // active object AddComponent would have run Awake already.
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>("A");
    a->hooks["Awake"] = [](Recorder&) { throw std::runtime_error("awake failed"); };
    a->hooks["Start"] = [](Recorder&) { throw std::runtime_error("start failed"); };
    go->SetActive(true);
    Tick();
    EXPECT_TRUE(capture.Contains("awake failed"));
    EXPECT_TRUE(capture.Contains("start failed"));
    // A throwing Awake or Start doesn't hold back the calls that follow it.
    EXPECT_EQ(Joined(), "A.Awake A.OnEnable A.Start A.Update A.LateUpdate |");
}

TEST_F(LifecycleTable, ApplicationEventsReachEnabledBehaviours) {
    GameObject::Create("A")->AddComponent<Recorder>("A");
    // B is disabled itself and H is hidden through its object; neither may show up in the log.
    GameObject::Create("B")->AddComponent<Recorder>("B")->SetEnabled(false);
    auto* hidden = GameObject::Create("H");
    hidden->AddComponent<Recorder>("H");
    hidden->SetActive(false);
    Events().clear();
    player->SetApplicationPaused(true);
    player->SetApplicationPaused(true);  // no change, no call
    player->SetApplicationPaused(false);
    player->SetApplicationFocused(false);
    player->Quit();
    // A second Quit request sends no second call.
    player->Quit();
    EXPECT_EQ(Joined(), "A.Pause A.Resume A.Blur A.Quit");
    EXPECT_TRUE(player->QuitRequested());
}

TEST_F(LifecycleTable, PlayerShutdownDestroysEverything) {
    GameObject::Create("A")->AddComponent<Recorder>("A");
    Events().clear();
    // Shutdown happens between frames, and the teardown calls must run before reset() returns.
    player.reset();
    EXPECT_EQ(Joined(), "A.OnDisable A.OnDestroy");
    player = std::make_unique<engine::Player>(clock);
}

}  // namespace
