/*
 * Places a bubble's arrow and content inside its container and runs its showing, fading and
 * closing. A show initialises once, measures the layout, marks the bubble as showing, places it
 * and starts the animation; placement must follow measuring because it reads the limits left in
 * min, max and arrowOffset. CheckAutoClose then watches each update and ends the showing through
 * AutoClose's fade or directly through OnClose, which also puts back the parent and the offset
 * recorded in Awake.
 */
#include "game/kit/TipsBubbleBase.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace tw = engine::tween;

void TipsBubbleBase::Awake() {
    originOffset_ = offset;
    for (auto* c : GetGameObject()->GetComponents<engine::Component>())
        if (auto* anim = dynamic_cast<IBubbleShowAnim*>(c)) showAnim = anim;
    Init();
}

void TipsBubbleBase::OnDestroy() {
    if (fade_) fade_->Kill();
    // A bubble destroyed while showing still reports its close to listeners.
    if (IsShowing) onBubbleClose.Invoke();
}

void TipsBubbleBase::Init() {
    if (isLoaded_) return;
    isLoaded_ = true;
    auto* parent = GetTransform()->Parent();
    // Only a parent with a RectTransform is remembered; without one, OnClose leaves the parent as
    // it is.
    if (parent && parent->GetGameObject()->GetComponent<engine::ui::RectTransform>()) sourceParent_ = engine::Ref<engine::Transform>(parent);
    CalculateInitParams(true);
    if (auto* g = canvasGroup.Get()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
}

void TipsBubbleBase::CalculateInitParams(bool recordOffset) {
    auto* c = content.Get();
    auto* box = container.Get();
    if (!c || !box) return;
    // The sizes read below are current only after the layout has been rebuilt.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    const bool horizontal = layoutType == BubbleLayoutType::Horizontal;
    const float cw = horizontal ? c->rect().width : c->rect().height;
    const float bw = horizontal ? box->rect().width : box->rect().height;
    // Content 200 wide in a container 600 wide gives min -200, max 200 and arrowOffset 85. The
    // vertical layout keeps heights in the same fields.
    min = cw / 2 - bw / 2;
    max = bw / 2 - cw / 2;
    arrowOffset = 0.425f * cw;
    // Not recorded on a show: by then clamping may have moved the content relative to the arrow,
    // and that gap would replace the designed one.
    if (recordOffset && arrow) {
        const engine::Vector2 d = c->anchoredPosition - arrow->anchoredPosition;
        contentOffset = {d.x, d.y, 0};
    }
}

void TipsBubbleBase::SetLayoutType(BubbleLayoutType type) {
    layoutType = type;
    CalculateInitParams(true);
}

void TipsBubbleBase::SetShowState() {
    timer = 0;
    IsShowing = true;
    if (auto* pivot = animationPivot.Get()) pivot->GetTransform()->SetLocalScale({1, 1, 1});
}

void TipsBubbleBase::Show(const TipsBubbleContext& context) {
    // Runs before placement, so the callback can still change the offset or flips for this
    // showing.
    if (context.onShow) context.onShow(this);
    ShowTips(context.target);
}

void TipsBubbleBase::ShowTips(engine::Transform* target) {
    if (!target) return;
    ShowTips(target->Position());
    if (FollowTarget) GetTransform()->SetParent(target, true);
}

void TipsBubbleBase::ShowTips(engine::Vector3 p) {
    Init();
    CalculateInitParams(false);
    SetShowState();
    AdjustBubblePosition(p);
    DoShowAnimation();
}

void TipsBubbleBase::AdjustBubblePosition(engine::Vector3 p) {
    if (layoutType == BubbleLayoutType::Horizontal) AdjustBubblePositionHorizontal(p);
    else AdjustBubblePositionVertical(p);
}

// The bubble becomes visible only through its show animation.
void TipsBubbleBase::DoShowAnimation() {
    if (showAnim) showAnim->Play();
}

namespace {
// A point of the container's space as anchored x and y in the space of `rect`'s parent.
engine::Vector2 InParentOf(engine::ui::RectTransform* rect, engine::ui::RectTransform* box, engine::Vector3 local) {
    const engine::Vector3 world = box->GetTransform()->TransformPoint(local);
    auto* parent = rect->GetTransform()->Parent();
    const engine::Vector3 there = parent ? parent->InverseTransformPoint(world) : world;
    return {there.x, there.y};
}
}  // namespace

void TipsBubbleBase::AdjustBubblePositionHorizontal(engine::Vector3 p) {
    auto* box = container.Get();
    if (!box) return;
    const engine::Vector3 q = p + engine::Vector3{FlipX ? -offset.x : offset.x, FlipY ? -offset.y : offset.y, 0};
    const engine::Vector3 v = box->GetTransform()->InverseTransformPoint(q);
    // The arrow may go further than the content. With limits of -200 and 200, arrowOffset 85 and
    // no content offset, a target at x = 400 puts the arrow at 285 and the content at 200.
    const float a = std::clamp(v.x, min - arrowOffset, max + arrowOffset);
    const float c = std::clamp(contentOffset.x + a, min, max);
    if (auto* pivot = animationPivot.Get()) pivot->anchoredPosition = {a, v.y};
    // Arrow and content may sit under other parents than the container, so their positions are
    // converted; the pivot takes the container's coordinates directly.
    if (auto* r = arrow.Get()) r->anchoredPosition = InParentOf(r, box, {a, v.y, 0});
    if (auto* r = content.Get()) r->anchoredPosition = InParentOf(r, box, {c, v.y + contentOffset.y, 0});
}

void TipsBubbleBase::AdjustBubblePositionVertical(engine::Vector3 p) {
    auto* box = container.Get();
    if (!box) return;
    const engine::Vector3 q = p + engine::Vector3{FlipX ? -offset.x : offset.x, FlipY ? -offset.y : offset.y, 0};
    const engine::Vector3 v = box->GetTransform()->InverseTransformPoint(q);
    // The horizontal placement with the axes exchanged: y is clamped and x follows the target
    // freely.
    const float a = std::clamp(v.y, min - arrowOffset, max + arrowOffset);
    const float c = std::clamp(contentOffset.y + a, min, max);
    if (auto* pivot = animationPivot.Get()) pivot->anchoredPosition = {v.x, a};
    if (auto* r = arrow.Get()) r->anchoredPosition = InParentOf(r, box, {v.x, a, 0});
    if (auto* r = content.Get()) r->anchoredPosition = InParentOf(r, box, {v.x + contentOffset.x, c, 0});
}

void TipsBubbleBase::OnClose() {
    // A second close does nothing, so listeners are told once per showing.
    if (!IsShowing) return;
    IsShowing = false;
    if (showAnim) showAnim->Stop();
    if (fade_) fade_->Kill();
    fade_.reset();
    if (auto* g = canvasGroup.Get()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
    if (auto* pivot = animationPivot.Get()) pivot->GetTransform()->SetLocalScale({1, 1, 1});
    if (auto* source = sourceParent_.Get(); source && GetTransform()->Parent() != source) GetTransform()->SetParent(source, true);
    offset = originOffset_;
    // Raised last, when the state is already reset, so a listener that shows the bubble again is
    // not undone by this close.
    onBubbleClose.Invoke();
}

void TipsBubbleBase::AutoClose() {
    timer = 0;
    auto* g = canvasGroup.Get();
    engine::Ref<TipsBubbleBase> self(this);
    // Without a canvas group there is nothing to fade, so the bubble closes at once.
    if (!g) return OnClose();
    if (fade_) fade_->Kill();
    fade_ = tw::ToFloat([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 0.f, 0.3f);
    fade_->SetEase(tw::Ease::Linear).SetLink(GetGameObject());
    fade_->OnComplete([self] {
        // The ref is checked because the bubble may be gone by the time the fade completes.
        if (self) self->OnClose();
    });
}

void TipsBubbleBase::CheckAutoClose() {
    // Once a fade runs, neither time nor presses count until OnClose resets it.
    if (!IsShowing || fade_) return;
    timer += engine::Time::DeltaTime();
    if (timer >= showTime) {
        AutoClose();
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0)) return;
    auto* canvas = GetGameObject()->GetComponentInParent<engine::ui::Canvas>();
    // Without a canvas that has a world camera, presses do not close the bubble; only time or a
    // direct call does.
    if (!canvas || !canvas->worldCamera) return;
    if (!IsClickOnContent()) OnClose();
}

bool TipsBubbleBase::IsClickOnContent() const {
    auto* c = content.Get();
    if (!c) return false;
    const engine::Rect r = c->ScreenRect();
    const engine::Vector2 p = engine::Input::mousePosition();
    // The lower edges count as inside and the upper ones as outside: with x = 100 and width 50,
    // 100 hits and 150 misses.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
