/*
 * Turns each resource gain event into a short floating animation. OnEnable subscribes to the bus,
 * and each event then resets the look, writes the text and starts a new tween sequence. Position
 * is driven apart from that sequence: FollowPlayerHead sets a glide target, Update steps towards
 * it, and LateUpdate sets it again while the tip is visible.
 */
#include "game/items/ui/ResGetTip.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/kit/SceneCameras.h"

namespace tw = engine::tween;

std::string ResGetTip::FormatGain(int64_t total, int64_t gain) {
    return std::to_string(total) + " <size=24><color=#1BFF00>+" + ItemAssets::ShortNumber(gain) + "</color></size>";
}

std::string ResGetTip::FormatTotal(int64_t amount) { return "+" + ItemAssets::ShortNumber(amount); }

void ResGetTip::OnEnable() {
    EventBusObj* obj = EventBusObj::Instance();
    auto* bus = obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
    if (!bus) return;
    bus->Subscribe<ResGetTipEvent>(handler_);
    // Remembers the bus subscribed to, so that OnDisable unsubscribes from that same one.
    bus_ = engine::Ref<EngineEventBus>(bus);
}

void ResGetTip::OnDisable() {
    if (auto* bus = bus_.Get()) bus->Unsubscribe<ResGetTipEvent>(handler_);
    bus_.Reset();
}

void ResGetTip::OnResGet(const ResGetTipEvent& e) {
    if (canvasGroup) canvasGroup->alpha = 0;
    GetTransform()->SetLocalScale({1, 1, 1});
    SetContent(e);
    PlayAnim(e);
    if (isUpdatePos) FollowPlayerHead();
}

void ResGetTip::SetContent(const ResGetTipEvent& e) {
    if (sprite) sprite->sprite = e.Icon;
    if (!text) return;
    // With Added below 1 the text is just "+" and Amount. Otherwise Amount is the new total:
    // Amount 500 with Added 20 starts at 480, with the gain of 20 beside it.
    text->text = e.Added < 1 ? FormatTotal(e.Amount) : FormatGain(e.Amount - e.Added, e.Added);
}

void ResGetTip::PlayAnim(const ResGetTipEvent& e) {
    if (sequence_) sequence_->Kill();
    auto seq = tw::NewSequence();
    auto* t = GetTransform();
    auto grow = tw::DOScale(t, {e.Scale, e.Scale, e.Scale}, 0.3f);
    seq->Append(grow);
    auto* group = canvasGroup.Get();
    auto fade = [group](float to, float d) {
        auto f = tw::ToFloat([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, to, d);
        f->SetEase(tw::Ease::Linear);
        return f;
    };
    if (group) seq->Join(fade(1, 0.3f));
    if (e.Added < 1) {
        seq->AppendInterval(1.2f);
    } else {
        const int64_t from = e.Amount - e.Added, to = e.Amount, added = e.Added;
        counted = from;
        engine::Ref<ResGetTip> self(this);
        // The tween runs a fraction from 0 to 1 and the count is worked out in double, because a
        // float cannot hold every whole number above 16,777,216. From 480 to 500, a fraction of
        // 0.5 shows 490.
        auto count = tw::ToFloat([] { return 0.f; }, [self, from, to, added](const float& k) {
            if (!self) return;
            self->counted = from + static_cast<int64_t>(std::llround(static_cast<double>(to - from) * k));
            if (self->text) self->text->text = FormatGain(self->counted, added);
        }, 1.f, 0.6f);
        count->SetEase(tw::Ease::InSine);
        seq->Append(count);
        seq->AppendInterval(0.6f);
    }
    if (group) seq->Append(fade(0, 0.5f));
    seq->SetLink(GetGameObject());
    sequence_ = seq;
}

void ResGetTip::LateUpdate() {
    if (isUpdatePos && canvasGroup && std::fabs(canvasGroup->alpha) > 1e-6f) FollowPlayerHead();
}

// Maps the head from world to screen and then into the layer's local space. Without a world camera
// the raw position is used, and without a layer the screen point is.
void ResGetTip::FollowPlayerHead() {
    auto* target = head.Get();
    auto* rect = rectTransform.Get();
    if (!target || !rect) return;
    ISceneCameras* cameras = SceneCameras::Current();
    engine::Camera* world = cameras ? cameras->WorldCamera() : nullptr;
    engine::Camera* ui = cameras ? cameras->UiCamera() : nullptr;
    const engine::Vector3 p = target->Position();
    const engine::Vector3 screen = world ? world->WorldToScreenPoint(p) : p;
    engine::Vector2 local{screen.x, screen.y};
    if (auto* layer = headLayer.Get()) engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(layer, {screen.x, screen.y}, ui, &local);
    // Replacing the whole glide clears elapsed and begun, so the next Update starts from the tip's
    // current position. At 0.02 s a frame, that step uses k = 0.2 before easing.
    glide_ = Glide{{}, local, 0, true, false};
}

void ResGetTip::Update() {
    if (!glide_.active) return;
    auto* rect = rectTransform.Get();
    if (!rect) {
        glide_.active = false;
        return;
    }
    // Starts where the tip is at its first step, as a tween would.
    if (!glide_.begun) {
        glide_.begun = true;
        glide_.from = rect->anchoredPosition;
    }
    glide_.elapsed += engine::Time::DeltaTime();
    // Capped at 1, so a frame longer than kFollowTime does not run past the end of the glide.
    const float k = std::min(glide_.elapsed / kFollowTime, 1.f);
    rect->anchoredPosition = glide_.from + (glide_.to - glide_.from) * tw::Evaluate(tw::kDefaultEase, k);
    if (k >= 1) glide_.active = false;
}
