#pragma once
// Tweens and sequences, stepped once per frame in the Update phase by a runner object that the
// first tween creates. A tween takes its first step, with that frame's delta, in the first runner
// pass that begins after it is made: in the frame it is made in when the runner has not yet run
// in that frame (input handlers, starts, behaviours updated before the runner), else in the next.
//
// Time: scaled delta by default, unscaled with SetUpdate(true). Ease: Ease::OutQuad unless set
// (kDefaultEase, the one default of the kit). Kill(complete) stops a tween: with complete the end
// value is applied and OnComplete runs first; OnKill runs in every case, once. A tween linked to
// an owner (SetLink) is killed without completing as soon as the owner is destroyed, so none of
// its callbacks runs after that. Values are read at the start (the first step), not at creation.
// Loops: SetLoops(n, type) plays n times (-1 without end), each time from the start (Restart) or
// back and forth (Yoyo); OnComplete runs after the last. OnUpdate runs after every step.
// Restart plays a tween again from its start, as a tween made at that moment would (so one tween
// object serves an effect played over and over): its callbacks, ease, loops and link stay.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
class CanvasGroup;
class Graphic;
}  // namespace ui
}  // namespace engine

namespace engine::tween {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InBack, OutBack, InOutBack, InCubic, OutCubic, InQuart };
enum class LoopType { Restart, Yoyo };
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }
    bool Unscaled() const { return unscaled_; }
    // Part of a sequence, which steps it.
    bool Nested() const { return nested_; }

    Tween& SetEase(Ease e) { ease_ = e; curve_ = nullptr; return *this; }
    // A curve over [0, 1] (an authored animation curve) in place of the named ease.
    Tween& SetEase(std::function<float(float)> curve) { curve_ = std::move(curve); return *this; }
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops == 0 ? 1 : loops; loopType_ = type; return *this; }
    Tween& OnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return loopsDone_; }
    Tween& SetUpdate(bool unscaled) { unscaled_ = unscaled; return *this; }
    Tween& SetLink(Object* owner) { link_ = Ref<Object>(owner); linked_ = owner != nullptr; return *this; }
    Tween& OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    Tween& OnKill(std::function<void()> f) { onKill_ = std::move(f); return *this; }

    // Stops the tween (nothing when it is no longer active).
    void Kill(bool complete = false);
    // Plays it again from its start: one still active is killed first (without completing); its
    // values are read again at its first step, taken as a new tween's. A tween nested in a sequence
    // restarts with the sequence only (nothing here).
    void Restart();
    // Advances by dt seconds; false once finished or killed. The runner calls it.
    bool Step(float dt);

protected:
    friend class Sequence;
    // Called once before the first step: a sequence lays its children out again here, so one
    // filled after it was placed in another counts with its full length.
    virtual void Prepare() {}
    virtual void Begin() {}
    virtual void Apply(float /*eased*/) {}
    // Moves to local time t (0..duration): begins when needed and applies the value.
    virtual void Goto(float t);
    // A new round of a looping tween begins (sequences re-arm their children).
    virtual void OnLoopRestart() {}
    // Back to its state as made (sequences rewind their children too).
    virtual void Rewind();
    bool OwnerGone() const { return linked_ && !link_; }
    bool MoreLoops() const { return loops_ < 0 || loopsDone_ + 1 < loops_; }
    void GotoLooped(float t) { Goto(loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1 ? duration_ - t : t); }
    float EaseAt(float t) const;
    void End(bool completed);

    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool active_ = true;
    bool complete_ = false;
    bool begun_ = false;
    bool linked_ = false;
    bool nested_ = false;
    Ref<Object> link_;
    std::function<void()> onComplete_, onKill_, onUpdate_;
    std::function<float(float)> curve_;
    int loops_ = 1;
    int loopsDone_ = 0;
    float loopTime_ = 0.0f;  // forward time within the current round
    LoopType loopType_ = LoopType::Restart;

public:
    // The runner's bookkeeping: the list it holds the tween in, and the first pass that steps it.
    struct RunnerSlot {
        uint32_t runner = 0;  // the runner's number; 0: in none
        bool live = false;    // in its live list, else in its list of new ones
        uint64_t firstPass = 0;
    };
    RunnerSlot& Slot() { return slot_; }

private:
    RunnerSlot slot_;
};

// A value tween: reads the start value at its start and writes the eased blend each step.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end), nextEnd_(end) {
        duration_ = duration < 0 ? 0 : duration;
    }
    // The end of the next play (a restart); a play under way keeps its own.
    void SetEndValue(T end) { nextEnd_ = end; }

protected:
    void Begin() override {
        start_ = get_();
        end_ = nextEnd_;
    }
    void Apply(float e) override { set_(start_ + (end_ - start_) * e); }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T start_{}, end_, nextEnd_;
};

// Children placed on a time line: Append after the end, Join at the start of the last appended,
// Insert at a time; intervals and callbacks take part in the order. The places are worked out
// again at the first step, so a child sequence filled after it was placed counts in full; at the
// sequence's end every child is at its end (its callbacks run, it completes).
class Sequence : public Tween {
public:
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t);
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);

protected:
    void Prepare() override;
    void Goto(float t) override;
    void OnLoopRestart() override;
    void Rewind() override;

private:
    enum class Place : uint8_t { Append, Join, Insert, Interval, Callback };
    struct Item {
        Place place;
        float at;                      // start on the time line (Insert: as given)
        TweenPtr tween;                // or a callback, or neither (an interval of `length`)
        std::function<void()> callback;
        float length = 0.0f;
        bool fired = false;
    };
    // Puts the item on the time line after the ones before it.
    void Lay(Item& it);
    std::vector<Item> items_;
    float lastStart_ = 0.0f;
};
using SequencePtr = std::shared_ptr<Sequence>;

// Factories: every tween is registered with the runner.
template <class T>
TweenPtr To(std::function<T()> get, std::function<void(const T&)> set, T end, float duration);
TweenPtr ToFloat(std::function<float()> get, std::function<void(const float&)> set, float end, float duration);
TweenPtr ToVector2(std::function<Vector2()> get, std::function<void(const Vector2&)> set, Vector2 end, float duration);
TweenPtr ToVector3(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end, float duration);
SequencePtr NewSequence();
// A sequence that waits and then calls `f` (a delayed call).
SequencePtr DelayedCall(float seconds, std::function<void()> f, bool unscaled = false);

// Tweens of common properties, linked to the object they change.
TweenPtr DOScale(Transform* t, Vector3 end, float duration);
TweenPtr DOAnchorPos(ui::RectTransform* r, Vector2 end, float duration);
TweenPtr DOOffsetMax(ui::RectTransform* r, Vector2 end, float duration);
TweenPtr DOOffsetMin(ui::RectTransform* r, Vector2 end, float duration);
TweenPtr DOFade(ui::CanvasGroup* g, float end, float duration);
TweenPtr DOFade(ui::Graphic* g, float end, float duration);

// Active tweens (registered and not finished).
int ActiveCount();

namespace detail {
void Register(const TweenPtr& t);
}

template <class T>
TweenPtr To(std::function<T()> get, std::function<void(const T&)> set, T end, float duration) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    detail::Register(t);
    return t;
}

}  // namespace engine::tween
