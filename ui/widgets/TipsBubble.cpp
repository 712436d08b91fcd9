/*
 * Places a tip bubble and its arrow at a target, limits them to a container along the layout axis,
 * and closes on a timer or a press outside. ShowTips stores the target point and starts a
 * coroutine that waits for the end of the frame, then measures, places and reveals; Update runs
 * the timer until OnClose restores parent, width and offset. generation_ ties each coroutine to
 * its show, so a newer show makes a waiting one stop. Text variants fill in their text before
 * taking this path. The older pair repeats the scheme with its own flipping and a fade on timeout.
 */
#include "ui/widgets/TipsBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"
#include "foundation/kit/EngineKit.h"

namespace Vantor::UI::Bubbles {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

// The pivot is a fraction of the rectangle: x 100, width 200 and pivot 0.5 give 200.
Vector2 PivotPoint(const RectTransform* r) {
    const engine::Rect s = r->ScreenRect();
    return {s.x + s.width * r->pivot.x, s.y + s.height * r->pivot.y};
}

// Moves a rectangle so that its pivot lands on `world` (canvas units).
void MovePivotTo(RectTransform* r, Vector2 world) {
    if (!r) return;
    // Adds just the difference, so the anchors do not matter: a pivot at 120 that should be at 150
    // moves by 30. This relies on anchoredPosition and `world` having the same scale.
    r->anchoredPosition = r->anchoredPosition + (world - PivotPoint(r));
}

void SetScale(RectTransform* r, Vector3 s) {
    if (r) r->GetTransform()->SetLocalScale(s);
}

}  // namespace

// A null object yields the origin. Interface objects give their pivot in canvas units, others
// their transform position.
Vector3 BubbleWorldPosition(engine::GameObject* go) {
    if (!go) return {};
    if (auto* r = go->GetComponent<RectTransform>()) {
        const Vector2 p = PivotPoint(r);
        return {p.x, p.y, 0};
    }
    return go->GetTransform()->Position();
}

std::function<engine::Camera*()>& TipsBubbleBase::GetUiCameraFunc() {
    static std::function<engine::Camera*()> f;
    return f;
}

void TipsBubbleBase::Awake() {
    // Width and offset are recorded here so that OnClose can undo what a single show changed.
    if (auto* el = advancedLayoutElement.Get()) recordMaxWidth = el->MaxWidth();
    recordOffset = offset;
    mCanvas = engine::Ref<engine::ui::Canvas>(GetComponent<engine::ui::Canvas>());
    EnsureLoaded();
}

void TipsBubbleBase::EnsureLoaded() {
    if (isLoaded) return;
    // Set before InitSetup runs, so a nested call cannot start the setup twice. Awake and ShowTips
    // both come through here, and whichever is first does the work.
    isLoaded = true;
    InitSetup();
}

void TipsBubbleBase::InitSetup() {
    sourceParent = engine::Ref<engine::Transform>(GetTransform()->Parent());
    CalculateInitParams(true);
    if (auto* g = canvasGroup.Get()) g->GetGameObject()->SetActive(false);
}

void TipsBubbleBase::CalculateInitParams(bool withContentOffset) {
    RectTransform* c = content.Get();
    RectTransform* box = container.Get();
    if (!c || !box) return;
    const engine::Rect outer = box->rect(), body = c->rect();
    const bool horizontal = layoutType == LayoutType::Horizontal;
    const float W = horizontal ? outer.width : outer.height;
    const float w = horizontal ? body.width : body.height;
    // The range for the content's position, measured from the container's centre. A container of
    // 1000 and content of 400 give min -300, max 300 and arrowOffset 170, so the arrow may go out
    // to 470 either way. With content no larger than the container, min stays at or below max, as
    // std::clamp requires.
    min = w / 2 - W / 2;
    max = W / 2 - w / 2;
    arrowOffset = 0.425f * w;
    // The distance from arrow to content is taken from their current positions. ShowRoutine passes
    // false, because earlier placements have moved both and would distort it.
    if (withContentOffset && arrow) {
        const Vector2 d = c->anchoredPosition - arrow->anchoredPosition;
        contentOffset = {d.x, d.y, 0};
    }
}

void TipsBubbleBase::SetLayoutType(LayoutType t) {
    layoutType = t;
    // The limits come from widths in one layout and heights in the other, so they have to be
    // worked out again.
    CalculateInitParams(true);
}

TipsBubbleBase* TipsBubbleBase::ShowTips(engine::GameObject* target) {
    if (target && FollowTarget) {
        if (auto* r = GetComponent<RectTransform>())
            r->SetParent(target->GetTransform(), true);
        else
            GetTransform()->SetParent(target->GetTransform(), true);
    }
    return ShowTips(BubbleWorldPosition(target));
}

TipsBubbleBase* TipsBubbleBase::ShowTips(Vector3 p) {
    EnsureLoaded();
    // A point, not the object: a target that moves later is not tracked unless the bubble was
    // parented to it through FollowTarget.
    target_ = p;
    GetGameObject()->SetActive(true);
    if (auto* g = canvasGroup.Get()) {
        // Keeps the bubble unseen and untouchable until the routine has placed it; otherwise it
        // could show at its previous position first.
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
    RunShow();
    return this;
}

// Raising the number cancels a routine still waiting from an earlier call. The coroutine gets a
// reference instead of a bare pointer, so it can tell after the wait whether the bubble still
// exists.
void TipsBubbleBase::RunShow() { ShowRoutine(engine::Ref<TipsBubbleBase>(this), ++generation_).Forget(); }

engine::Task<void> TipsBubbleBase::ShowRoutine(engine::Ref<TipsBubbleBase> self, int generation) {
    // The sizes are read after this wait, so that text and width changed in this frame can reach
    // the layout first.
    co_await engine::EndOfFrame();
    TipsBubbleBase* b = self.Get();
    if (!b || b->generation_ != generation) co_return;
    b->CalculateInitParams(false);
    b->ShowState();
    // Has to come before placement, because the horizontal layout uses the result to choose the
    // sign of the vertical offsets.
    b->hasAutoFlipY = b->AutoFlipTest(b->target_);
    if (b->layoutType == LayoutType::Horizontal)
        b->AdjustBubblePositionHorizontal(b->target_);
    else if (b->layoutType == LayoutType::Vertical)
        b->AdjustBubblePositionVertical(b->target_);
    b->Appear();
    // Must follow placement, which would otherwise overwrite the content height set here.
    // adjustAction then runs last and has the final say.
    b->ApplyAutoFlip();
    if (b->adjustAction) b->adjustAction();
}

void TipsBubbleBase::ShowState() {
    timer = 0;
    isShowing_ = true;
    SetScale(animationPivot.Get(), {1, 1, 1});
    engine::Transform* t = GetTransform();
    Vector3 lp = t->LocalPosition();
    lp.x = 0;
    t->SetLocalPosition(lp);
    // Only x is reset; the vertical position stays as it was.
    if (auto* r = GetComponent<RectTransform>()) r->anchoredPosition.x = 0;
    t->SetLocalScale({1, 1, 1});
}

void TipsBubbleBase::Appear() {
    if (auto* g = canvasGroup.Get()) {
        g->GetGameObject()->SetActive(true);
        g->alpha = 1;
        g->blocksRaycasts = true;
    }
    SetScale(animationPivot.Get(), {1, 1, 1});
}

// Restarts the timer and reveals the bubble where it was last placed, without measuring or moving
// it.
void TipsBubbleBase::ManualShow() {
    timer = 0;
    isShowing_ = true;
    Appear();
}

Vector2 TipsBubbleBase::ArrowPosition(Vector3 p, bool fx, bool fy) const {
    const float sx = fx ? -1.0f : 1.0f, sy = fy ? -1.0f : 1.0f;
    RectTransform* box = container.Get();
    // offset is added before the step into the container's space and uiOffset after it, each
    // mirrored by a flip. Target x 400, offset 10, container pivot 500 and uiOffset 5 give -85, or
    // -115 when flipped. Only x is limited.
    const Vector2 world{p.x + sx * offset.x, p.y + sy * offset.y};
    const Vector2 q = box ? world - PivotPoint(box) : world;
    return {std::clamp(q.x + sx * uiOffset.x, min - arrowOffset, max + arrowOffset), q.y + sy * uiOffset.y};
}

void TipsBubbleBase::AdjustBubblePositionHorizontal(Vector3 p) {
    const Vector2 a = ArrowPosition(p, FlipX, FlipY || hasAutoFlipY);
    // The content stops sooner than the arrow. With limits of 300 and 470 and no content offset,
    // an arrow at 450 stays there while the content halts at 300, so the arrow still points at a
    // target near the edge.
    const Vector2 c{std::clamp(contentOffset.x + a.x, min, max), a.y + contentOffset.y};
    ApplyPlacement(a, c);
}

void TipsBubbleBase::AdjustBubblePositionVertical(Vector3 p) {
    const float sx = FlipX ? -1.0f : 1.0f, sy = FlipY ? -1.0f : 1.0f;
    RectTransform* box = container.Get();
    const Vector2 world{p.x + sx * offset.x, p.y + sy * offset.y};
    const Vector2 q = box ? world - PivotPoint(box) : world;
    const Vector2 a{q.x, std::clamp(q.y, min - arrowOffset, max + arrowOffset)};
    // In this layout uiOffset shifts the content and not the arrow, and only the manual flips
    // change the signs.
    const Vector2 c{q.x + contentOffset.x + sx * uiOffset.x,
                    std::clamp(contentOffset.y + a.y + sy * uiOffset.y, min, max)};
    ApplyPlacement(a, c);
}

void TipsBubbleBase::ApplyPlacement(Vector2 a, Vector2 c) {
    // Goes first: if arrow or content sit below this pivot, moving it later would carry them away
    // from the places set next.
    if (auto* pivot = animationPivot.Get()) pivot->anchoredPosition = a;
    RectTransform* box = container.Get();
    const Vector2 origin = box ? PivotPoint(box) : Vector2{};
    MovePivotTo(arrow.Get(), origin + a);
    MovePivotTo(content.Get(), origin + c);
}

bool TipsBubbleBase::AutoFlipTest(Vector3 p) const {
    if (!AutoFlip) return false;
    // A manual flip counts as flipped without measuring.
    if (FlipY) return true;
    RectTransform* c = content.Get();
    if (!c) return false;
    const float h = c->sizeDelta.y;
    auto* canvas = GetTransform()->Root()->GetGameObject()->GetComponentInChildren<engine::ui::Canvas>(true);
    const float H = canvas ? canvas->size.y : 0.0f;
    const float y0 = container ? container->anchoredPosition.y : 0.0f;
    const Vector2 a = ArrowPosition(p, false, false);
    // Content 300 high, a container at y 0 and an arrow at y -300 give 600, more than half of a
    // 1080 canvas, so the bubble flips; an arrow at -100 gives 400 and it does not. The arrow is
    // measured unflipped, so the result does not depend on an earlier flip.
    return h - y0 - a.y > H / 2;
}

void TipsBubbleBase::ApplyAutoFlip() {
    if (!AutoFlip) return;
    RectTransform* c = content.Get();
    if (hasAutoFlipY) {
        if (layoutType == LayoutType::Horizontal) SetScale(arrow.Get(), {1, -1, 1});
        if (auto* b = bg.Get()) b->GetTransform()->SetLocalScale(FlipBg ? Vector3{1, -1, 1} : Vector3{1, 1, 1});
        // Works on the y that placement has just set: height 200, y 40 and no flipOffset give 160.
        // A second run without a new placement would turn it back to 40.
        if (c) c->anchoredPosition.y = flipOffset.y + (c->sizeDelta.y - c->anchoredPosition.y);
    } else {
        SetScale(arrow.Get(), {1, 1, 1});
        if (auto* b = bg.Get()) b->GetTransform()->SetLocalScale({1, 1, 1});
        if (c) c->anchoredPosition.y = contentOffset.y;
    }
}

bool TipsBubbleBase::IsClickOnContent(engine::Camera* camera) const {
    RectTransform* c = content.Get();
    if (!c) return false;
    Vector2 local;
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(c, engine::Input::mousePosition(), camera, &local);
    const engine::Rect r = c->rect();
    // The lower edges count as inside and the upper ones do not: x -100 with width 200 accepts
    // -100 up to just below 100.
    return local.x >= r.x && local.x < r.x + r.width && local.y >= r.y && local.y < r.y + r.height;
}

void TipsBubbleBase::Update() {
    if (!isShowing_) return;
    timer += engine::Time::DeltaTime();
    if (timer >= showTime) {
        AutoClose();
        // Leaves at once, so a press in the same frame does not also raise onEmptyClose.
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0) || !clickAutoClose) return;
    engine::Camera* camera = mCanvas ? mCanvas->worldCamera.Get() : nullptr;
    if (!camera && GetUiCameraFunc()) camera = GetUiCameraFunc()();
    // With no camera from the canvas or the hook the press is ignored, and the bubble stays until
    // its time runs out.
    if (!camera) return;
    if (!IsClickOnContent(camera)) {
        // Raised before OnClose, so its listeners run while the bubble is still showing.
        onEmptyClose.Invoke();
        OnClose();
    }
}

void TipsBubbleBase::OnClose() {
    if (!isShowing_) return;
    // Cleared before any event goes out, so a listener that calls OnClose again gets no second
    // round.
    isShowing_ = false;
    // Stops a routine still waiting from a repeated show, which would otherwise reopen the bubble.
    ++generation_;
    if (auto* g = canvasGroup.Get()) g->GetGameObject()->SetActive(false);
    SetScale(animationPivot.Get(), {1, 1, 1});
    engine::Transform* home = sourceParent.Get();
    if (GetTransform()->Parent() != home) {
        if (auto* r = GetComponent<RectTransform>())
            r->SetParent(home, true);
        else
            GetTransform()->SetParent(home, true);
    }
    if (auto* el = advancedLayoutElement.Get()) el->SetMaxWidth(recordMaxWidth);
    offset = recordOffset;
    onBubbleClose.Invoke();
    // The action belongs to one show and must not run at the next.
    adjustAction = nullptr;
}

void TipsBubbleBase::AutoClose() {
    timer = 0;
    OnClose();
}

void TipsBubbleBase::OnDestroy() {
    // A bubble destroyed while showing still reports its close, so listeners waiting for it are
    // not left hanging.
    if (isShowing_) {
        isShowing_ = false;
        onBubbleClose.Invoke();
    }
}

// ---- TextTipsBubble ----

void TextTipsBubble::Awake() {
    TipsBubbleBase::Awake();
    if (auto* t = tipText.Get()) recordLineDis = t->lineSpacing;
}

void TextTipsBubble::InitSetup() {
    TipsBubbleBase::InitSetup();
    originOffset = offset;
    originShowTime = showTime;
    if (auto* t = tipText.Get()) options = t->alignment;
}

TipsBubbleBase* TextTipsBubble::ShowTips(const TextTipsBubbleCtx* ctx, engine::GameObject* target,
                                         const std::function<void(TextTipsBubble*)>& setter, float time, float maxWidth,
                                         float lineSpacing) {
    // A width within 0.001 of zero means the current limit is kept.
    if (auto* el = advancedLayoutElement.Get(); el && std::fabs(maxWidth) > 0.001f) el->SetMaxWidth(maxWidth);
    showTime = time;
    if (auto* t = tipText.Get()) t->lineSpacing = lineSpacing;
    // Text, width and spacing are set before the base call, so the routine measures the bubble
    // with its new content.
    SetupTipsText(ctx);
    return TipsBubbleBase::ShowTips<TextTipsBubble>(target, setter);
}

TipsBubbleBase* TextTipsBubble::ShowTips(const TextTipsBubbleCtx* ctx, Vector3 worldPosition) {
    SetupTipsText(ctx);
    return TipsBubbleBase::ShowTips(worldPosition);
}

void TextTipsBubble::SetupTipsText(const TextTipsBubbleCtx* ctx) {
    engine::ui::RichText* tip = tipText.Get();
    engine::ui::RichText* title = titleText.Get();
    // Without a context the bubble can still show, with an empty body and its title hidden.
    if (!ctx) {
        if (tip) tip->text.clear();
        if (title) EngineKit::SetActiveVirtual(title->GetGameObject(), false);
        return;
    }
    if (tip) tip->text = ctx->str;
    if (title) {
        EngineKit::SetActiveVirtual(title->GetGameObject(), !ctx->title.empty());
        title->text = ctx->title;
    }
}

void TextTipsBubble::OnClose() {
    TipsBubbleBase::OnClose();
    // These resets run even when the base call returned early because nothing was showing.
    offset = originOffset;
    showTime = originShowTime;
    if (auto* t = tipText.Get()) {
        t->alignment = options;
        t->lineSpacing = recordLineDis;
    }
    if (auto* t = titleText.Get()) t->alignment = options;
    // Following lasts for one show, and the next caller has to ask for it again.
    FollowTarget = false;
}

void TextTipsBubble::AutoClose() {
    TipsBubbleBase::AutoClose();
    if (auto* t = tipText.Get()) t->lineSpacing = recordLineDis;
}

// ---- the older pair ----

void TipsBubbleBaseOld::Awake() {
    // The pivots are recorded before the shared setup, because SetPivots overwrites them on a flip
    // and needs the originals to go back.
    if (content) oriContentPivot = content->pivot;
    if (arrow) oriArrowPivot = arrow->pivot;
    TipsBubbleBase::Awake();
}

void TipsBubbleBaseOld::InitSetup() {
    sourceParent = engine::Ref<engine::Transform>(GetTransform()->Parent());
    CalculateInitParams(true);
    if (auto* g = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(g, false);
}

TipsBubbleBase* TipsBubbleBaseOld::ShowTips(engine::GameObject* target) {
    if (target && FollowTarget) {
        if (auto* r = GetComponent<RectTransform>())
            r->SetParent(target->GetTransform(), true);
        else
            GetTransform()->SetParent(target->GetTransform(), true);
    }
    return ShowTips(BubbleWorldPosition(target));
}

TipsBubbleBase* TipsBubbleBaseOld::ShowTips(Vector3 p) {
    EnsureLoaded();
    target_ = p;
    OldRoutine(engine::Ref<TipsBubbleBaseOld>(this), ++generation_).Forget();
    return this;
}

engine::Task<void> TipsBubbleBaseOld::OldRoutine(engine::Ref<TipsBubbleBaseOld> self, int generation) {
    co_await engine::EndOfFrame();
    TipsBubbleBaseOld* b = self.Get();
    if (!b || b->generation_ != generation) co_return;
    b->CalculateInitParams(false);
    // The show state: any fade stops and the visible part shows.
    if (b->fade_) b->fade_->Kill(false);
    b->timer = 0;
    b->isShowing_ = true;
    if (auto* g = b->canvasGroup.Get()) EngineKit::SetCanvasGroupActive(g, true);
    if (b->layoutType == LayoutType::Horizontal)
        b->AdjustBubblePositionHorizontal(b->target_);
    else if (b->layoutType == LayoutType::Vertical)
        b->AdjustBubblePositionVertical(b->target_);
}

void TipsBubbleBaseOld::SetPivots() {
    // Runs before the positions are worked out, since placement aligns pivots: a flipped bubble
    // hangs its content from the top edge and holds the arrow by its bottom edge.
    if (auto* c = content.Get()) c->pivot.y = FlipY ? 1.0f : oriContentPivot.y;
    if (auto* a = arrow.Get()) {
        a->pivot.y = FlipY ? 0.0f : oriArrowPivot.y;
        a->GetTransform()->SetLocalScale(FlipY ? Vector3{1, -1, 1} : Vector3{1, 1, 1});
    }
}

void TipsBubbleBaseOld::AdjustBubblePositionHorizontal(Vector3 p) {
    SetPivots();
    const float sx = FlipX ? -1.0f : 1.0f, sy = FlipY ? -1.0f : 1.0f;
    RectTransform* box = container.Get();
    const Vector2 world{p.x + sx * offset.x, p.y + sy * offset.y};
    const Vector2 q = box ? world - PivotPoint(box) : world;
    const Vector2 a{std::clamp(q.x, min - arrowOffset, max + arrowOffset), q.y};
    Vector2 c{std::clamp(contentOffset.x + a.x, min, max), q.y + contentOffset.y};
    // The extra shift applies to the flipped content only; the arrow keeps its place.
    if (FlipY) c.y += bgOffset;
    ApplyPlacement(a, c);
}

void TipsBubbleBaseOld::AdjustBubblePositionVertical(Vector3 p) {
    SetPivots();
    const float sx = FlipX ? -1.0f : 1.0f, sy = FlipY ? -1.0f : 1.0f;
    RectTransform* box = container.Get();
    const Vector2 world{p.x + sx * offset.x, p.y + sy * offset.y};
    const Vector2 q = box ? world - PivotPoint(box) : world;
    const Vector2 a{q.x, std::clamp(q.y, min - arrowOffset, max + arrowOffset)};
    const Vector2 c{q.x + contentOffset.x, std::clamp(contentOffset.y + a.y, min, max)};
    ApplyPlacement(a, c);
}

void TipsBubbleBaseOld::Update() {
    if (!isShowing_) return;
    timer += engine::Time::DeltaTime();
    if (timer >= showTime) {
        AutoClose();
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = mCanvas ? mCanvas->worldCamera.Get() : nullptr;
    if (!camera && GetUiCameraFunc()) camera = GetUiCameraFunc()();
    // Unlike the newer bubble, this one runs the test even with a null camera, and a press outside
    // closes it whatever clickAutoClose says.
    if (!IsClickOnContent(camera)) OnClose();
}

void TipsBubbleBaseOld::AutoClose() {
    // The bubble still counts as showing while it fades, so the timer restarts to keep Update from
    // timing out again on the next frame. A press outside during the fade closes it at once.
    timer = 0;
    engine::ui::CanvasGroup* g = canvasGroup.Get();
    if (!g) {
        OnClose();
        return;
    }
    if (fade_) fade_->Kill(false);
    fade_ = engine::tween::DOFade(g, 0.0f, 0.3f);
    // The callback holds a reference, not a bare pointer, so it does nothing if the bubble is gone
    // by the time the fade ends.
    engine::Ref<TipsBubbleBaseOld> self(this);
    fade_->SetLink(GetGameObject());
    fade_->OnComplete([self] {
        if (self) self->OnClose();
    });
}

void TipsBubbleBaseOld::OnClose() {
    if (!isShowing_) return;
    isShowing_ = false;
    ++generation_;
    // A flip lasts for one show; the next caller has to set it again.
    FlipY = false;
    if (fade_) fade_->Kill(false);
    if (auto* g = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(g, false);
    engine::Transform* home = sourceParent.Get();
    if (GetTransform()->Parent() != home) {
        if (auto* r = GetComponent<RectTransform>())
            r->SetParent(home, true);
        else
            GetTransform()->SetParent(home, true);
    }
    if (auto* el = advancedLayoutElement.Get()) el->SetMaxWidth(recordMaxWidth);
    offset = recordOffset;
    onBubbleClose.Invoke();
}

void TextTipsBubbleOld::Awake() {
    TipsBubbleBaseOld::Awake();
    if (auto* t = tipText.Get()) recordLineDis = t->lineSpacing;
}

TipsBubbleBase* TextTipsBubbleOld::ShowTips(const TextTipsBubbleCtx* ctx, engine::GameObject* target, float time) {
    showTime = time;
    if (auto* t = tipText.Get()) t->text = ctx ? ctx->str : std::string();
    if (auto* t = titleText.Get()) {
        // The title object is shown only when there is a context with a non-empty title; a null
        // context also empties both texts.
        EngineKit::SetActiveVirtual(t->GetGameObject(), ctx && !ctx->title.empty());
        t->text = ctx ? ctx->title : std::string();
    }
    return TipsBubbleBaseOld::ShowTips(target);
}

void TextTipsBubbleOld::AutoClose() {
    TipsBubbleBaseOld::AutoClose();
    if (auto* t = tipText.Get()) t->lineSpacing = recordLineDis;
}

}  // namespace Vantor::UI::Bubbles
