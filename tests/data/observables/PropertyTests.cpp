/*
 * Checks ObservableProperty and its change gate, PropertyObserver, by recording which listeners
 * run, with which value and in which order. Outside a batch, SetValue stores a differing value and
 * calls the listeners before it returns. Between SuppressEvent(true) and its matching
 * SuppressEvent(false) a changed observable is only collected, then announced once with its latest
 * value when the outermost batch ends. View listeners take the same route but hang on a
 * GameObject, whose active state and destruction decide whether they are still called. The gate
 * outlives a single test on its thread, so batches must be closed in pairs; TearDown closes what a
 * failed test left open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/observables/ObservableProperty.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "ObservableTestSupport.h"

using namespace Vantor::Observables::Runtime;
using Vantor::DataSync::Runtime::AnyRef;
using obstest::Calls;

namespace {

// Two methods of one signature on one object let a test tell delegates apart by method as well as
// by object: the text has ':' for OnInt and '#' for OnOther. The pointer is not owned, so the
// Calls must outlive any registration of the Watcher.
struct Watcher {
    Calls* calls;
    std::string name;
    void OnInt(int32_t v) { calls->Hit(name + ":" + std::to_string(v)); }
    void OnOther(int32_t v) { calls->Hit(name + "#" + std::to_string(v)); }
};

class PropertyTest : public obstest::WorldTest {};

TEST_F(PropertyTest, AnnouncesOnlyRealChanges) {
    Calls calls;
    Watcher w{&calls, "w"};
    ObservableProperty<int32_t> p;
    p.Register(engine::Delegate<void(int32_t)>(&w, &Watcher::OnInt));
    p.SetValue(0);  // default already
    p.SetValue(4);
    p.SetValue(4);
    // Stores 9 silently, so the SetValue(9) after it finds an equal value and stays silent too.
    // The step from 9 to 1 is the next one heard, which gives "w:4 w:1".
    p.SetValueWithoutEvent(9);
    p.SetValue(9);
    p.SetValue(1);
    EXPECT_EQ(calls.Joined(), "w:4 w:1");
    EXPECT_EQ(p.Value(), 1);
    EXPECT_EQ(static_cast<int32_t>(p), 1);
}

TEST_F(PropertyTest, EqualityOfFloatsVectorsAndTexts) {
    int floatCalls = 0, vecCalls = 0, textCalls = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starts at NaN on purpose: under plain float comparison the first SetValue(nan) would count
    // as a change. Only the step from NaN to 0 is counted, so the total is 1.
    ObservableProperty<float> f(nan);
    f.Register([&](float) { ++floatCalls; });
    f.SetValue(nan);  // NaN equals NaN
    f.SetValue(0.0f);
    f.SetValue(-0.0f);  // +0 equals -0
    EXPECT_EQ(floatCalls, 1);

    ObservableProperty<engine::Vector3> v(engine::Vector3{1, 2, 3});
    v.Register([&](engine::Vector3) { ++vecCalls; });
    // Vectors compare exactly, component by component, and without the NaN rule of plain floats.
    // The four calls count 0, 1, 2 and 3: equal, slightly off, NaN, and NaN again.
    v.SetValue(engine::Vector3{1, 2, 3});
    v.SetValue(engine::Vector3{1, 2, 3.000001f});  // close is still a change
    v.SetValue(engine::Vector3{nan, 0, 0});
    v.SetValue(engine::Vector3{nan, 0, 0});  // a NaN component always changes
    EXPECT_EQ(vecCalls, 3);

    ObservableProperty<std::string> s;
    s.Register([&](std::string) { ++textCalls; });
    // The default text is already empty, so this is no change. Comparison respects case, so "Nick"
    // and "nick" are the two changes counted.
    s.SetValue("");
    s.SetValue("Nick");
    s.SetValue("Nick");
    s.SetValue("nick");
    EXPECT_EQ(textCalls, 2);
    EXPECT_EQ(s.ToString(), "nick");
    // ToString writes booleans with a capital and floats in their short form, "0.1" rather than
    // the longer digits a float really holds.
    EXPECT_EQ(ObservableProperty<bool>(true).ToString(), "True");
    EXPECT_EQ(ObservableProperty<float>(0.1f).ToString(), "0.1");
}

TEST_F(PropertyTest, ListenerOrderRegistrationAndInitValue) {
    Calls calls;
    Watcher a{&calls, "a"}, b{&calls, "b"};
    ObservableProperty<int32_t> p;
    // Both delegates use the same method and differ only in their object, which is enough to make
    // them separate listeners.
    engine::Delegate<void(int32_t)> la(&a, &Watcher::OnInt), lb(&b, &Watcher::OnInt);
    p.RegisterWithInitValue(la);  // called at once with the default
    p.Register(lb);
    // The list goes from a, b to b, a. Had the second registration been added as a duplicate, the
    // next change would read "a:2 b:2 a:2"; had it been ignored, "a:2 b:2".
    p.Register(la);  // moved to the end, held once
    p.SetValue(2);
    EXPECT_EQ(calls.Joined(), "a:0 b:2 a:2");

    calls.Clear();
    // A newly built delegate with the same object and method equals the registered one, so a
    // caller need not keep the original to unregister it.
    p.UnRegisterEvent(engine::Delegate<void(int32_t)>(&a, &Watcher::OnInt));  // by identity
    p.UnRegisterEvent(engine::Delegate<void(int32_t)>(&a, &Watcher::OnOther));  // not registered
    p.SetValue(3);
    EXPECT_EQ(calls.Joined(), "b:3");

    // A failing first call registers nothing.
    ObservableProperty<int32_t> q;
    engine::Delegate<void(int32_t)> bad([](int32_t) { throw std::runtime_error("boom"); });
    // RegisterWithInitValue calls the listener before adding it, so the exception leaves the list
    // empty instead of holding a listener whose first call failed.
    EXPECT_THROW(q.RegisterWithInitValue(bad), std::runtime_error);
    EXPECT_EQ(q.OnValueChanged().Count(), 0);
}

TEST_F(PropertyTest, NestedAnnouncementKeepsTheOuterValueForLaterListeners) {
    Calls calls;
    ObservableProperty<int32_t> p;
    // The inner SetValue(2) runs a complete announcement before the outer one goes on, so the
    // second listener hears 2 and then 1 while the property already holds 2. A listener can't
    // assume that its argument equals Value(). The check for 1 ends the recursion.
    p.Register([&](int32_t v) {
        calls.Hit("first:" + std::to_string(v));
        if (v == 1) p.SetValue(2);
    });
    p.Register([&](int32_t v) { calls.Hit("second:" + std::to_string(v)); });
    p.SetValue(1);
    EXPECT_EQ(calls.Joined(), "first:1 first:2 second:2 second:1");
}

TEST_F(PropertyTest, FailingListenerEndsTheAnnouncementAndReachesTheCaller) {
    Calls calls;
    ObservableProperty<int32_t> p;
    p.Register([&](int32_t) { throw std::runtime_error("view broke"); });
    p.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    // The value is stored before the listeners run, so it stays 5 although the call throws. The
    // exception passes straight through SetValue and the second listener is not reached. A batch
    // release treats failures differently: it logs them and goes on.
    EXPECT_THROW(p.SetValue(5), std::runtime_error);
    EXPECT_EQ(p.Value(), 5);
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(PropertyTest, UntypedSetIsExact) {
    Calls calls;
    ObservableProperty<int32_t> p;
    p.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    int32_t seven = 7;
    // The untyped overload takes a reference to the exact value type or to another property of
    // that type, whose value it then copies: 7 from the integer, 8 from the property.
    p.SetValue(AnyRef::Of(seven));
    ObservableProperty<int32_t> other(8);
    p.SetValue(AnyRef::Of(other));
    p.SetValue(AnyRef::Of(p));  // itself: nothing
    // The number 9 would fit into 32 bits, but the type decides, not the value: no conversion is
    // tried.
    int64_t wide = 9;
    EXPECT_THROW(
        {
            try {
                p.SetValue(AnyRef::Of(wide));
            } catch (const engine::Exception& e) {
                EXPECT_STREQ(e.what(), "ObservableProperty SetValue Error");
                // Rethrown so that EXPECT_THROW also sees the exception: the inner catch checks
                // the message, the outer macro that something was thrown at all.
                throw;
            }
        },
        engine::Exception);
    EXPECT_THROW(p.SetValue(AnyRef::None()), engine::Exception);
    // The refused sets neither announce nor change the value, so the log ends at 8.
    EXPECT_EQ(calls.Joined(), "7 8");
    EXPECT_EQ(*p.GetValue().As<int32_t>(), 8);
}

TEST_F(PropertyTest, ReferenceTypesAreRefused) {
    // A string is a class in C++ but counts as a value here; the shared pointer below is refused
    // by the constructor itself, at run time.
    EXPECT_NO_THROW(ObservableProperty<std::string>{});
    try {
        ObservableProperty<std::shared_ptr<Watcher>> bad;
        FAIL() << "no error";
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "T can't be a class, this makes no sense; use primitive types instead.");
    }
}

// ---- the change gate ----

// A batch past the size the gate scans keeps a set of its members: repeats are still announced
// once, in first-collected order, and an observable dropped mid-batch is left out, on both sides
// of that size and in the batch after.
TEST_F(PropertyTest, LargeBatchesAnnounceEachOnceInOrderAndSkipTheDropped) {
    // The counts lie on both sides of the size where the gate changes its way of finding repeats,
    // so both ways must give the same result.
    for (int count : {5, 31, 32, 33, 100}) {
        std::vector<int> heard;
        std::vector<std::unique_ptr<ObservableProperty<int32_t>>> props;
        for (int i = 0; i < count; ++i) {
            props.push_back(std::make_unique<ObservableProperty<int32_t>>());
            // The index is captured by value because the loop variable is gone when the listener
            // runs; the list is shared by reference.
            props.back()->Register([&heard, i](int32_t) { heard.push_back(i); });
        }
        // The second round shows that nothing of the first batch is remembered: an observable
        // still marked as collected would be missing from it.
        for (int round = 0; round < 2; ++round) {
            heard.clear();
            PropertyObserver::SuppressEvent(true);
            // Collects in descending order, while the repeats below run ascending, so an order by
            // latest change would show up as a reversed list. The repeats store i + 2 after i + 1,
            // so they are real changes that reach the gate again.
            for (int i = count - 1; i >= 0; --i)
                if (props[i]) props[i]->SetValue(round * 1000 + i + 1);
            for (int i = 0; i < count; ++i)  // repeats, in the other order
                if (props[i]) props[i]->SetValue(round * 1000 + i + 2);
            const int dropped = count / 2;
            if (round == 0) props[dropped].reset();
            // An observable dropped after it was collected keeps its emptied slot in the count; in
            // the second round it is absent from the start. With a count of 5 that gives 5
            // pending, then 4, and both rounds announce 4 3 1 0.
            EXPECT_EQ(PropertyObserver::PendingCount(), static_cast<size_t>(count - round)) << count;
            PropertyObserver::SuppressEvent(false);
            std::vector<int> expected;
            for (int i = count - 1; i >= 0; --i)
                if (i != dropped) expected.push_back(i);
            EXPECT_EQ(heard, expected) << count << " round " << round;
        }
    }
}

TEST_F(PropertyTest, GateCoalescesABatchIntoOneAnnouncementPerObservable) {
    Calls calls;
    ObservableProperty<int32_t> a, b, unchanged;
    a.Register([&](int32_t v) { calls.Hit("a" + std::to_string(v)); });
    b.Register([&](int32_t v) { calls.Hit("b" + std::to_string(v)); });
    unchanged.Register([&](int32_t v) { calls.Hit("u" + std::to_string(v)); });

    PropertyObserver::SuppressEvent(true);
    b.SetValue(1);
    for (int i = 1; i <= 5; ++i) a.SetValue(i * 10);
    // The gate doesn't compare with the value before the batch: b went 0, 1, 0 and is still
    // announced, with 0.
    b.SetValue(0);  // back to where it was: still announces once
    unchanged.SetValue(0);
    EXPECT_TRUE(calls.seen.empty());
    // Setting an equal value never reaches the gate, so the third property is not counted.
    EXPECT_EQ(PropertyObserver::PendingCount(), 2u);
    PropertyObserver::SuppressEvent(false);
    // The order is that of first collection, so b comes before a; the value is read at the
    // release, so a gives 50 and not 10.
    EXPECT_EQ(calls.Joined(), "b0 a50");
    EXPECT_EQ(PropertyObserver::PendingCount(), 0u);

    // ReleaseEvent calls the listeners also while collecting.
    calls.Clear();
    PropertyObserver::SuppressEvent(true);
    // A direct release doesn't collect the property either, so closing the batch adds no second
    // "a50".
    a.ReleaseEvent();
    EXPECT_EQ(calls.Joined(), "a50");
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "a50");
}

TEST_F(PropertyTest, NestedSuppressionReleasesOnlyAtTheOutermostEnd) {
    Calls calls;
    ObservableProperty<int32_t> p;
    p.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    PropertyObserver::SuppressEvent(true);
    p.SetValue(1);
    PropertyObserver::SuppressEvent(true);  // an inner batch
    p.SetValue(2);
    PropertyObserver::SuppressEvent(false);
    EXPECT_TRUE(calls.seen.empty()) << "the inner end released the outer batch early";
    // The inner end closes only one level; changes after it, such as the 3 below, still join the
    // outer batch and replace the pending 2.
    EXPECT_TRUE(PropertyObserver::IsSuppressed());
    p.SetValue(3);
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "3");
    EXPECT_FALSE(PropertyObserver::IsSuppressed());
    PropertyObserver::SuppressEvent(false);  // unbalanced end: harmless
    p.SetValue(4);
    EXPECT_EQ(calls.Joined(), "3 4");
}

// A server thread makes, changes and drops records of its own while the main thread collects a
// batch: neither thread's gate sees the other's observables.
TEST_F(PropertyTest, AnotherThreadsObservablesStayOutOfTheMainThreadsBatch) {
    Calls calls;
    ObservableProperty<int32_t> p;
    p.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    PropertyObserver::SuppressEvent(true);
    p.SetValue(1);
    // This and the next variable start with answers that would fail the checks, so the test passes
    // only if the worker really wrote them.
    size_t workerPending = 99;
    bool workerSuppressed = true;
    int workerHeard = 0;
    std::thread worker([&] {
        workerSuppressed = PropertyObserver::IsSuppressed();
        for (int i = 0; i < 1000; ++i) {
            ObservableProperty<int32_t> own;
            own.Register([&](int32_t) { ++workerHeard; });
            // The stored value is never the default 0, so each of the 1000 rounds announces
            // exactly once.
            own.SetValue(i + 1);  // announced at once: this thread is not suppressed
        }
        PropertyObserver::SuppressEvent(true);
        {
            ObservableProperty<int32_t> dropped;
            dropped.SetValue(5);  // collected on this thread, then dropped before the release
        }
        workerPending = PropertyObserver::PendingCount();
        PropertyObserver::SuppressEvent(false);
    });
    // Joining comes before the reads below, because the worker writes these variables by reference
    // without a lock.
    worker.join();
    EXPECT_FALSE(workerSuppressed);
    EXPECT_EQ(workerHeard, 1000);
    EXPECT_EQ(workerPending, 1u);  // its own collected one, nulled when dropped
    EXPECT_EQ(PropertyObserver::PendingCount(), 1u);
    EXPECT_TRUE(calls.seen.empty());
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "1");
}

TEST_F(PropertyTest, ReleaseLogsFailuresAndGoesOn) {
    engine::LogCapture log;
    Calls calls;
    ObservableProperty<int32_t> bad, good;
    bad.Register([&](int32_t) { throw engine::InvalidOperationException("listener failed"); });
    good.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    PropertyObserver::SuppressEvent(true);
    // Changed first so that its listener fails before the good one has its turn; the other way
    // round the test would not show that the release continues.
    bad.SetValue(1);
    good.SetValue(2);
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "2");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "listener failed"));
    EXPECT_EQ(PropertyObserver::PendingCount(), 0u);
}

TEST_F(PropertyTest, ListenerThatStartsABatchDuringTheReleaseWaitsForTheNextRelease) {
    Calls calls;
    ObservableProperty<int32_t> a, b;
    // Records before opening its inner batch, so "a1" precedes "b2". The release under way must
    // cope with a batch opened inside it: b is heard exactly once, with 1 + 1.
    a.Register([&](int32_t v) {
        calls.Hit("a" + std::to_string(v));
        PropertyObserver::SuppressEvent(true);
        b.SetValue(v + 1);
        PropertyObserver::SuppressEvent(false);
    });
    b.Register([&](int32_t v) { calls.Hit("b" + std::to_string(v)); });
    PropertyObserver::SuppressEvent(true);
    a.SetValue(1);
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "a1 b2");
}

TEST_F(PropertyTest, ObservableDestroyedWhileCollectedIsDropped) {
    Calls calls;
    ObservableProperty<int32_t> kept;
    kept.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    PropertyObserver::SuppressEvent(true);
    {
        auto doomed = std::make_unique<ObservableProperty<int32_t>>();
        doomed->Register([&](int32_t) { calls.Hit("dead"); });
        // Collected here and destroyed at the end of the block, with the gate still open. The
        // destructor has to take it out of the batch, or the release would call into freed memory.
        doomed->SetValue(1);
    }
    kept.SetValue(2);
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "2");
}

// ---- view listeners ----

TEST_F(PropertyTest, ViewListenersFollowTheirOwner) {
    Calls calls;
    auto* view = engine::GameObject::Create("view");
    auto* inactive = engine::GameObject::Create("inactive");
    inactive->SetActive(false);
    ObservableProperty<int32_t> p;
    p.Register([&](int32_t v) { calls.Hit("model" + std::to_string(v)); });
    p.ViewRegister([&](int32_t v) { calls.Hit("view" + std::to_string(v)); }, view);
    p.ViewRegister([&](int32_t v) { calls.Hit("always" + std::to_string(v)); }, inactive);  // disableCall true
    // With false as last argument the listener is skipped while its owner is inactive; the one
    // above, on the same owner, is called regardless.
    p.ViewRegister([&](int32_t v) { calls.Hit("active" + std::to_string(v)); }, inactive, false);
    // Registered after the view listeners and heard after them: they take their turn at the place
    // where the first was registered, not behind all model listeners.
    p.Register([&](int32_t v) { calls.Hit("late" + std::to_string(v)); });

    p.SetValue(1);
    EXPECT_EQ(calls.Joined(), "model1 view1 always1 late1");

    calls.Clear();
    inactive->SetActive(true);
    p.SetValue(2);  // the missed announcement is not replayed
    EXPECT_EQ(calls.Joined(), "model2 view2 always2 active2 late2");

    calls.Clear();
    // Removes the owner's binding at once, without a tick. The binder then counts 2, since model
    // listeners are not part of it.
    engine::DestroyImmediate(view);
    p.SetValue(3);
    EXPECT_EQ(calls.Joined(), "model3 always3 active3 late3");
    EXPECT_EQ(p.ViewBinder()->Count(), 2);
}

TEST_F(PropertyTest, BindingRulesAndSharedTrigger) {
    Calls calls;
    auto* owner = engine::GameObject::Create("owner");
    auto* other = engine::GameObject::Create("other");
    ObservableProperty<int32_t> p, q;
    engine::Delegate<void(int32_t)> l([&](int32_t v) { calls.Hit(std::to_string(v)); });
    p.ViewRegister(l, owner);
    p.ViewRegister(l, other);  // already bound: first binding kept
    // The same delegate and owner on another observable reuse the owner's trigger component and
    // add a second record to it, one for each observable.
    q.ViewRegister(l, owner);
    EXPECT_EQ(owner->GetComponents<UnRegisterWhenDestroyedTrigger>().size(), 1u);
    EXPECT_EQ(owner->GetComponent<UnRegisterWhenDestroyedTrigger>()->Count(), 2);
    // The refused second binding must leave no trace on the other object, not even an empty
    // trigger.
    EXPECT_EQ(other->GetComponent<UnRegisterWhenDestroyedTrigger>(), nullptr);

    p.SetValue(1);
    EXPECT_EQ(calls.Joined(), "1");
    // Stops the calls but leaves the owner's record in place, which is why binding again below
    // still gives a count of 2 and not 3.
    p.ViewUnRegister(l);
    p.SetValue(2);
    p.ViewRegister(l, owner);  // again with the same owner: still one record
    EXPECT_EQ(owner->GetComponent<UnRegisterWhenDestroyedTrigger>()->Count(), 2);
    p.SetValue(3);
    EXPECT_EQ(calls.Joined(), "1 3");

    // Destroying the owner (end of frame) unbinds from both observables.
    engine::Destroy(owner);
    // Destroy takes effect only at the end of the frame, so the tick is needed before the binders
    // can be empty.
    player->Tick(0.016f);
    EXPECT_EQ(p.ViewBinder()->Count(), 0);
    EXPECT_EQ(q.ViewBinder()->Count(), 0);
    p.SetValue(4);
    q.SetValue(4);
    EXPECT_EQ(calls.Joined(), "1 3");
}

TEST_F(PropertyTest, ViewUnRegisterWithoutBinderRemovesAModelListener) {
    Calls calls;
    ObservableProperty<int32_t> p;
    engine::Delegate<void(int32_t)> l([&](int32_t v) { calls.Hit(std::to_string(v)); });
    p.Register(l);
    // No view listener was ever bound here, so the call has to fall back to the ordinary listener
    // list.
    p.ViewUnRegister(l);
    p.SetValue(1);
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(PropertyTest, ObservableThatDiesBeforeItsOwnerLeavesTheTriggerSound) {
    auto* owner = engine::GameObject::Create("owner");
    {
        ObservableProperty<int32_t> p;
        p.ViewRegister([](int32_t) {}, owner);
    }
    // The owner's trigger was set up for a property that no longer exists; its destruction must
    // not reach into that property.
    EXPECT_NO_THROW(engine::DestroyImmediate(owner));
}

TEST_F(PropertyTest, ViewListenerMayUnbindOthersDuringTheFanOut) {
    Calls calls;
    auto* owner = engine::GameObject::Create("owner");
    ObservableProperty<int32_t> p;
    // Named and declared first because the listener below captures it and unbinds it by identity.
    engine::Delegate<void(int32_t)> second([&](int32_t v) { calls.Hit("second" + std::to_string(v)); });
    p.ViewRegister([&](int32_t v) {
        calls.Hit("first" + std::to_string(v));
        p.ViewUnRegister(second);
    }, owner);
    p.ViewRegister(second, owner);
    p.SetValue(1);  // walks a copy: second still hears this one
    p.SetValue(2);
    EXPECT_EQ(calls.Joined(), "first1 second1 first2");
}

}  // namespace
