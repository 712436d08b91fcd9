/*
 * Flies item icons to their resource counters and drops item models into the world. Icon flights
 * sit in flights_ and are moved by Update in two forms: bursts that pop out, hold and fly to a
 * fixed point, and curved flights whose ends are asked for again on each step. Model drops run as
 * tween sequences that end in Deliver, which may start an icon flight in turn. Icons and models
 * are reused through idle lists of references, so an object destroyed in the meantime is skipped
 * when it is taken.
 */
#include "game/items/RewardAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Number.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/items/BaseCollectItem.h"
#include "game/items/CollectManager.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemAssets.h"
#include "game/items/ResourceCounterBase.h"
#include "protocol/model/ItemKey.h"

using engine::Vector3;
namespace tw = engine::tween;

namespace {
engine::Ref<RewardAnimator>& Current() {
    static engine::Ref<RewardAnimator> current;
    return current;
}
// The kit's timings at 30 frames a second: fade in 3, hold 8, flight 23.
constexpr float kFadeTime = 3.0f / 30.0f;
constexpr float kHoldTime = 8.0f / 30.0f;
// Also the full length of a curved flight, which has no fade or hold. A burst icon without a kit
// component takes 0.1 + 0.267 + 0.767, about 1.13 s, after its delay.
constexpr float kFlightTime = 23.0f / 30.0f;

// A random size in [lo, hi] to one side or the other.
float PopSide(float lo, float hi) {
    // The sign is drawn apart from the size, so the result keeps at least `lo` away from zero: 0.2
    // to 1.2 gives a step to the left or right, not one near the middle.
    const float v = engine::Random::Range(lo, hi);
    return engine::Random::Value() < 0.5f ? -v : v;
}

// The kit's stagger of burst flights.
float BurstDelay(int32_t index) { return BaseCollectItem::BurstDelay(index); }

void RefreshDisplay(int32_t key) { CollectTargetRegistry::RefreshNow(key); }

// Flights land on a key's last listed counter when none of its counters takes them.
IResourceCounter* DisplayOf(int32_t key) { return CollectTargetRegistry::Find(key, true); }

// A hidden counter shows before icons fly to it.
void ShowDisplay(int32_t key) {
    if (auto* counter = dynamic_cast<ResourceCounterBase*>(DisplayOf(key)))
        if (engine::GameObject* go = counter->GetGameObject()) go->SetActive(true);
}

// Posed and unposed models of one key get separate pools: key 1203 gives 2406 unposed and 2407
// posed. Widening before the multiplication keeps large keys from overflowing.
int64_t PoolKey(int32_t key, bool posed) { return int64_t(key) * 2 + (posed ? 1 : 0); }

// A fish lies on its side: turned, at scale 1, its body lowered inside the model.
void ApplySeafoodPose(engine::GameObject& model) {
    engine::Transform* t = model.GetTransform();
    t->SetLocalEulerAngles({0, -90, -40});
    t->SetLocalScale({1, 1, 1});
    if (t->ChildCount() > 0) t->GetChild(0)->SetLocalPosition({0, -0.2f, 0});
}
}  // namespace

// Null before Awake and after OnDestroy, so callers have to check it.
RewardAnimator* RewardAnimator::Instance() { return Current().Get(); }

void RewardAnimator::Awake() { Current() = engine::Ref<RewardAnimator>(this); }

void RewardAnimator::OnDestroy() {
    // Cleared only while it still points here, so that an old animator destroyed late does not
    // unset its successor.
    if (Current().Get() == this) Current() = {};
    CollectAnimHelper::Clear();  // the kit's icons lived under this scene's animator
}

int32_t RewardAnimator::IconCountOf(int64_t count) { return DefaultCollector().ItemCount(count); }

// One icon per unit within the limits: 7 gives 7, 40 gives 15, and 0 still gives 1.
int32_t RewardAnimator::ClampIconCount(int64_t count) { return static_cast<int32_t>(std::clamp<int64_t>(count, 1, 15)); }

Vector3 RewardAnimator::WorldToUi(Vector3 world) const {
    // Goes through screen space: the world camera projects the point and the UI camera places it
    // in its own space. Without both cameras the result is the origin.
    if (!worldCamera || !uiCamera) return {};
    return uiCamera->ScreenToWorldPoint(worldCamera->WorldToScreenPoint(world));
}

Vector3 RewardAnimator::DisplayPositionOf(const public_::Item& item) {
    IResourceCounter* counter = DisplayOf(protocol::ItemKeyOf(item));
    return counter ? counter->LandingPosition() : Vector3{};
}

void RewardAnimator::FlyFromUi(Vector3 point, const public_::Item& item, std::function<void()> done) {
    FlyIcons(point, item, IconCountOf(item.count()), std::move(done));
}

void RewardAnimator::FlyFromWorld(Vector3 world, const public_::Item& item, bool exact, std::function<void()> done) {
    // Exact flights launch one icon per unit, at least one. The inner max keeps the upper bound
    // from falling below 1, which std::clamp does not allow.
    const int32_t n = exact ? static_cast<int32_t>(std::clamp<int64_t>(item.count(), 1, std::max(1, MaxExactIcons)))
                            : IconCountOf(item.count());
    FlyIcons(WorldToUi(world), item, n, std::move(done));
}

void RewardAnimator::FlyIcons(Vector3 from, const public_::Item& item, int32_t n, std::function<void()> done) {
    // Read once for the whole burst, so these icons do not follow a counter that moves after
    // launch.
    const Vector3 to = DisplayPositionOf(item);
    const int32_t key = protocol::ItemKeyOf(item);
    // `done` travels with the icon of the highest index; n must be at least 1 for it to be called
    // at all.
    for (int32_t i = 0; i < n; ++i) LaunchIcon(from, to, key, i, i == n - 1 ? done : std::function<void()>());
}

// Looks for an icon in the collect kit, then among the idle ones, then makes a new one. Each take
// raises flying_ and has to be matched by one ReturnIcon.
engine::GameObject* RewardAnimator::TakeIcon(int32_t key) {
    engine::GameObject* icon = nullptr;
    // The collect kit's icon of the key, showing the item's picture, when the client has one.
    if (auto* item = dynamic_cast<BaseCollectItem*>(CollectAnimHelper::GetItem(key))) {
        public_::Item of;
        // The key holds the id times 100 plus the type: 1203 splits into id 12 and type 3.
        of.set_id(key / 100);
        of.set_type(key % 100);
        of.set_count(1);
        item->Setup(CollectRequest::Create(of));
        item->SetParent(GetTransform());
        icon = item->GetGameObject();
    }
    // An idle icon may have been destroyed while waiting; its reference then gives null and the
    // next one is tried.
    while (!idleIcons_.empty() && !icon) {
        icon = idleIcons_.back().Get();
        idleIcons_.pop_back();
    }
    if (!icon) {
        if (engine::Template::IsRegistered(kIconTemplate)) {
            icon = engine::Instantiate(kIconTemplate, GetTransform());
        } else {
            icon = engine::GameObject::Create("Icon", GetTransform());
            icon->AddComponent<engine::SpriteRenderer>();
        }
    }
    icon->SetName("Icon_" + std::to_string(key));
    icon->SetActive(true);
    ++flying_;
    return icon;
}

void RewardAnimator::ReturnIcon(engine::GameObject* icon) {
    // Lowered before the null check, because an icon destroyed in flight must leave the count too.
    --flying_;
    if (!icon) return;
    if (auto* item = icon->GetComponent<BaseCollectItem>(); item && item->releaseToPool) {
        item->Finish();  // back to the kit's pool of its key
        return;
    }
    icon->SetActive(false);
    idleIcons_.emplace_back(icon);
}

void RewardAnimator::LaunchIcon(Vector3 from, Vector3 to, int32_t key, int32_t index, std::function<void()> arrived) {
    engine::GameObject* icon = TakeIcon(key);
    // Done on the first launch, so that up to 256 flights at a time need no reallocation.
    if (flights_.capacity() == 0) {
        flights_.reserve(256);
        landed_.reserve(256);
    }
    Flight flight;
    flight.icon = icon;
    // The raw pointer is used in Update and StepBurst only after this reference has shown that the
    // icon still exists.
    flight.alive = engine::Ref<engine::GameObject>(icon);
    // Placed near the start, invisible until it pops out to a point a little aside.
    const engine::Vector2 u = engine::Random::InsideUnitCircle();
    flight.from = from + Vector3{0.1f * u.x, 0.1f * u.y, 0};
    const float dx = PopSide(0.2f, 1.2f), dy = PopSide(0.1f, 0.5f);
    flight.pop = flight.from + Vector3{dx, dy, 0};
    flight.to = to;
    flight.delay = BurstDelay(index);
    flight.key = key;
    flight.arrived = std::move(arrived);
    const auto* kit = icon->GetComponent<BaseCollectItem>();
    flight.scale = kit ? kit->EndScale() : 1.0f;
    flight.fade = kit ? kit->FadeInTime() : kFadeTime;
    flight.hold = kit ? kit->HoldTime() : kHoldTime;
    flight.fly = kit ? kit->FlyTime() : kFlightTime;
    icon->GetTransform()->SetPosition(flight.from);
    icon->GetTransform()->SetLocalScale({0, 0, 0});
    if (auto* render = icon->GetComponent<engine::SpriteRenderer>()) {
        // The original order is kept and put back on landing; without that, a reused icon would
        // climb by kInFrontOrder with each flight.
        flight.onTop = engine::Ref<engine::SpriteRenderer>(render);
        flight.baseOrder = render->sortingOrder;
        render->sortingOrder += BaseCollectItem::kInFrontOrder;
        render->color.a = 0.0f;
    }
    flights_.push_back(std::move(flight));
}

// Pops out (fading in and growing), holds, then flies to the end with an in-sine ease; true on arrival.
bool RewardAnimator::StepBurst(Flight& f) {
    namespace tn = engine::tween;
    engine::Transform* t = f.icon->GetTransform();
    // Time since this icon's own start. Update calls this only after the delay has passed, so the
    // value is above 0 and a fade time of 0 skips the division below.
    const float at = f.elapsed - f.delay;
    if (at < f.fade) {
        const float e = tn::Evaluate(tn::kDefaultEase, at / f.fade);
        t->SetPosition(f.from + (f.pop - f.from) * e);
        t->SetLocalScale(Vector3{f.scale, f.scale, f.scale} * e);
        if (auto* render = f.onTop.Get()) render->color.a = e;
        return false;
    }
    // Set again after the fade, since a long frame can step past its end and leave the icon part
    // grown and part transparent.
    t->SetLocalScale({f.scale, f.scale, f.scale});
    if (auto* render = f.onTop.Get()) render->color.a = 1.0f;
    // Zero or less during the hold. With the default times, 0.75 s gives (0.75 - 0.1 - 0.267) /
    // 0.767 = 0.5, halfway through the flight time. A flight time of 0 counts as arrived right
    // after the fade, without a hold.
    const float k = f.fly > 0 ? std::min(1.0f, (at - f.fade - f.hold) / f.fly) : 1.0f;
    if (k <= 0) {
        t->SetPosition(f.pop);
        return false;
    }
    t->SetPosition(f.pop + (f.to - f.pop) * tn::Evaluate(tn::Ease::InSine, k));
    return k >= 1.0f;
}

// Advances the flights in one pass, closing the gaps left by finished ones and keeping the order
// of the rest. Finished flights move to landed_ and are handled after the pass.
void RewardAnimator::Update() {
    if (flights_.empty()) return;
    const float dt = engine::Time::DeltaTime();
    size_t kept = 0;
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        f.elapsed += dt;
        // A destroyed icon counts as landed, so its arrival action still runs and its caller is
        // not left waiting.
        bool done = !f.alive;
        if (!done && f.elapsed > f.delay) {
            // Only LaunchCurvedIcon sets toFn, so its presence tells a curved flight from a burst.
            if (f.toFn) {
                const float k = std::min(1.0f, (f.elapsed - f.delay) / kFlightTime);
                const Vector3 p0 = f.fromFn(), p2 = f.toFn();
                const Vector3 d = p2 - p0;
                const float len = std::sqrt(d.x * d.x + d.y * d.y);
                // Unit vector at a right angle to the path in the x-y plane; zero when both ends
                // coincide, which avoids dividing by zero.
                const Vector3 perp = len > 0 ? Vector3{-d.y / len, d.x / len, 0} : Vector3{};
                // Control point of a quadratic curve, beside the middle of the path. From (0,0) to
                // (4,0) with side 1 it is (2,1), and at e = 0.5 the icon is at (2,0.5), half the
                // sideways distance.
                const Vector3 c = (p0 + p2) * 0.5f + perp * f.side;
                // A climbing icon starts fast and slows down; a falling or level one starts slowly
                // and speeds up.
                const float e = engine::tween::Evaluate(p2.y > p0.y ? engine::tween::Ease::OutQuad : engine::tween::Ease::InQuad, k);
                const float u = 1.0f - e;
                f.icon->GetTransform()->SetPosition(p0 * (u * u) + c * (2 * u * e) + p2 * (e * e));
                done = k >= 1.0f;
            } else {
                done = StepBurst(f);
            }
        }
        if (done) {
            landed_.push_back(std::move(f));
        } else {
            // The check avoids moving a flight onto itself while nothing before it has finished.
            if (kept != i) flights_[kept] = std::move(f);
            ++kept;
        }
    }
    flights_.resize(kept);
    // Arrivals after the pass: an arrival may start new flights.
    for (size_t i = 0; i < landed_.size(); ++i) {
        Flight& f = landed_[i];
        if (auto* render = f.onTop.Get()) render->sortingOrder = f.baseOrder;
        RefreshDisplay(f.key);
        // Returned before the arrival action, so a flight started by that action can already reuse
        // this icon.
        ReturnIcon(f.alive.Get());
        BaseCollectItem::PlayArrivalSound(f.key);
        // New flights go into flights_, not landed_, so `f` stays valid here; they take their
        // first step in the next Update.
        if (f.arrived) f.arrived();
    }
    landed_.clear();
}

void RewardAnimator::LaunchDelayedIcon(std::function<Vector3()> from, std::function<Vector3()> to, int32_t key, float delay,
                                       std::function<void()> start, std::function<void()> done) {
    auto seq = tw::NewSequence();
    seq->SetLink(GetGameObject());
    seq->AppendInterval(delay);
    // The callback holds a bare `this`, which is why the sequence is linked to the animator's
    // object. It moves its captures out, so it can run only once.
    seq->AppendCallback([this, from = std::move(from), to = std::move(to), key, start = std::move(start),
                         done = std::move(done)]() mutable {
        if (start) start();
        LaunchCurvedIcon(std::move(from), std::move(to), key, std::move(done));
    });
}

void RewardAnimator::LaunchCurvedIcon(std::function<Vector3()> from, std::function<Vector3()> to, int32_t key,
                                      std::function<void()> arrived) {
    engine::GameObject* icon = TakeIcon(key);
    // Must be called before `from` is moved into the flight below. It also places the icon for the
    // time until its first step.
    icon->GetTransform()->SetPosition(from());
    const auto* kit = icon->GetComponent<BaseCollectItem>();
    const float scale = kit ? kit->EndScale() : 1.0f;
    // A curved flight begins at full size and opaque; StepBurst, which would grow and fade the
    // icon in, is not run for it.
    icon->GetTransform()->SetLocalScale({scale, scale, scale});
    if (auto* render = icon->GetComponent<engine::SpriteRenderer>()) render->color.a = 1.0f;
    Flight flight;
    flight.icon = icon;
    flight.alive = engine::Ref<engine::GameObject>(icon);
    flight.key = key;
    flight.arrived = std::move(arrived);
    flight.fromFn = std::move(from);
    flight.toFn = std::move(to);
    // A random side and bend for each icon spreads the icons of one launch over different curves.
    flight.side = engine::Random::Range(-kCurveSide, kCurveSide);
    flights_.push_back(std::move(flight));
}

void RewardAnimator::FlyFromDisplay(std::function<Vector3()> start, std::function<Vector3()> end, const public_::Item& item,
                                    std::function<void()> done) {
    const int32_t key = protocol::ItemKeyOf(item);
    ShowDisplay(key);
    const int32_t n = IconCountOf(item.count());
    for (int32_t i = 0; i < n; ++i) {
        auto seq = tw::NewSequence();
        seq->SetLink(GetGameObject());
        seq->AppendInterval(0.1f * static_cast<float>(i));
        // `done` goes with the first icon, unlike in FlyIcons. With five icons launched 0.1 s
        // apart it runs after about 0.77 s, while the last lands near 1.17 s.
        std::function<void()> arrived = i == 0 ? std::move(done) : nullptr;
        seq->AppendCallback([this, start, end, key, arrived = std::move(arrived)]() mutable {
            LaunchCurvedIcon(start, end, key, std::move(arrived));
        });
    }
}

void RewardAnimator::FlyToTargetThenDrop(engine::Transform* target, const public_::Item& paid, const public_::Item& dropped,
                                         std::function<void()> done) {
    const int32_t key = protocol::ItemKeyOf(paid);
    RefreshDisplay(key);
    // Without a target nothing flies or drops, but the caller still hears the end.
    if (!target) {
        if (done) done();
        return;
    }
    engine::Ref<engine::Transform> ref(target);
    const Vector3 from = DisplayPositionOf(paid);
    // Stands in for the target if it is destroyed while the icons are flying, both as their end
    // and as the drop point.
    const Vector3 last = target->Position();
    FlyFromDisplay([from] { return from; },
                   [this, ref, last] { return WorldToUi(ref ? ref->Position() : last); }, paid,
                   [this, ref, last, dropped, done = std::move(done)] {
                       RewardFlyRequest request;
                       request.Position = ref ? ref->Position() : last;
                       request.Item = dropped;
                       DropRewards(std::move(request));
                       // Called once the drop has been started; the models are still in the air at
                       // this point unless none could be shown.
                       if (done) done();
                   });
}

void RewardAnimator::FlySingleFromWorld(Vector3 world, int32_t itemKey, std::function<void()> start, std::function<void()> done) {
    ShowDisplay(itemKey);
    // Both ends followed on every step: the camera and the display may move while the icon flies.
    engine::Ref<RewardAnimator> self(this);
    // `start` runs after the 0.1 s delay, just before the icon appears, and `done` runs on its
    // arrival.
    LaunchDelayedIcon([self, world] { return self ? self->WorldToUi(world) : Vector3{}; },
                      [item = protocol::ItemFromKey(itemKey, 1)] { return DisplayPositionOf(item); }, itemKey, 0.1f,
                      std::move(start), std::move(done));
}

void RewardAnimator::MoveInto(engine::GameObject* object, engine::Transform* target, float duration, std::function<void()> done) {
    if (!object || !target) {
        if (done) done();
        return;
    }
    engine::Transform* t = object->GetTransform();
    // The target's position is read once, so a moving target is not followed. The link to the
    // object guards the bare transform pointer in the two functions.
    auto move = tw::ToVector3([t] { return t->Position(); }, [t](const Vector3& p) { t->SetPosition(p); }, target->Position(), duration);
    move->SetLink(object);
    move->OnComplete(std::move(done));
}

// Drops: models that have no asset are skipped; OnAllLanded follows the last model that did land
// (or comes at once when none could be shown), so the caller always hears of the end once.
void RewardAnimator::DropRewards(RewardFlyRequest request) {
    // Drops start and land at this fixed height, whatever height the caller passed.
    request.Position.y = 0.5f;
    const int32_t key = protocol::ItemKeyOf(request.Item);
    const int32_t n = request.Burst ? IconCountOf(request.Item.count())
                                    : (request.ExactCount ? ClampIconCount(request.Item.count()) : IconCountOf(request.Item.count()));
    // Staggered drops pose seafood items; bursts show every model as it comes.
    const bool posed = !request.Burst && ItemAssets::HasTag(key, "seafood");
    std::vector<engine::GameObject*> models;
    for (int32_t i = 0; i < n; ++i)
        if (engine::GameObject* model = TakeModel(key, posed)) models.push_back(model);
    // Shared because the sequences of all the models read the request long after this call has
    // returned.
    auto shared = std::make_shared<RewardFlyRequest>(std::move(request));
    if (models.empty()) {
        if (shared->OnAllLanded) shared->OnAllLanded();
        return;
    }
    // A burst uses its own fixed jump heights and ignores those of the request.
    const float first = shared->Burst ? 3.5f : shared->FirstJumpPower;
    const float second = shared->Burst ? 2.0f : shared->SecondJumpPower;
    for (size_t i = 0; i < models.size(); ++i) {
        engine::GameObject* model = models[i];
        model->GetTransform()->SetPosition(shared->Position);
        const auto u = engine::Random::InsideUnitCircle();
        // Scatters to both sides in x but only towards negative z; y stays 0, so landings keep the
        // drop's height.
        const Vector3 offset{u.x * shared->ScatterRadius, 0, -std::fabs(u.y * shared->ScatterRadius)};
        const float delay = shared->Burst ? 0.0f : shared->SpawnInterval * static_cast<float>(i);
        const bool last = i + 1 == models.size();
        engine::Transform* t = model->GetTransform();
        const Vector3 p = shared->Position;
        auto jump = [t](Vector3 from, Vector3 to, float height, float duration) {
            auto tween = tw::ToFloat([] { return 0.0f; },
                                     [t, from, to, height](const float& k) {
                                         Vector3 pos = from + (to - from) * k;
                                         // A parabola that is 0 at both ends and peaks at k = 0.5:
                                         // a height of 3.5 gives 3.5 * 4 * 0.25 = 3.5. The linear
                                         // ease keeps k proportional to time, so the arc is not
                                         // distorted.
                                         pos.y += height * 4.0f * k * (1.0f - k);
                                         t->SetPosition(pos);
                                     },
                                     1.0f, duration);
            tween->SetEase(engine::tween::Ease::Linear);
            return tween;
        };
        auto seq = tw::NewSequence();
        seq->SetLink(GetGameObject());
        seq->SetUpdate(true);
        seq->AppendInterval(delay);
        seq->Append(jump(p, p + offset, first, 0.6f));
        // A shorter hop onward in the same direction. The model comes to rest at 1.5 times the
        // offset, 1 s after its delay, and Deliver starts the icon from that same point.
        seq->Append(jump(p + offset, p + offset * 1.5f, second, 0.4f));
        seq->AppendInterval(shared->SettleDelay);
        // The model may be destroyed before the callback runs; Deliver then receives null.
        engine::Ref<engine::GameObject> ref(model);
        seq->AppendCallback([this, shared, offset, ref, posed, last] { Deliver(*shared, offset, ref.Get(), posed, last); });
    }
}

engine::GameObject* RewardAnimator::TakeModel(int32_t key, bool seafoodPose) {
    auto& idle = idleModels_[PoolKey(key, seafoodPose)];
    engine::GameObject* model = nullptr;
    while (!idle.empty() && !model) {
        model = idle.back().Get();
        idle.pop_back();
    }
    if (!model) {
        const std::string name = kModelTemplatePrefix + std::to_string(key);
        // Null tells DropRewards to leave this model out.
        if (!engine::Template::IsRegistered(name)) return nullptr;
        model = engine::Instantiate(name, GetTransform());
        if (!model) return nullptr;
        // Applied once, on creation. A model keeps its pose while idle, which the separate pools
        // make possible.
        if (seafoodPose) ApplySeafoodPose(*model);
    }
    model->SetActive(true);
    return model;
}

void RewardAnimator::RecycleModel(engine::GameObject* model, int32_t key, bool seafoodPose) {
    if (!model) return;
    model->SetActive(false);
    // Key and pose must be those given to TakeModel, or a posed model would turn up in an unposed
    // drop.
    idleModels_[PoolKey(key, seafoodPose)].emplace_back(model);
}

void RewardAnimator::Deliver(const RewardFlyRequest& request, Vector3 offset, engine::GameObject* model, bool posed, bool last) {
    const int32_t key = protocol::ItemKeyOf(request.Item);
    engine::Ref<RewardAnimator> self(this);
    engine::Ref<engine::GameObject> ref(model);
    // May run after the animator or the model is gone, so it checks both references.
    auto recycle = [self, ref, key, posed] {
        if (self && ref) self->RecycleModel(ref.Get(), key, posed);
    };
    if (request.TargetKind == DropTarget::Character) {
        // Recycling is passed as the start action, so the model vanishes as its icon takes off.
        // OnEachArrived is used in this branch only.
        FlySingleFromWorld(request.Position + offset * 1.5f, key, recycle, request.OnEachArrived);
    } else if (request.Target) {
        MoveInto(model, request.Target, 0.4f, recycle);
    } else {
        // With no place to go, the model lies there for another 0.4 s and is then recycled.
        tw::DelayedCall(0.4f, recycle, true);
    }
    // Comes when the last model has settled, before its flight, move or wait above has ended.
    if (last && request.OnAllLanded) request.OnAllLanded();
}
