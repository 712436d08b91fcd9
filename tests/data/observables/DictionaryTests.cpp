/*
 * Pins down which listeners of an observable dictionary are called, in what order and with which
 * values. Listeners write text into the fixture's call log, and tests compare the joined log with
 * an expected string, clearing it between phases. Changes announce at once, or are held back after
 * PropertyObserver::SuppressEvent(true) and delivered when the gate is released with false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "data/observables/ObservableDictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ObservableTestSupport.h"

using namespace Vantor::Observables::Runtime;
using Vantor::DataSync::Runtime::AnyRef;
using obstest::Calls;

namespace {

using Dict = ObservableDictionary<int32_t, int32_t>;

// Keeps the enumeration order instead of sorting, so expected strings check the order of entries
// as well as their content.
std::string Text(const Dict& d) {
    std::string s;
    for (const auto& kv : d) s += (s.empty() ? "" : ",") + std::to_string(kv.first) + "=" + std::to_string(kv.second);
    return "{" + s + "}";
}

class DictionaryTest : public obstest::WorldTest {
protected:
    // Registers in the order simple, dictionary, detail, which differs from the call order, so the
    // log shows the dictionary's own order and not that of registration.
    void Listen(Dict& d) {
        d.Register(Dict::SimpleListener([this] { calls.Hit("simple"); }));
        d.Register(Dict::DictListener([this](Dict& x) { calls.Hit(Text(x)); }));
        d.Register(Dict::DetailListener([this](Dict&, const int32_t& k, const int32_t& o, const int32_t& n) {
            calls.Hit("detail(" + std::to_string(k) + "," + std::to_string(o) + "," + std::to_string(n) + ")");
        }));
    }
    Calls calls;
};

TEST_F(DictionaryTest, AnnouncementOrderWithoutTheGate) {
    Dict d;
    Listen(d);
    d.SetItem(7, 7);
    d.SetItem(7, 7);  // no equality test
    d.Remove(9);      // missing: still announces, no detail
    d.Remove(7);
    d.Clear();
    // Five changes give five pairs of simple and dictionary calls, but only the two SetItem calls
    // add a detail. A key not yet present reports old value 0.
    EXPECT_EQ(calls.Joined(),
              "detail(7,0,7) simple {7=7} detail(7,7,7) simple {7=7} simple {7=7} simple {} simple {}");
    calls.Clear();
    d.Add(1, 1);  // the base dictionary's own add
    d.AsDictionary().Remove(1);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_THROW(d.Item(1), engine::KeyNotFoundException);
}

TEST_F(DictionaryTest, UnderTheGateDetailsComeAfterOneSimpleAndOneDictionaryCall) {
    Dict d{{2, 20}};
    Listen(d);
    PropertyObserver::SuppressEvent(true);
    d.SetItem(1, 10);
    d.SetItem(1, 11);
    d.Remove(2);
    // A detail listener added before the release hears the pending notifications.
    d.onDetailValueChanged.Add([this](Dict&, const int32_t& k, const int32_t&, const int32_t&) {
        calls.Hit("late" + std::to_string(k));
    });
    EXPECT_TRUE(calls.seen.empty());
    PropertyObserver::SuppressEvent(false);
    // Three changes collapse into one simple and one dictionary call with the final content, while
    // both details keep the values of their time: 0 to 10, then 10 to 11. Each detail reaches both
    // listeners before the next one starts.
    EXPECT_EQ(calls.Joined(), "simple {1=11} detail(1,0,10) late1 detail(1,10,11) late1");
    EXPECT_EQ(d.PendingDetailCount(), 0u);
}

TEST_F(DictionaryTest, EnumerationOrderAfterRemovals) {
    Dict d;
    for (int32_t k : {1, 2, 3, 4}) d.SetItem(k, k);
    d.Remove(2);
    d.Remove(3);
    d.SetItem(5, 5);  // takes the slot of 3, the most recently freed
    d.SetItem(6, 6);  // then the slot of 2
    // Entries are listed by slot, not by age: 1,2,3,4 becomes 1,-,-,4, then 1,-,5,4 and finally
    // 1,6,5,4.
    EXPECT_EQ(Text(d), "{1=1,6=6,5=5,4=4}");
}

TEST_F(DictionaryTest, SetValueCopiesWithDefaultOldValues) {
    Dict d{{1, 100}};
    Listen(d);
    Dict source;
    source.Add(3, 30);
    source.Add(1, 10);
    source.Add(2, 20);
    d.SetValue(AnyRef::Of(source));
    // The copy clears first and announces that, so key 1 reports old value 0 and not 100. Details
    // follow in the source's order, and one closing pair shows the result.
    EXPECT_EQ(calls.Joined(), "simple {} detail(3,0,30) detail(1,0,10) detail(2,0,20) simple {3=30,1=10,2=20}");

    calls.Clear();
    // Itself, none, a plain dictionary and one with another value type are ignored without an
    // exception.
    d.SetValue(AnyRef::Of(d));
    d.SetValue(AnyRef::None());
    engine::Dictionary<int32_t, int32_t> plain;
    d.SetValue(AnyRef::Of(plain));
    ObservableDictionary<int32_t, int64_t> otherKind;
    d.SetValue(AnyRef::Of(otherKind));
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(DictionaryTest, DataSyncConversionsAreExact) {
    Dict d;
    Listen(d);
    int32_t k = 5, v = 50;
    d.DataSyncSetValue(AnyRef::Of(k), AnyRef::Of(v));
    int64_t wideKey = 5;
    // A 5 held in an int64_t is refused, not narrowed, and the failed calls add nothing to the
    // log.
    EXPECT_THROW(d.DataSyncSetValue(AnyRef::Of(wideKey), AnyRef::Of(v)), engine::InvalidOperationException);
    EXPECT_THROW(d.DataSyncSetValue(AnyRef::Of(k), AnyRef::None()), engine::NullReferenceException);
    EXPECT_THROW(d.DataSyncRemove(AnyRef::None()), engine::ArgumentNullException);
    d.DataSyncRemove(AnyRef::Of(k));
    EXPECT_EQ(calls.Joined(), "detail(5,0,50) simple {5=50} simple {}");

    ObservableDictionary<std::string, std::shared_ptr<int>> refs;
    std::string key = "a";
    refs.DataSyncSetValue(AnyRef::Of(key), AnyRef::None());  // a missing reference is stored as none
    ASSERT_TRUE(refs.ContainsKey("a"));
    EXPECT_EQ(refs.Item("a"), nullptr);
}

TEST_F(DictionaryTest, FailedReleaseDoesNotRedeliverDetails) {
    engine::LogCapture log;
    Dict d;
    int failures = 1;
    d.onDetailValueChanged.Add([&](Dict&, const int32_t& k, const int32_t&, const int32_t&) {
        calls.Hit("d" + std::to_string(k));
        // The hit is logged before the throw, so a second delivery of 2 would show as another d2.
        // Testing k first saves the single failure for that key.
        if (k == 2 && failures-- > 0) throw std::runtime_error("detail failed");
    });
    PropertyObserver::SuppressEvent(true);
    d.SetItem(1, 1);
    d.SetItem(2, 2);
    d.SetItem(3, 3);
    PropertyObserver::SuppressEvent(false);  // logged: d1 d2 delivered, d3 left pending
    EXPECT_EQ(calls.Joined(), "d1 d2");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "detail failed"));
    EXPECT_EQ(d.PendingDetailCount(), 1u);
    d.ReleaseEvent();
    EXPECT_EQ(calls.Joined(), "d1 d2 d3");
    d.ReleaseEvent();
    EXPECT_EQ(calls.Joined(), "d1 d2 d3");
}

TEST_F(DictionaryTest, RegisterAndViewRules) {
    Dict d;
    Dict::SimpleListener s([this] { calls.Hit("model"); });
    d.Register(s);
    d.Register(s);
    // One removal undoes both registrations of the same listener.
    d.UnRegisterEvent(s);
    d.SetItem(1, 1);
    EXPECT_TRUE(calls.seen.empty());

    d.Register(s);
    auto* owner = engine::GameObject::Create("panel");
    owner->SetActive(false);
    // Passing false silences this listener while its owner is inactive; the detail listener
    // registered without that argument is called regardless.
    d.ViewRegister(Dict::SimpleListener([this] { calls.Hit("view"); }), owner, false);
    d.ViewRegister(Dict::DetailListener([this](Dict&, const int32_t&, const int32_t&, const int32_t&) {
                       calls.Hit("viewdetail");
                   }),
                   owner);
    d.SetItem(2, 2);
    EXPECT_EQ(calls.Joined(), "viewdetail model");
    calls.Clear();
    owner->SetActive(true);
    d.SetItem(2, 3);
    EXPECT_EQ(calls.Joined(), "viewdetail model view");

    // Once a simple binder exists, ViewUnRegister leaves model listeners alone.
    calls.Clear();
    d.ViewUnRegister(s);
    d.Clear();
    EXPECT_EQ(calls.Joined(), "model view");
}

}  // namespace
