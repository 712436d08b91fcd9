/*
 * Checks the order in which an EventBus calls its handlers, how subscriptions end, and what
 * happens when a handler throws, changes the bus or publishes again. The fixture's recorders
 * append a name and a number to one shared log, and Calls() turns that log into a string such as
 * "A1 B1 A1" and empties it. A check therefore sees just the deliveries made since the previous
 * Calls(). Where a handler has to act on the bus itself, the test subscribes a lambda that
 * captures the bus by reference.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"

namespace {

struct Ping {
    int value = 0;
};
struct Other {};
struct BaseEvt {
    virtual ~BaseEvt() = default;
};
struct DerivedEvt : BaseEvt {};

struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void On(const Ping& p) { log->push_back(name + std::to_string(p.value)); }
};

class EventBusTest : public ::testing::Test {
protected:
    EventBus bus;
    std::vector<std::string> log;
    // The recorders point to log and the handlers below point to the recorders, so these members
    // must outlive their use by a bus.
    Recorder a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
    EventHandler<Ping> ha{&a, &Recorder::On}, hb{&b, &Recorder::On}, hc{&c, &Recorder::On};

    std::string Calls() {
        std::string s;
        // The blank goes in front of every entry but the first, when s is still empty. An empty
        // log gives "".
        for (auto& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
};

// The first Unsubscribe gets a new handler built from the same recorder and method as ha, so
// removal must match by target and not by handler instance.
TEST_F(EventBusTest, OrderDuplicatesAndRemovalOfTheLastOccurrence) {
    bus.Publish(Ping{0});  // nobody subscribed
    EXPECT_EQ(Calls(), "");
    bus.Subscribe<Ping>(ha);
    bus.Subscribe<Ping>(hb);
    bus.Subscribe<Ping>(ha);
    bus.Subscribe<Ping>(nullptr);
    bus.Publish(Ping{1});
    EXPECT_EQ(Calls(), "A1 B1 A1");
    // The last A goes: B stays before the remaining A.
    bus.Unsubscribe<Ping>(EventHandler<Ping>(&a, &Recorder::On));
    bus.Publish(Ping{2});
    EXPECT_EQ(Calls(), "A2 B2");
    bus.Unsubscribe<Ping>(hc);        // absent: unchanged
    bus.Unsubscribe<Ping>(nullptr);   // ignored
    bus.Publish(Ping{3});
    EXPECT_EQ(Calls(), "A3 B3");
}

// Two ways of emptying an event are tried with keep off and on: removing the only handler, then
// removing two at once.
TEST_F(EventBusTest, KeepEventKeepsAnEmptyEntry) {
    struct Case {
        bool keep;
        bool entryAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& k : cases) {
        // A new bus for each case stops an entry kept by one case from deciding HasEvent in
        // another.
        EventBus local;
        local.Subscribe<Ping>(ha);
        local.Unsubscribe<Ping>(ha, k.keep);
        EXPECT_EQ(local.HasEvent<Ping>(), k.entryAfter) << k.keep;
        local.Publish(Ping{1});
        EXPECT_EQ(Calls(), "");

        local.Subscribe<Ping>(ha);
        local.Subscribe<Ping>(hb);
        local.UnsubscribeAll<Ping>(k.keep);
        EXPECT_EQ(local.HasEvent<Ping>(), k.entryAfter) << k.keep;
        EXPECT_EQ(local.HandlerCount<Ping>(), 0);
        local.Publish(Ping{2});
        EXPECT_EQ(Calls(), "");
    }
}

TEST_F(EventBusTest, KeyIsTheStaticType) {
    int baseCalls = 0, derivedCalls = 0;
    bus.Subscribe<BaseEvt>(EventHandler<BaseEvt>([&](const BaseEvt&) { ++baseCalls; }));
    bus.Subscribe<DerivedEvt>(EventHandler<DerivedEvt>([&](const DerivedEvt&) { ++derivedCalls; }));
    DerivedEvt d;
    // The explicit template argument makes BaseEvt the key although d is a DerivedEvt. The later
    // publish deduces DerivedEvt from d.
    bus.Publish<BaseEvt>(d);
    EXPECT_EQ(baseCalls, 1);
    EXPECT_EQ(derivedCalls, 0);
    bus.Publish(d);
    EXPECT_EQ(derivedCalls, 1);
}

TEST_F(EventBusTest, FailingHandlerIsLoggedAndEndsThatPublishOnly) {
    engine::LogCapture capture;
    bus.Subscribe<Ping>(ha);
    bus.Subscribe<Ping>(EventHandler<Ping>([](const Ping& p) {
        // Throwing for value 1 alone lets the second publish show that C, skipped the first time,
        // is still subscribed.
        if (p.value == 1) throw std::runtime_error("handler broke");
    }));
    bus.Subscribe<Ping>(hc);
    bus.Publish(Ping{1});
    EXPECT_EQ(Calls(), "A1");
    EXPECT_TRUE(capture.Contains("handler broke"));
    // Either level will do for the report, but the two together must hold exactly one entry.
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception) + capture.Count(engine::LogLevel::Error), 1u);
    // A count left above zero by the throw would use up part of the nesting limit for later
    // publishes.
    EXPECT_EQ(bus.EventsInCall(), 0);
    bus.Publish(Ping{2});
    EXPECT_EQ(Calls(), "A2 C2");
}

TEST_F(EventBusTest, ChangesDuringADispatchApplyToTheNextOne) {
    // A removes C and adds B: this dispatch still calls C and not B.
    bus.Subscribe<Ping>(EventHandler<Ping>([&](const Ping& p) {
        log.push_back("A" + std::to_string(p.value));
        // Without this condition the second publish would subscribe B once more.
        if (p.value == 1) {
            bus.Unsubscribe<Ping>(hc);
            bus.Subscribe<Ping>(hb);
        }
    }));
    bus.Subscribe<Ping>(hc);
    bus.Publish(Ping{1});
    EXPECT_EQ(Calls(), "A1 C1");
    bus.Publish(Ping{2});
    EXPECT_EQ(Calls(), "A2 B2");

    // Clearing everything from a handler lets the running dispatch finish.
    EventBus other;
    // This handler logs nothing, so the "C3" below is a call made after the bus was cleared.
    other.Subscribe<Ping>(EventHandler<Ping>([&](const Ping&) { other.UnsubscribeAndClearAllEvents(); }));
    other.Subscribe<Ping>(hc);
    other.Publish(Ping{3});
    EXPECT_EQ(Calls(), "C3");
    other.Publish(Ping{4});
    EXPECT_EQ(Calls(), "");
}

TEST_F(EventBusTest, FiveNestedPublishesAreDeliveredTheSixthIsDropped) {
    engine::LogCapture capture;
    std::vector<int> depths;
    bus.Subscribe<Ping>(EventHandler<Ping>([&](const Ping& p) {
        depths.push_back(p.value);
        // Nothing in the handler ends the recursion, only the bus does: the call for 5 publishes
        // 6, which is dropped without a log entry.
        bus.Publish(Ping{p.value + 1});
    }));
    bus.Subscribe<Other>(EventHandler<Other>([&](const Other&) { depths.push_back(-1); }));
    bus.Publish(Ping{1});
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(capture.Entries().size(), 0u);
    EXPECT_EQ(bus.EventsInCall(), 0);
    // The limit counts publishes of every type.
    depths.clear();
    EventBus mixed;
    mixed.Subscribe<Ping>(EventHandler<Ping>([&](const Ping& p) {
        depths.push_back(p.value);
        // The Pings 1 to 5 fill the five levels, so the Other sent by the last one is the sixth
        // publish. Its delivery would add -1 to depths.
        if (p.value < 5)
            mixed.Publish(Ping{p.value + 1});
        else
            mixed.Publish(Other{});
    }));
    mixed.Subscribe<Other>(EventHandler<Other>([&](const Other&) { depths.push_back(-1); }));
    mixed.Publish(Ping{1});
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
