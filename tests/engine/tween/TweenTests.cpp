#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCapacity.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Time::ClockPtr();
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
    }
    void TearDown() override {
        player_.reset();
        Time::SetTimeScale(1);
        Time::SetClock(saved_);
    }
    void Run(float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds - 1e-5f; t += dt) player_->Tick(dt);
    }
    std::shared_ptr<IClock> saved_;
    std::unique_ptr<Player> player_;
};

TEST_F(TweenTest, SequenceOrderWithJoinIntervalAndCallbacks) {
    float a = 0, b = 0;
    std::string log;
    auto seq = tw::NewSequence();
    auto ta = tw::ToFloat([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 0.1f);
    ta->SetEase(tw::Ease::Linear);
    auto tb = tw::ToFloat([&] { return b; }, [&](const float& v) { b = v; }, 2.0f, 0.2f);
    tb->SetEase(tw::Ease::Linear);
    seq->Append(ta).Join(tb).AppendInterval(0.1f).AppendCallback([&] { log += "cb "; });
    seq->OnComplete([&] { log += "complete "; }).OnKill([&] { log += "kill "; });
    EXPECT_FLOAT_EQ(seq->Duration(), 0.3f);
    Run(0.05f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(log, "");
    Run(0.1f);
    EXPECT_EQ(log, "cb complete kill ");
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float v = 0;
    std::string log;
    auto t = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f);
    t->OnComplete([&] { log += "complete "; }).OnKill([&] { log += "kill "; });
    t->Kill(true);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(log, "complete kill ");
    t->Kill(true);
    EXPECT_EQ(log, "complete kill ");
    auto u = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 0.0f, 1.0f);
    u->OnComplete([&] { log += "never "; });
    u->Kill();
    Run(1.1f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(log, "complete kill ");
}

TEST_F(TweenTest, LinkedOwnerDestroyedStopsEverything) {
    auto* go = GameObject::Create("Owner");
    std::string log;
    auto seq = tw::DelayedCall(0.1f, [&] { log += "called "; });
    seq->SetLink(go);
    seq->OnComplete([&] { log += "complete "; });
    Destroy(go);
    Run(0.5f);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, ScaledTimeStopsAtScaleZeroUnscaledDoesNot) {
    Time::SetTimeScale(0);
    int scaled = 0, unscaled = 0;
    tw::DelayedCall(0.1f, [&] { ++scaled; });
    tw::DelayedCall(0.1f, [&] { ++unscaled; }, true);
    Run(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Time::SetTimeScale(1);
    Run(0.2f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, EasesMeetTheirEnds) {
    for (tw::Ease e : {tw::Ease::Linear, tw::Ease::InSine, tw::Ease::OutSine, tw::Ease::InOutSine, tw::Ease::InQuad,
                       tw::Ease::OutQuad, tw::Ease::InOutQuad}) {
        EXPECT_NEAR(tw::Evaluate(e, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(tw::Evaluate(e, 1), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(tw::Evaluate(tw::Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(tw::Evaluate(tw::Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_EQ(tw::kDefaultEase, tw::Ease::OutQuad);
}

// A restart plays a finished, killed or running tween again as a tween made at that moment: its
// start read anew, its callbacks once more, its children and callbacks replayed, one step a frame.
TEST_F(TweenTest, ARestartPlaysATweenAgainAsIfMadeThen) {
    float a = 0;
    std::string log;
    auto seq = tw::NewSequence();
    auto ta = tw::ToFloat([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 0.1f);
    ta->SetEase(tw::Ease::Linear);
    seq->Append(ta).AppendCallback([&] { log += "cb "; });
    seq->OnComplete([&] { log += "complete "; }).OnKill([&] { log += "kill "; });
    Run(0.2f);
    EXPECT_EQ(log, "cb complete kill ");

    const struct {
        const char* name;
        std::function<void()> before;  // the state it is restarted in
        const char* atRestart;         // what the restart itself runs
    } cases[] = {
        {"finished", [] {}, ""},
        {"killed", [&] { seq->Restart(), player_->Tick(0.03f), seq->Kill(); }, ""},
        {"running", [&] { seq->Restart(), player_->Tick(0.03f); }, "kill "},
    };
    for (const auto& c : cases) {
        c.before();
        log.clear();
        a = 5;
        seq->Restart();
        EXPECT_EQ(log, c.atRestart) << c.name;
        EXPECT_TRUE(seq->IsActive()) << c.name;
        EXPECT_EQ(tw::ActiveCount(), 1) << c.name;
        player_->Tick(0.05f);
        EXPECT_NEAR(a, 3.0f, 1e-4f) << c.name;  // half way from the value at the restart
        Run(0.1f);
        EXPECT_FLOAT_EQ(a, 1.0f) << c.name;
        EXPECT_EQ(log, std::string(c.atRestart) + "cb complete kill ") << c.name;
        EXPECT_EQ(tw::ActiveCount(), 0) << c.name;
    }

    // Restarted twice before a frame: one step in it.
    a = 0;
    seq->Restart();
    seq->Restart();
    EXPECT_EQ(tw::ActiveCount(), 1);
    player_->Tick(0.02f);
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    seq->Kill();

    // Restarted by an earlier tween's callback during the runner's pass: its first step is the
    // next frame's, as for a tween made then.
    float b = 0;
    auto trigger = tw::DelayedCall(0.15f, [] {});
    auto tb = tw::ToFloat([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f);
    tb->SetEase(tw::Ease::Linear);
    trigger->OnComplete([&] { tb->Restart(); });
    player_->Tick(0.1f);
    EXPECT_NEAR(b, 0.1f, 1e-5f);
    b = 0.5f;
    player_->Tick(0.1f);  // the trigger restarts tb, later in the list: not stepped in this pass
    EXPECT_FLOAT_EQ(b, 0.5f);
    player_->Tick(0.1f);
    EXPECT_NEAR(b, 0.55f, 1e-5f);
}

// A new end takes effect at the next play; the play under way keeps its own.
TEST_F(TweenTest, ANewEndValueIsTheNextPlaysEnd) {
    float v = 0;
    auto made = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.1f);
    auto t = std::static_pointer_cast<tw::ValueTween<float>>(made);
    t->SetEase(tw::Ease::Linear);
    player_->Tick(0.05f);
    t->SetEndValue(3.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    t->Restart();
    Run(0.1f);
    EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST_F(TweenTest, ScaleTweenOnATransform) {
    auto* go = GameObject::Create("Box");
    auto t = tw::DOScale(go->GetTransform(), {2, 2, 2}, 0.1f);
    t->SetEase(tw::Ease::Linear);
    Run(0.1f);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 2.0f);
}

}  // namespace

namespace {

// The reserve sizes the runner's lists; it never stops a tween past it.
TEST_F(TweenTest, CapacityIsAReserveNotALimit) {
    tw::SetCapacity(-4, 2);
    EXPECT_EQ(tw::TweenCapacity(), 0);
    EXPECT_EQ(tw::SequenceCapacity(), 2);
    tw::SetCapacity(3, 1);
    float values[6] = {};
    int done = 0;
    for (float& v : values)
        tw::ToFloat([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, 0.1f)->OnComplete([&] { ++done; });
    auto seq = tw::NewSequence();
    seq->AppendInterval(0.1f).AppendCallback([&] { ++done; });
    EXPECT_EQ(tw::ActiveCount(), 7);
    Run(0.2f);
    EXPECT_EQ(done, 7);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1.0f);
    tw::SetCapacity(0, 0);
}

}  // namespace

namespace {

// A sequence inside another runs its callbacks and its completion when the outer one reaches them:
// also where start plus length rounds below the outer end, where it was filled after being placed,
// and when the outer one is killed with completion before it started.
TEST_F(TweenTest, NestedSequencesRunTheirCallbacks) {
    struct Case {
        const char* name;
        std::function<tw::SequencePtr(const tw::SequencePtr& inner)> outer;
        bool fillAfterPlacing;
        bool killCompleting;
    };
    // The outer sequence: what comes before the inner one, and how the inner one is placed.
    auto after = [](float first, float second, bool join = false) {
        return [=](const tw::SequencePtr& in) {
            auto s = tw::NewSequence();
            s->AppendInterval(first).AppendInterval(second);
            if (join)
                s->Join(in);
            else
                s->Append(in);
            return s;
        };
    };
    const Case cases[] = {
        {"after an interval", after(0.5f, 0.2f), false, false},
        {"rounded end", after(0.03f, 0.0f), false, false},  // 0.03 + 0.1 - 0.03 is below 0.1 in floats
        {"joined", after(0.02f, 0.03f, true), false, false},
        {"two deep", [](const tw::SequencePtr& in) {
             auto middle = tw::NewSequence();
             middle->AppendInterval(0.03f).Append(in);
             auto s = tw::NewSequence();
             s->AppendInterval(0.02f).Append(middle);
             return s;
         }, false, false},
        {"filled after placing", after(0.2f, 0.0f), true, false},
        {"filled after placing, killed before it started", after(0.0f, 0.0f), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        auto inner = tw::NewSequence();
        auto fill = [&] {
            inner->AppendInterval(0.1f).AppendCallback([&] { log += "callback "; });
            inner->OnComplete([&] { log += "inner "; });
        };
        if (!c.fillAfterPlacing) fill();
        tw::SequencePtr outer = c.outer(inner);
        if (c.fillAfterPlacing) fill();
        outer->OnComplete([&] { log += "outer "; });
        if (c.killCompleting) outer->Kill(true);
        Run(1.0f, 1.0f / 60);
        EXPECT_EQ(log, "callback inner outer ");
        EXPECT_FALSE(inner->IsActive());
        EXPECT_FALSE(outer->IsActive());
    }
    // Placed after it was filled further, a child counts with its full length in the outer's time.
    float v = 0;
    auto inner = tw::NewSequence();
    auto outer = tw::NewSequence();
    outer->Append(inner).AppendCallback([&] { v = -1; });
    inner->Append(tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.5f)->SetEase(tw::Ease::Linear).shared_from_this());
    Run(0.25f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(outer->Duration(), 0.5f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(v, -1.0f);
}

// Makes a tween at one point of a chosen frame (its Start, Update or LateUpdate).
class Maker : public Behaviour {
public:
    enum class When { Start, Update, LateUpdate };
    When when = When::Update;
    std::function<void()> make;
    void Start() override { Run(When::Start); }
    void Update() override { Run(When::Update); }
    void LateUpdate() override { Run(When::LateUpdate); }

private:
    void Run(When w) {
        if (w == when && make) std::exchange(make, nullptr)();
    }
};

// A tween takes its first step in the frame it is made in unless the runner already ran in it.
TEST_F(TweenTest, ATweenStartsInTheFrameItIsMadeInUntilTheRunnerHasRun) {
    enum class Where { BetweenFrames, InputStep, Start, UpdateBeforeRunner, UpdateAfterRunner, LateUpdate, TweenCallback };
    struct Case {
        const char* name;
        Where where;
        float elapsed;  // after the frame it was made in (after the next frame when made between frames)
    };
    const Case cases[] = {
        {"between frames", Where::BetweenFrames, 0.1f},
        {"input step", Where::InputStep, 0.1f},
        {"start", Where::Start, 0.1f},
        {"update before the runner", Where::UpdateBeforeRunner, 0.1f},
        {"update after the runner", Where::UpdateAfterRunner, 0.0f},
        {"late update", Where::LateUpdate, 0.0f},
        {"another tween's completion", Where::TweenCallback, 0.0f},
    };
    // The early maker is enabled before the runner exists, the late one after.
    auto* early = GameObject::Create("Early")->AddComponent<Maker>();
    tw::DelayedCall(0, [] {});
    player_->Tick(0.1f);
    auto* late = GameObject::Create("Late")->AddComponent<Maker>();
    player_->Tick(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        tw::TweenPtr made;
        auto make = [&] { made = tw::ToFloat([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f); };
        int hook = 0;
        switch (c.where) {
            case Where::BetweenFrames: make(); break;
            case Where::InputStep: hook = player_->AddInputHook([&] { if (!made) make(); }); break;
            case Where::Start: {
                auto* m = GameObject::Create("Starter")->AddComponent<Maker>();
                m->when = Maker::When::Start;
                m->make = make;
                break;
            }
            case Where::UpdateBeforeRunner: early->make = make; break;
            case Where::UpdateAfterRunner: late->make = make; break;
            case Where::LateUpdate:
                late->when = Maker::When::LateUpdate;
                late->make = make;
                break;
            case Where::TweenCallback: tw::DelayedCall(0.05f, make); break;
        }
        player_->Tick(0.1f);
        if (hook) player_->RemoveInputHook(hook);
        ASSERT_TRUE(made);
        EXPECT_NEAR(made->Elapsed(), c.elapsed, 1e-5f);
        made->Kill();
    }
}

}  // namespace
