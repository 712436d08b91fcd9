#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LocalEvent.h"

namespace {

using Event = engine::LocalEvent<int>;
using Handler = Event::Handler;

// Changes made from inside a call: additions wait for the next call, removals take effect at
// once, and the list settles when the outermost call ends (also after a nested call).
TEST(LocalEvent, ChangesDuringACall) {
    struct Case {
        const char* name;
        std::vector<std::string> first, second;  // handlers called by two calls in a row
    };
    const Case cases[] = {
        {"add", {"a"}, {"a", "added"}},
        {"remove later", {"a"}, {"a"}},
        {"remove self", {"a"}, {}},
        {"clear", {"a"}, {}},
        {"nested", {"a", "a"}, {"a", "added"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event event;
        std::vector<std::string> calls;
        const std::string name = c.name;
        Handler added([&calls](int) { calls.push_back("added"); });
        Handler later([&calls](int) { calls.push_back("later"); });
        bool once = true;
        Handler a;
        a = Handler([&](int depth) {
            calls.push_back("a");
            if (!once) return;
            once = false;
            if (name == "add") event.Add(added);
            if (name == "remove later") {
                EXPECT_TRUE(event.Remove(later));
            }
            if (name == "remove self") {
                EXPECT_TRUE(event.Remove(a));
            }
            if (name == "clear") event.Clear();
            if (name == "nested") {
                event.Add(added);
                event.Invoke(depth + 1);  // the addition waits for the outermost call's end
            }
        });
        event.Add(a);
        if (name == "remove later") event.Add(later);
        event.Invoke(0);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        event.Invoke(0);
        EXPECT_EQ(calls, c.second);
    }
}

TEST(LocalEvent, EmptyAndNullHandlers) {
    Event event;
    event.Invoke(1);  // nothing to call
    event.Add(Handler());
    EXPECT_EQ(event.Count(), 0u);
    int sum = 0;
    Handler h([&sum](int v) { sum += v; });
    event.Add(h);
    event.Add(h);
    event.Invoke(2);
    EXPECT_EQ(sum, 4);
    EXPECT_TRUE(event.Remove(h));
    event.Invoke(3);
    EXPECT_EQ(sum, 7);
    EXPECT_TRUE(event.Remove(h));
    EXPECT_FALSE(event.Remove(h));
    event.Invoke(4);
    EXPECT_EQ(sum, 7);
}

}  // namespace
