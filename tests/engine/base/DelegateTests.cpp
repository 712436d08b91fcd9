#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"

namespace {

using engine::Delegate;
using engine::Event;

std::vector<std::string>* gLog = nullptr;

void FreeA(int v) { gLog->push_back("A" + std::to_string(v)); }
void FreeB(int v) { gLog->push_back("B" + std::to_string(v)); }

struct Base {
    virtual ~Base() = default;
    void Plain(int v) { log.push_back("plain" + std::to_string(v)); }
    virtual void Virt(int v) { log.push_back("base" + std::to_string(v)); }
    std::vector<std::string> log;
};
struct Derived : Base {
    void Virt(int v) override { log.push_back("derived" + std::to_string(v)); }
    void Other(int v) { log.push_back("other" + std::to_string(v)); }
    int Twice(int v) const { return 2 * v; }
};

TEST(Delegate, IdentityOfMembersFunctionsAndCallables) {
    Derived d1, d2;
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&d1, &Derived::Other), D(&d1, &Derived::Other));
    EXPECT_NE(D(&d1, &Derived::Other), D(&d2, &Derived::Other));
    EXPECT_NE(D(&d1, &Derived::Other), D(&d1, &Base::Plain));
    // Through a base pointer, same object and same member: equal.
    EXPECT_EQ(D(static_cast<Base*>(&d1), &Base::Plain), D(&d1, &Base::Plain));
    EXPECT_EQ(D(&FreeA), D(&FreeA));
    EXPECT_NE(D(&FreeA), D(&FreeB));
    EXPECT_NE(D(&FreeA), D());

    int captured = 0;
    D lambda([&captured](int v) { captured += v; });
    D copy = lambda;
    D other([&captured](int v) { captured += v; });
    EXPECT_EQ(copy, lambda);
    EXPECT_NE(other, lambda);
    D moved = std::move(copy);
    EXPECT_EQ(moved, lambda);
    EXPECT_TRUE(copy.IsNull());

    // A lambda without captures is identified by its function: the same lambda expression gives
    // equal delegates (as the runtime caches them), two lambdas never do.
    std::vector<D> fromLoop;
    for (int i = 0; i < 2; ++i) fromLoop.emplace_back([](int) {});
    EXPECT_EQ(fromLoop[0], fromLoop[1]);
    EXPECT_NE(D([](int) {}), D([](int) {}));

    // Virtual member: calls the override; the target is the object.
    D virt(static_cast<Base*>(&d1), &Base::Virt);
    virt(3);
    EXPECT_EQ(d1.log.back(), "derived3");
    EXPECT_EQ(virt.Target(), static_cast<const void*>(static_cast<Base*>(&d1)));

    // Const members on const objects, with results.
    const Derived& cd = d1;
    Delegate<int(int)> twice(&cd, &Derived::Twice);
    EXPECT_EQ(twice(21), 42);

    // A large, non-trivial callable lives on the heap and is shared by copies.
    std::string big(100, 'x');
    Delegate<size_t()> sized([big] { return big.size(); });
    Delegate<size_t()> sizedCopy = sized;
    EXPECT_EQ(sizedCopy(), 100u);
    EXPECT_EQ(sizedCopy, sized);

    EXPECT_THROW(D()(1), engine::NullReferenceException);
    Derived* none = nullptr;
    EXPECT_THROW(D(none, &Derived::Other), engine::ArgumentNullException);

    // Delegates are usable as keys, by identity.
    engine::Dictionary<D, int> table;
    table[D(&d1, &Derived::Other)] = 1;
    table[D(&FreeA)] = 2;
    table[lambda] = 3;
    EXPECT_EQ(table.At(D(&d1, &Derived::Other)), 1);
    EXPECT_EQ(table.At(moved), 3);
    EXPECT_FALSE(table.ContainsKey(other));
}

struct Left {
    virtual ~Left() = default;
    int left = 1;
};
struct Right {
    virtual ~Right() = default;
    virtual int Value(int v) const { return v + right; }
    int Plain(int v) const { return v * right; }
    int right = 10;
};
struct Both : Left, Right {
    int Value(int v) const override { return v + right + left + 100; }
};

// Members of a second base (the object pointer is adjusted), virtual and not.
TEST(Delegate, MembersOfSecondBases) {
    Both both;
    Delegate<int(int)> virt(&both, &Right::Value);
    Delegate<int(int)> plain(&both, &Right::Plain);
    EXPECT_EQ(virt(1), 112);
    EXPECT_EQ(plain(2), 20);
    EXPECT_EQ(virt, Delegate<int(int)>(static_cast<Right*>(&both), &Right::Value));
    EXPECT_NE(virt, plain);
    Right alone;
    EXPECT_EQ(Delegate<int(int)>(&alone, &Right::Value)(1), 11);
    // A member with a result the delegate drops, and a result of class type.
    struct Texts {
        std::string Name(int v) const { return "n" + std::to_string(v); }
    } texts;
    Delegate<void(int)> dropped(&texts, &Texts::Name);
    dropped(1);
    EXPECT_EQ((Delegate<std::string(int)>(&texts, &Texts::Name)(7)), "n7");
}

TEST(Event, OrderDuplicatesAndRemovalOfTheLastOccurrence) {
    std::vector<std::string> log;
    gLog = &log;
    Event<int> ev;
    ev += &FreeA;
    ev += &FreeB;
    ev += &FreeA;
    ev.Add(nullptr);
    EXPECT_EQ(ev.Count(), 3);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A1"}));
    log.clear();

    ev += &FreeB;       // A B A B
    ev.Remove(&FreeA);  // last A goes: A B B
    ev(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A2", "B2", "B2"}));
    EXPECT_FALSE(ev.Remove(Delegate<void(int)>([](int) {})));
    EXPECT_EQ(ev.RemoveAll(&FreeB), 2);
    EXPECT_EQ(ev.Count(), 1);
    ev.Clear();
    EXPECT_TRUE(ev.Empty());
    ev.Invoke(3);  // nothing to call
    gLog = nullptr;
}

// Handlers that add and remove during a dispatch change the next dispatch only.
TEST(Event, DispatchWalksASnapshot) {
    Event<int> ev;
    std::vector<std::string> log;
    Derived target;
    Delegate<void(int)> late([&](int v) { log.push_back("late" + std::to_string(v)); });
    Delegate<void(int)> third([&](int v) { log.push_back("third" + std::to_string(v)); });
    Delegate<void(int)> first;
    first = Delegate<void(int)>([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            ev.Remove(third);  // still called in this dispatch
            ev.Add(late);      // first called by the next one
            ev.Remove(Delegate<void(int)>(&target, &Derived::Other));  // equal by identity
        }
    });
    ev += first;
    ev += Delegate<void(int)>(&target, &Derived::Other);
    ev += third;
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "third1"}));
    EXPECT_EQ(target.log, (std::vector<std::string>{"other1"}));
    log.clear();
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "late2"}));
    EXPECT_EQ(target.log.size(), 1u);

    // A handler that throws ends the dispatch; the event stays usable.
    Event<> failing;
    int calls = 0;
    failing += [&] { ++calls; };
    failing += [] { throw std::runtime_error("boom"); };
    failing += [&] { ++calls; };
    EXPECT_THROW(failing.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 1);
    failing.Clear();
    failing.Invoke();

    // Nested dispatch of the same event from a handler.
    Event<int> nested;
    std::vector<int> depths;
    nested += [&](int depth) {
        depths.push_back(depth);
        if (depth < 3) nested.Invoke(depth + 1);
    };
    nested.Invoke(0);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Event, ResultsAreTheLastHandlers) {
    Event<int(int)> ev;
    EXPECT_EQ(ev.Invoke(5), 0);
    ev += [](int v) { return v + 1; };
    ev += [](int v) { return v * 10; };
    EXPECT_EQ(ev.Invoke(5), 50);
    Event<int(int)> copy = ev;
    ev.Clear();
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy(1), 10);
}

// The first list lives inside the event: copies and moves take its handlers, not its address, and
// a list emptied or replaced during a dispatch is not reused while that dispatch walks it.
TEST(Event, CopiesMovesAndChangesDuringADispatchKeepTheirHandlers) {
    std::vector<std::string> log;
    auto named = [&](std::string n) { return Delegate<void()>([&log, n] { log.push_back(n); }); };
    Event<> a;
    a += named("a1");
    a += named("a2");
    Event<> moved(std::move(a));
    EXPECT_TRUE(a.Empty());
    a += named("a3");  // the emptied source is usable again
    Event<> copy(moved);
    moved.Clear();
    Event<> target;
    target += named("t1");
    target = std::move(copy);
    copy += named("c1");
    a.Invoke();
    target.Invoke();
    copy.Invoke();
    moved.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "a1", "a2", "c1"}));

    // Cleared and refilled from inside a dispatch: the running dispatch ends on the old list, the
    // next one walks the new list only.
    log.clear();
    Event<> ev;
    Delegate<void()> refill([&] {
        log.push_back("refill");
        ev.Clear();
        ev += named("x");
    });
    ev += refill;
    ev += named("y");
    ev.Invoke();
    ev += named("z");
    ev.Invoke();
    ev.RemoveAll(refill);  // not in the list any more: nothing happens
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"refill", "y", "x", "z", "x", "z"}));
    EXPECT_EQ(ev.RemoveAll(ev.Handlers()[0]), 1);
    EXPECT_EQ(ev.Count(), 1);
}

TEST(Event, ConcurrentAddAndRemoveLoseNothing) {
    Event<> ev;
    std::atomic<int> calls{0};
    constexpr int kPerThread = 500;
    std::atomic<int> writing{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                Delegate<void()> d([&] { calls.fetch_add(1); });
                ev += d;
                if (i % 2 == 0) ev -= d;
            }
            writing.fetch_sub(1);
        });
    // Dispatches race with the writers all along: in-place changes and replaced lists alike.
    std::thread reader([&] {
        while (writing.load() > 0) ev.Invoke();
    });
    for (int i = 0; i < 200; ++i) ev.Invoke();
    for (auto& th : threads) th.join();
    reader.join();
    EXPECT_EQ(ev.Count(), 4 * kPerThread / 2);
    calls = 0;
    ev.Invoke();
    EXPECT_EQ(calls.load(), 4 * kPerThread / 2);
}

}  // namespace
