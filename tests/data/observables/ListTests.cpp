/*
 * Pins down when an observable list calls its listeners and what they see. Named operations
 * announce with the new content, simple listeners first and list listeners second, even if nothing
 * changed. Listeners write into the fixture's call log, which tests compare with an expected
 * string. SuppressEvent(true) holds announcements back until the gate is released with false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/observables/ObservableList.h"
#include "engine/core/GameObject.h"
#include "ObservableTestSupport.h"

using namespace Vantor::Observables::Runtime;
using Vantor::DataSync::Runtime::AnyRef;
using obstest::Calls;

namespace {

std::string Text(const ObservableList<int32_t>& l) {
    std::string s;
    for (int32_t v : l) s += (s.empty() ? "" : ",") + std::to_string(v);
    return "[" + s + "]";
}

class ListTest : public obstest::WorldTest {
protected:
    void Listen(ObservableList<int32_t>& l) {
        l.Register(ObservableList<int32_t>::SimpleListener([this] { calls.Hit("simple"); }));
        l.Register(ObservableList<int32_t>::ListListener([this](ObservableList<int32_t>& x) { calls.Hit(Text(x)); }));
    }
    Calls calls;
};

TEST_F(ListTest, EveryNamedOperationAnnouncesSimpleThenList) {
    ObservableList<int32_t> l;
    Listen(l);
    l.Add(1);
    l.Insert(0, 0);
    l.SetItem(1, 1);  // equal element: still announces
    l.Remove(42);     // not there: announces, unchanged
    l.RemoveRange(0, 0);
    l.RemoveAt(0);
    l.Clear();
    l.Clear();  // empty: announces
    EXPECT_EQ(calls.Joined(),
              "simple [1] simple [0,1] simple [0,1] simple [0,1] simple [0,1] simple [1] simple [] simple []");

    calls.Clear();
    // Assignment, sorting and push_back work on the elements directly and tell no listener, unlike
    // Add above.
    l.AsVector() = {3, 1, 2};
    std::sort(l.begin(), l.end());
    l.push_back(4);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(l.Item(0), 1);
}

TEST_F(ListTest, BadIndicesFailBeforeAnnouncing) {
    ObservableList<int32_t> l{1, 2, 3};
    Listen(l);
    EXPECT_THROW(l.RemoveAt(5), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(l.Insert(4, 0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(l.SetItem(-1, 0), engine::ArgumentOutOfRangeException);
    // Start 2 and length 2 each fit the three elements, but together they reach 4, past the end.
    EXPECT_THROW(l.RemoveRange(2, 2), engine::ArgumentException);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(Text(l), "[1,2,3]");
}

TEST_F(ListTest, UnderTheGateAnnouncesOnceWithTheFinalContent) {
    ObservableList<int32_t> l;
    Listen(l);
    PropertyObserver::SuppressEvent(true);
    l.Add(1);
    l.Add(2);
    l.RemoveAt(0);
    PropertyObserver::SuppressEvent(false);
    // The content goes through [1] and [1,2] to [2]; only the last state is announced, as one
    // pair.
    EXPECT_EQ(calls.Joined(), "simple [2]");
}

TEST_F(ListTest, DataSyncSetters) {
    ObservableList<int32_t> l{10, 20, 30};
    Listen(l);
    int32_t v = 40, two = 2, fifty = 50;
    l.DataSyncSetValue(7, AnyRef::Of(v));  // past the end: appended, no gap
    // A negative index turns the value into a position: [10,20,30,40] loses the 30 at position 2.
    l.DataSyncSetValue(-1, AnyRef::Of(two));  // removes position 2
    l.DataSyncSetValue(0, AnyRef::Of(fifty));
    EXPECT_EQ(Text(l), "[50,20,40]");
    int64_t wide = 1;
    EXPECT_THROW(l.DataSyncSetValue(0, AnyRef::Of(wide)), engine::InvalidOperationException);
    EXPECT_THROW(l.DataSyncSetValue(0, AnyRef::None()), engine::NullReferenceException);
    EXPECT_EQ(Text(l), "[50,20,40]");

    // Record references accept none.
    ObservableList<std::shared_ptr<std::string>> refs;
    // The list is empty, so index 0 is already past the end and the null reference is appended.
    refs.DataSyncSetValue(0, AnyRef::None());
    ASSERT_EQ(refs.Count(), 1);
    EXPECT_EQ(refs[0], nullptr);
}

TEST_F(ListTest, SetValueCopiesAnotherListAndIgnoresTheRest) {
    ObservableList<int32_t> l{1};
    Listen(l);
    ObservableList<int32_t> other{7, 8};
    l.SetValue(AnyRef::Of(other));
    // Clearing and filling are announced separately here; under the gate further down they merge
    // into one announcement.
    EXPECT_EQ(calls.Joined(), "simple [] simple [7,8]");

    calls.Clear();
    l.SetValue(AnyRef::Of(l));
    l.SetValue(AnyRef::None());
    ObservableList<int64_t> otherKind{1};
    l.SetValue(AnyRef::Of(otherKind));
    EXPECT_TRUE(calls.seen.empty());

    PropertyObserver::SuppressEvent(true);
    ObservableList<int32_t> third{9};
    l.SetValue(AnyRef::Of(third));
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "simple [9]");
}

TEST_F(ListTest, EventsAndViewListeners) {
    ObservableList<int32_t> l;
    ObservableList<int32_t>::SimpleListener s([this] { calls.Hit("s"); });
    l.onSimpleValueChanged.Add(s);
    l.onSimpleValueChanged.Add(s);  // plain add: twice
    l.Add(1);
    EXPECT_EQ(calls.Joined(), "s s");
    l.UnRegisterEvent(s);  // one occurrence
    calls.Clear();
    l.Add(2);
    EXPECT_EQ(calls.Joined(), "s");

    calls.Clear();
    auto* owner = engine::GameObject::Create("row");
    l.ViewRegister(ObservableList<int32_t>::ListListener([this](ObservableList<int32_t>& x) { calls.Hit("v" + Text(x)); }),
                   owner);
    l.ViewRegister(ObservableList<int32_t>::SimpleListener([this] { calls.Hit("vs"); }), owner, false);
    l.Add(3);
    // The simple view listener was registered last but runs before the list listener, because the
    // simple stage comes first.
    EXPECT_EQ(calls.Joined(), "s vs v[1,2,3]");
    calls.Clear();
    owner->SetActive(false);
    l.Add(4);
    // The listener registered with false falls silent while its owner is inactive; the other keeps
    // being called.
    EXPECT_EQ(calls.Joined(), "s v[1,2,3,4]");
    calls.Clear();
    // Destroying the owner ends the calls to both view listeners, while s, which has no owner,
    // remains.
    engine::DestroyImmediate(owner);
    l.Add(5);
    EXPECT_EQ(calls.Joined(), "s");
}

}  // namespace
