// The wait for an answer: only while one is awaited, each line answered only by what comes in
// on it, woken by a hand-over from any thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/tasks/AnswerWait.h"

namespace {

using namespace std::chrono_literals;
namespace AnswerWait = engine::AnswerWait;

// A limit no passing test reaches: a wait that should return at once but does not hangs the test.
AnswerWait::Clock::time_point Never() { return AnswerWait::Clock::now() + 60s; }
AnswerWait::Clock::time_point Soon() { return AnswerWait::Clock::now() + 1ms; }

// Nothing new for the test that follows.
void Settle() {
    AnswerWait::Notify();
    AnswerWait::Await(Soon());
}

TEST(AnswerWaitTest, AwaitedUntilTheSameLineAnswers) {
    enum Event { ExpectA, AnswerA, ExpectB, AnswerB, Begin, End };
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool awaited;
    };
    const Case cases[] = {
        {"nothing went out", {}, false},
        {"a request without its answer", {ExpectA}, true},
        {"a request answered", {ExpectA, AnswerA}, false},
        {"an answer before the request answers nothing later", {AnswerA, ExpectA}, true},
        {"another line's message is no answer", {ExpectA, AnswerB}, true},
        {"each line answered", {ExpectA, ExpectB, AnswerB, AnswerA}, false},
        {"a second request after the answer", {ExpectA, AnswerA, ExpectA}, true},
        {"a transfer running", {Begin}, true},
        {"a transfer ended", {Begin, End}, false},
        {"a transfer outlasts the line's answer", {Begin, ExpectA, AnswerA}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_unique<AnswerWait::Line>();
        auto b = std::make_unique<AnswerWait::Line>();
        int running = 0;
        for (Event e : c.events) {
            switch (e) {
                case ExpectA: a->Expect(); break;
                case AnswerA: a->Answered(); break;
                case ExpectB: b->Expect(); break;
                case AnswerB: b->Answered(); break;
                case Begin: AnswerWait::Begin(), ++running; break;
                case End: AnswerWait::End(), --running; break;
            }
        }
        EXPECT_EQ(AnswerWait::Awaited(), c.awaited);
        while (running-- > 0) AnswerWait::End();
        a.reset();  // a line that goes is awaited no more
        b.reset();
        EXPECT_FALSE(AnswerWait::Awaited());
    }
}

TEST(AnswerWaitTest, WaitsOnlyWhileAnswerIsAwaitedAndNothingCameIn) {
    AnswerWait::Line line;
    Settle();
    // Nothing awaited: no wait, whatever the limit.
    EXPECT_FALSE(AnswerWait::Await(Never()));
    // The answer came before the frame ended: no wait.
    line.Expect();
    line.Answered();
    EXPECT_TRUE(AnswerWait::Await(Never()));
    // Awaited with nothing new: the wait runs to its limit, at every call.
    line.Expect();
    EXPECT_FALSE(AnswerWait::Await(Soon()));
    EXPECT_FALSE(AnswerWait::Await(Soon()));
    // Another hand-over ends the wait for the frame to run it, the request still awaited.
    AnswerWait::Notify();
    EXPECT_TRUE(AnswerWait::Await(Never()));
    EXPECT_TRUE(AnswerWait::Awaited());
    line.Answered();
    EXPECT_TRUE(AnswerWait::Await(Never()));
    EXPECT_FALSE(AnswerWait::Awaited());
}

TEST(AnswerWaitTest, HandOverFromAnotherThreadWakesTheWait) {
    for (bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "transfer" : "line");
        AnswerWait::Line line;
        Settle();
        if (transfer) AnswerWait::Begin();
        else line.Expect();
        std::thread answer([&] {
            if (transfer) AnswerWait::Notify();
            else line.Answered();
        });
        EXPECT_TRUE(AnswerWait::Await(Never()));
        answer.join();
        if (transfer) AnswerWait::End();
        EXPECT_FALSE(AnswerWait::Awaited());
    }
}

}  // namespace
