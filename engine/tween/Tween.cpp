/*
 * Plays tweens and sequences of them. A tween is registered with a runner component, made on first
 * need, which hands it the frame delta once per frame. Stepping carries the time through the
 * loops, applies the eased value and ends the play with its callbacks. A sequence lays its
 * children on one time line and drives them itself, so the runner drops nested tweens. Callbacks
 * can kill a tween in the middle of a step, which is why the active flag is tested again after
 * them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCapacity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {

// A sequence's first step makes room for a few: most have two to five.
template <class Items>
void MakeRoom(Items& items) {
    if (items.capacity() == 0) items.reserve(4);
}
// Times this close below an end count as the end (sums of frame deltas fall short of it).
constexpr float kEndSlack = 1e-5f;
}  // namespace

// The time is clamped to 0..1, but the result is not: the Back eases go below 0 or above 1 on the
// way.
float Evaluate(Ease ease, float t) {
    constexpr float kBackOvershoot = 1.70158f;
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kHalfPi = 1.57079632679f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(t * 2.0f * kHalfPi) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s = kBackOvershoot * 1.525f;
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
    }
    return t;
}

// An authored curve takes precedence over the named ease.
float Tween::EaseAt(float t) const {
    if (curve_) return curve_(std::clamp(t, 0.0f, 1.0f));
    return Evaluate(ease_, t);
}

// The flag is cleared first, so a Kill from inside a callback returns at once. `keep` holds the
// tween in case a callback drops the last other reference. The kill callback runs after a
// completion too.
void Tween::End(bool completed) {
    if (!active_) return;
    active_ = false;
    complete_ = completed;
    auto keep = shared_from_this();
    // Each runs once per play and is kept for a restart, unless it set another.
    if (completed && onComplete_) {
        // Moved out before the call, so a callback that sets a new one doesn't destroy the
        // function that is running.
        auto f = std::move(onComplete_);
        f();
        if (!onComplete_) onComplete_ = std::move(f);
    }
    if (onKill_) {
        auto f = std::move(onKill_);
        f();
        if (!onKill_) onKill_ = std::move(f);
    }
}

// With begun_ cleared, the next Goto calls Begin again and reads a new start value.
void Tween::Rewind() {
    active_ = true;
    complete_ = false;
    begun_ = false;
    elapsed_ = 0.0f;
    loopsDone_ = 0;
    loopTime_ = 0.0f;
}

// A nested tween is left alone, as its sequence drives it. A running one is killed first, so its
// kill callback runs before the new play.
void Tween::Restart() {
    if (nested_) return;
    if (active_) Kill();
    Rewind();
    detail::Register(shared_from_this());
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete && !OwnerGone()) {
        // A sequence's length is settled by Prepare, so this must come before duration_ is used.
        if (!begun_) Prepare();
        Goto(duration_);
        End(true);
    } else {
        End(false);
    }
}

void Tween::Goto(float t) {
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    elapsed_ = std::clamp(t, 0.0f, duration_);
    // A tween without a length goes straight to its end value.
    Apply(EaseAt(duration_ > 0 ? elapsed_ / duration_ : 1.0f));
}

bool Tween::Step(float dt) {
    if (!active_) return false;
    if (OwnerGone()) {
        End(false);
        return false;
    }
    if (!begun_) Prepare();
    // Frame deltas summed in single precision fall short of the duration by a rounding error.
    float t = loopTime_ + dt;
    // Plays out each round the delta reaches. With a duration of 1, loopTime_ 0.75 and dt 0.5, t
    // is 1.25: the end value is applied, and the next round starts at 0.25.
    while (t >= duration_ - kEndSlack && MoreLoops()) {
        GotoLooped(duration_);  // the round's end value, then the next round
        if (!active_) return false;
        ++loopsDone_;
        OnLoopRestart();
        // Without the break, endless loops of no length would never leave this while.
        if (duration_ <= 0) {  // a round of no length: one per step
            t = 0;
            break;
        }
        // The slack lets a round end slightly early, which would leave a negative rest.
        t = std::max(0.0f, t - duration_);
    }
    if (t >= duration_ - kEndSlack) t = duration_;
    loopTime_ = t;
    GotoLooped(t);
    if (!active_) return false;  // killed by its own callbacks
    if (onUpdate_) onUpdate_();
    if (!active_) return false;
    if (t >= duration_ && !MoreLoops()) {
        End(true);
        return false;
    }
    return true;
}

// Places an item and extends the length. Append 1 s, interval 0.5 s, append 2 s start at 0, 1 and
// 1.5 and give 3.5 s. A join of 3 s then starts at 1.5 with the last appended tween and extends
// the length to 4.5 s. Intervals, inserts and callbacks don't change where a join starts.
void Sequence::Lay(Item& it) {
    const float length = it.tween ? it.tween->Duration() : it.length;
    switch (it.place) {
        case Place::Append:
            lastStart_ = it.at = duration_;
            duration_ += length;
            break;
        case Place::Join:
            it.at = lastStart_;
            duration_ = std::max(duration_, it.at + length);
            break;
        case Place::Insert: duration_ = std::max(duration_, it.at + length); break;
        case Place::Interval:
            it.at = duration_;
            duration_ += length;
            break;
        case Place::Callback: it.at = duration_; break;
    }
}

Sequence& Sequence::Append(TweenPtr t) {
    if (!t) return *this;
    // The child may already be registered by its factory; this flag makes the runner let go of it.
    t->nested_ = true;
    MakeRoom(items_);
    items_.push_back({Place::Append, 0.0f, std::move(t), nullptr});
    Lay(items_.back());
    return *this;
}

Sequence& Sequence::Join(TweenPtr t) {
    if (!t) return *this;
    t->nested_ = true;
    MakeRoom(items_);
    items_.push_back({Place::Join, 0.0f, std::move(t), nullptr});
    Lay(items_.back());
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr t) {
    if (!t) return *this;
    t->nested_ = true;
    MakeRoom(items_);
    items_.push_back({Place::Insert, at, std::move(t), nullptr});
    Lay(items_.back());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    MakeRoom(items_);
    items_.push_back({Place::Interval, 0.0f, nullptr, nullptr, std::max(0.0f, seconds)});
    Lay(items_.back());
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    MakeRoom(items_);
    items_.push_back({Place::Callback, 0.0f, nullptr, std::move(f)});
    Lay(items_.back());
    return *this;
}

// Children come first, since a nested sequence may have grown after it was added. The layout is
// then rebuilt from zero with the lengths they have now.
void Sequence::Prepare() {
    for (Item& it : items_)
        if (it.tween) it.tween->Prepare();
    duration_ = 0.0f;
    lastStart_ = 0.0f;
    for (Item& it : items_) Lay(it);
}

// Children become active again but keep begun_, so those that have begun replay from the start
// values of the first round. Rewind clears it, and they read new ones.
void Sequence::OnLoopRestart() {
    for (Item& it : items_) {
        it.fired = false;
        if (it.tween) {
            it.tween->active_ = true;
            it.tween->complete_ = false;
        }
    }
}

void Sequence::Rewind() {
    Tween::Rewind();
    for (Item& it : items_) {
        it.fired = false;
        if (it.tween) it.tween->Rewind();
    }
}

void Sequence::Goto(float t) {
    begun_ = true;
    elapsed_ = std::clamp(t, 0.0f, duration_);
    const bool atEnd = elapsed_ >= duration_;
    auto keep = shared_from_this();
    // Items run in the order they were added, and one whose time hasn't come is not touched, so
    // its start value is read after earlier items were applied. A callback can kill the sequence,
    // hence the test of active_ on each turn.
    for (size_t i = 0; i < items_.size() && active_; ++i) {
        Item& it = items_[i];
        // At the end nothing is skipped, even if a start was rounded to just above the total.
        if (elapsed_ < it.at && !atEnd) continue;
        if (it.callback) {
            if (!it.fired) {
                it.fired = true;
                it.callback();
            }
            continue;
        }
        if (!it.tween) continue;  // an interval
        Tween& c = *it.tween;
        // A finished child no longer writes its end value, which leaves the target free for later
        // items.
        if (!c.active_) continue;
        // Start plus length may round past the sequence's end, and the difference below the
        // child's length: at the end, or within the step slack of it, the child is at its end.
        float local = elapsed_ - it.at;
        if (atEnd || local >= c.duration_ - kEndSlack) local = c.duration_;
        c.Goto(local);
        if (local >= c.duration_ && !MoreLoops()) c.End(true);  // a looping one plays them again
    }
}

namespace {

// Numbers start at 1, so 0 in a slot means no runner. A runner made after an earlier one was
// destroyed has a new number, and slots filled by the old one don't count as held.
uint32_t gRunners = 0;  // runners made so far

class TweenRunner : public Behaviour {
public:
    const uint32_t number = ++gRunners;
    uint64_t passes = 0;  // passes begun
    std::vector<TweenPtr> live;
    // Made since the last pass began: those made before this frame's pass take their first step
    // in it; those made during or after it, in the next frame's. A restarted tween still in the
    // live list stays there and waits for the pass after its restart.
    std::vector<TweenPtr> fresh;
    void Update() override {
        ++passes;
        for (auto& t : fresh) {
            if (t->IsActive() && !t->Nested()) {
                t->Slot().live = true;
                live.push_back(std::move(t));
            } else {
                t->Slot().runner = 0;
            }
        }
        fresh.clear();
        const float scaled = Time::DeltaTime();
        const float unscaled = Time::UnscaledDeltaTime();
        // Tweens made by callbacks during this walk go to `fresh`, so they don't grow the list
        // being walked.
        for (size_t i = 0; i < live.size(); ++i) {
            TweenPtr& t = live[i];
            if (t->IsActive() && !t->Nested() && t->Slot().firstPass <= passes) t->Step(t->Unscaled() ? unscaled : scaled);
        }
        live.erase(std::remove_if(live.begin(), live.end(),
                                  [](const TweenPtr& t) {
                                      const bool gone = !t->IsActive() || t->Nested();
                                      // An emptied slot lets a later Restart register the tween
                                      // anew.
                                      if (gone) t->Slot() = {};
                                      return gone;
                                  }),
                   live.end());
    }
};

int32_t gTweenCapacity = 0;
int32_t gSequenceCapacity = 0;

// Each list gets room for the sum, as a tween passes through both.
void Reserve(TweenRunner& runner) {
    const size_t n = size_t(gTweenCapacity) + size_t(gSequenceCapacity);
    runner.live.reserve(n);
    runner.fresh.reserve(n);
}

Ref<TweenRunner>& RunnerRef() {
    static Ref<TweenRunner> runner;
    return runner;
}

// The object outlives scene changes. If it is destroyed all the same, the reference tests false
// and the next call makes a new one.
TweenRunner* Runner() {
    Ref<TweenRunner>& r = RunnerRef();
    if (!r) {
        GameObject* go = GameObject::Create("[Tweens]");
        DontDestroyOnLoad(go);
        r = Ref<TweenRunner>(go->AddComponent<TweenRunner>());
        Reserve(*r);
    }
    return r.Get();
}

}  // namespace

namespace detail {
void Register(const TweenPtr& t) {
    TweenRunner* runner = Runner();
    Tween::RunnerSlot& slot = t->Slot();
    // Set before the early return, so a restarted tween that is still held waits as well. With 7
    // passes begun this is 8: this frame's pass if it is still to come, otherwise the next
    // frame's.
    slot.firstPass = runner->passes + 1;
    if (slot.runner == runner->number) return;  // still held (a restart)
    slot = {runner->number, false, runner->passes + 1};
    runner->fresh.push_back(t);
}
}  // namespace detail

TweenPtr ToFloat(std::function<float()> get, std::function<void(const float&)> set, float end, float duration) {
    return To<float>(std::move(get), std::move(set), end, duration);
}
TweenPtr ToVector2(std::function<Vector2()> get, std::function<void(const Vector2&)> set, Vector2 end, float duration) {
    return To<Vector2>(std::move(get), std::move(set), end, duration);
}
TweenPtr ToVector3(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end, float duration) {
    return To<Vector3>(std::move(get), std::move(set), end, duration);
}

// Registered while still empty, so add the steps before the runner's next pass: an empty sequence
// has no length and, without loops, completes on its first step.
SequencePtr NewSequence() {
    auto s = std::make_shared<Sequence>();
    detail::Register(s);
    return s;
}

// The callback lies at the end of the interval, which is also the sequence's end, so it fires on
// the last step.
SequencePtr DelayedCall(float seconds, std::function<void()> f, bool unscaled) {
    auto s = NewSequence();
    s->AppendInterval(seconds);
    s->AppendCallback(std::move(f));
    s->SetUpdate(unscaled);
    return s;
}

// The getter runs when the tween begins, not here. Both accessors test the reference, and the link
// ties the tween to the game object.
TweenPtr DOScale(Transform* t, Vector3 end, float duration) {
    Ref<Transform> r(t);
    auto tw = ToVector3([r] { return r ? r->LocalScale() : Vector3{}; },
                        [r](const Vector3& v) { if (r) r->SetLocalScale(v); }, end, duration);
    tw->SetLink(t ? t->GetGameObject() : nullptr);
    return tw;
}

TweenPtr DOAnchorPos(ui::RectTransform* rt, Vector2 end, float duration) {
    Ref<ui::RectTransform> r(rt);
    auto tw = ToVector2([r] { return r ? r->anchoredPosition : Vector2{}; },
                        [r](const Vector2& v) { if (r) r->anchoredPosition = v; }, end, duration);
    tw->SetLink(rt);
    return tw;
}

TweenPtr DOOffsetMax(ui::RectTransform* rt, Vector2 end, float duration) {
    Ref<ui::RectTransform> r(rt);
    auto tw = ToVector2([r] { return r ? r->offsetMax() : Vector2{}; },
                        [r](const Vector2& v) { if (r) r->SetOffsetMax(v); }, end, duration);
    tw->SetLink(rt);
    return tw;
}

TweenPtr DOOffsetMin(ui::RectTransform* rt, Vector2 end, float duration) {
    Ref<ui::RectTransform> r(rt);
    auto tw = ToVector2([r] { return r ? r->offsetMin() : Vector2{}; },
                        [r](const Vector2& v) { if (r) r->SetOffsetMin(v); }, end, duration);
    tw->SetLink(rt);
    return tw;
}

TweenPtr DOFade(ui::CanvasGroup* g, float end, float duration) {
    Ref<ui::CanvasGroup> r(g);
    auto tw = ToFloat([r] { return r ? r->alpha : 0.0f; }, [r](const float& v) { if (r) r->alpha = v; }, end, duration);
    tw->SetLink(g);
    return tw;
}

TweenPtr DOFade(ui::Graphic* g, float end, float duration) {
    Ref<ui::Graphic> r(g);
    // Just the alpha is written, so the other channels can change while the fade runs.
    auto tw = ToFloat([r] { return r ? r->color.a : 0.0f; }, [r](const float& v) { if (r) r->color.a = v; }, end, duration);
    tw->SetLink(g);
    return tw;
}

// Makes the runner if there is none. The numbers are kept, so a runner made later reserves the
// same room.
void SetCapacity(int32_t tweens, int32_t sequences) {
    gTweenCapacity = std::max(0, tweens);
    gSequenceCapacity = std::max(0, sequences);
    Reserve(*Runner());
}

int32_t TweenCapacity() { return gTweenCapacity; }
int32_t SequenceCapacity() { return gSequenceCapacity; }

// Doesn't make a runner just to count. Tweens waiting for their first pass are included, and a
// sequence counts as one, without its children.
int ActiveCount() {
    Ref<TweenRunner>& rr = RunnerRef();
    if (!rr) return 0;
    int n = 0;
    for (auto& t : rr->live) n += t->IsActive() && !t->Nested();
    for (auto& t : rr->fresh) n += t->IsActive() && !t->Nested();
    return n;
}

}  // namespace engine::tween
