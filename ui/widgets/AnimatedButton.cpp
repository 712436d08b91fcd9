/*
 * Pointer events change the button's look, and an accepted click goes from OnPointerClick to
 * Press, which raises the click event. Down plays the press effect and starts the hold that Update
 * times for long clicks; up undoes the effect. A click is refused after a long click, after
 * dragging, under the loading mask or while input is blocked. Awake must record the resting scale,
 * sprite and alpha before any effect runs, because the resets return to them. Drag and scroll
 * events are passed on to ancestors.
 */
#include "ui/widgets/AnimatedButton.h"

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/EngineKit.h"

namespace Vantor::UI::Button {

using engine::ui::PointerEventData;
namespace tw = engine::tween;

namespace {
// One flag for all buttons: a click on one holds off clicks on the others as well.
bool gBlockInput = false;

bool Primary(const PointerEventData& e) { return e.button == engine::PointerButton::Left; }
}  // namespace

// The hook is assigned through the returned reference and shared by all buttons; an empty function
// means no sound.
std::function<void()>& AnimatedButton::ClickAudioAction() {
    static std::function<void()> f;
    return f;
}
std::function<bool()>& AnimatedButton::CheckNetworkFunc() {
    static std::function<bool()> f;
    return f;
}
std::function<void(std::function<void()>)>& AnimatedButton::NoNetworkAction() {
    static std::function<void(std::function<void()>)> f;
    return f;
}
bool AnimatedButton::blockInput() { return gBlockInput; }
void AnimatedButton::SetBlockInput(bool value) { gBlockInput = value; }

engine::Vector2 AnimatedButton::size() {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt) return {};
    const engine::Rect r = rt->rect();
    return {r.width, r.height};
}

void AnimatedButton::SetInteractable(bool value) {
    interactable = value;
    ResetBtnView();
}

engine::ui::Image* AnimatedButton::BtnImage() {
    // The image is looked up once, and the effect methods read btnImage directly, so sprite and
    // colour stay untouched until this has run.
    if (!btnImage) {
        btnImage = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
        if (btnImage) imgTransform = engine::Ref<engine::Transform>(btnImage->GetTransform());
    }
    return btnImage.Get();
}

engine::Transform* AnimatedButton::Transform() {
    if (engine::Transform* t = imgTransform.Get()) return t;
    return GetTransform();
}

bool AnimatedButton::isShowLoadingMask() const { return loadingMask && loadingMask->ActiveSelf(); }
void AnimatedButton::ShowLoadingMask() {
    if (clickLoading && loadingMask) EngineKit::SetActiveVirtual(loadingMask.Get(), true);
}
void AnimatedButton::CloseLoadingMask() {
    if (clickLoading && loadingMask) EngineKit::SetActiveVirtual(loadingMask.Get(), false);
}

bool AnimatedButton::IsActiveAndEnabled(const PointerEventData* e) const { return interactable && (!e || Primary(*e)); }

void AnimatedButton::SafeKill(const tw::TweenPtr& t, bool complete) {
    if (t && t->IsActive()) t->Kill(complete);
}

void AnimatedButton::ResetLongClick() {
    longClickTime = 0;
    isLongClick = false;
}

void AnimatedButton::Awake() { InitBtnView(); }

void AnimatedButton::InitBtnView() {
    engine::ui::Image* image = BtnImage();
    if (image) {
        imgTransform = engine::Ref<engine::Transform>(image->GetTransform());
        if (shapedClick) image->alphaHitTestMinimumThreshold = alphaHitTestMinimumThreshold;
        normalSprite_ = image->sprite;
        // The three tints take the image's own alpha, so tinting keeps its transparency.
        normalColor.a = pressColor.a = disableColor.a = image->color.a;
    }
    originScale = Transform()->LocalScale();
}

void AnimatedButton::ResetBtnView() {
    if (clickAnim) Transform()->SetLocalScale(originScale);
    engine::ui::Image* image = btnImage.Get();
    if (!image) return;
    if (spriteSwap && normalSprite_ && disableSprite) image->sprite = interactable ? normalSprite_ : disableSprite;
    if (colorTint) image->color = interactable ? normalColor : disableColor;
}

void AnimatedButton::OnEnable() { ResetBtnView(); }

void AnimatedButton::OnDisable() {
    // Killing without completion can leave the scale halfway; with clickAnim set, ResetBtnView
    // puts it right in OnEnable.
    if (btnSequence) btnSequence->Kill(false);
    btnSequence.reset();
    longClickTime = 0;
    isLongClick = false;
    isButtonDown = false;
}

void AnimatedButton::ChangeSprite(bool pressed) {
    engine::ui::Image* image = btnImage.Get();
    if (!spriteSwap || !interactable || !image || !clickSprite) return;
    image->sprite = pressed ? clickSprite : normalSprite_;
}

void AnimatedButton::ChangeColor(bool pressed) {
    engine::ui::Image* image = btnImage.Get();
    if (!colorTint || !interactable || !image) return;
    image->color = pressed ? pressColor : normalColor;
}

void AnimatedButton::PlayAnim(bool pressed) {
    if (!clickAnim || !interactable) return;
    SafeKill(btnSequence);
    auto seq = tw::NewSequence();
    engine::Transform* t = Transform();
    auto step = [&](engine::Vector3 to, float seconds, tw::Ease ease) {
        auto scale = tw::DOScale(t, to, seconds);
        scale->SetEase(ease);
        seq->Append(scale);
    };
    if (pressed) {
        // With overshoot 1 a press shrinks to 0.9 of the resting scale; a release swells to 1.12
        // and settles at 1.0, in 0.2 s altogether.
        step(originScale * (1.0f - 0.1f * overshoot), 1.0f / 15.0f, tw::Ease::InOutSine);
    } else {
        step(originScale * (1.0f + 0.12f * overshoot), 1.0f / 15.0f, tw::Ease::InSine);
        step(originScale, 2.0f / 15.0f, tw::Ease::OutSine);
    }
    seq->SetUpdate(true);
    seq->SetLink(GetGameObject());
    engine::Ref<AnimatedButton> self(this);
    seq->OnComplete([self] {
        if (self) self->btnSequence.reset();
    });
    btnSequence = seq;
}

void AnimatedButton::StopBtnAnim() {
    if (!clickAnim || !interactable) return;
    SafeKill(btnSequence);
    btnSequence.reset();
    Transform()->SetLocalScale(originScale);
}

void AnimatedButton::StopPressEffect() {
    ChangeColor(false);
    ChangeSprite(false);
    StopBtnAnim();
    // Tells the next OnPointerUp that the effect is already undone, so it plays no second release.
    isPressEffectOver = true;
}

void AnimatedButton::OnPointerDown(PointerEventData& e) {
    // Cleared even for ignored presses, so an earlier drag cannot count against the next click.
    dragDelta = beginDragPosition = currentDragPosition = {};
    OnPointDown.Invoke();
    if (!interactable || !Primary(e)) return;
    if (auto* system = engine::ui::EventSystem::current()) system->SetSelectedGameObject(GetGameObject());
    ChangeSprite(true);
    ChangeColor(true);
    PlayAnim(true);
    longClickTime = 0;
    isLongClick = false;
    isButtonDown = true;
}

void AnimatedButton::OnPointerUp(PointerEventData& e) {
    OnPointUp.Invoke();
    if (!interactable || !Primary(e)) return;
    // The sound belongs to the release, so it plays even when OnPointerClick then turns the click
    // down because of a drag.
    if (clickSound && !gBlockInput && ClickAudioAction()) ClickAudioAction()();
    if (!isPressEffectOver) {
        ChangeColor(false);
        ChangeSprite(false);
        PlayAnim(false);
    }
    isButtonDown = false;
    isPressEffectOver = false;
}

void AnimatedButton::OnPointerClick(PointerEventData& e) {
    // The release that ends a long click can also arrive as a click; it is swallowed here and only
    // resets the state.
    if (isLongClick) {
        longClickTime = 0;
        isLongClick = false;
        return;
    }
    if (!interactable || !Primary(e) || gBlockInput || isShowLoadingMask()) return;
    // Both limits are squared: a drag of 60 units gives 3600 and still clicks, 64 gives 4096 and
    // does not; the last drag step may be about 3.2 units.
    if ((beginDragPosition - currentDragPosition).sqrMagnitude() > 4000.0f || dragDelta.sqrMagnitude() > 10.0f) return;
    gBlockInput = true;
    // An older timer would otherwise lift the new block too early.
    SafeKill(blockSeq);
    // Not linked to the button: the block lifts on time even when the button goes away.
    blockSeq = tw::DelayedCall(quickClick ? 0.1f : 0.3f, [] { gBlockInput = false; }, true);
    Press();
}

void AnimatedButton::Press() {
    if (!engine::Behaviour::IsActiveAndEnabled()) return;
    // Without a CheckNetworkFunc the network counts as fine. NoNetworkAction receives a retry that
    // runs Press again, checks included.
    if (onlyHandleClickOnNetworkOK && CheckNetworkFunc() && !CheckNetworkFunc()()) {
        if (NoNetworkAction()) {
            engine::Ref<AnimatedButton> self(this);
            NoNetworkAction()([self] {
                if (self) self->Press();
            });
        }
        return;
    }
    m_onClick.Invoke();
}

void AnimatedButton::LongClick() {
    m_onLongClick.Invoke();
    if (longClickActionEffect) StopPressEffect();
}

void AnimatedButton::Update() {
    if (!longClickable || !engine::Behaviour::IsActiveAndEnabled()) return;
    // A hold fires once after LongClickTriggerStart and then at every LongClickTriggerInterval.
    // With 0.5 s and 0.1 s that is at about 0.5, 0.6 and 0.7 s; time is added after the tests, so
    // each firing falls on the frame after its limit is reached.
    if (isButtonDown) {
        if (isLongClick) {
            if (longClickTime >= LongClickTriggerInterval) {
                longClickTime = 0;
                LongClick();
            }
        } else if (longClickTime >= LongClickTriggerStart) {
            isLongClick = true;
            longClickTime = 0;
            LongClick();
        }
    } else if (isLongClick) {
        if (longClickTime >= LongClickTriggerInterval) {
            longClickTime = 0;
            LongClick();
        }
    } else {
        return;
    }
    longClickTime += engine::Time::DeltaTime();
}

// Leaving ends the hold, so no further long click fires; the pressed look stays until OnPointerUp.
void AnimatedButton::OnPointerExit(PointerEventData&) {
    longClickTime = 0;
    isLongClick = false;
    isButtonDown = false;
}

template <class H, class F>
void AnimatedButton::ExecuteParentEventHandler(F&& call) {
    engine::Transform* t = Transform();
    engine::Transform* parent = t ? t->Parent() : nullptr;
    // The climb starts at the parent and goes on past the first handler, so every active ancestor
    // that handles the event is called; a scroll view can thus be dragged by a button inside it.
    for (engine::GameObject* g = parent ? parent->GetGameObject() : nullptr; g;
         g = engine::ui::ExecuteEvents::ParentOf(g)) {
        if (!g->ActiveInHierarchy()) continue;
        for (H* h : engine::ui::ExecuteEvents::GetHandlers<H>(g))
            if (dynamic_cast<AnimatedButton*>(h) != this) call(*h);
    }
}

void AnimatedButton::OnBeginDrag(PointerEventData& e) {
    ExecuteParentEventHandler<engine::ui::IBeginDragHandler>([&](auto& h) { h.OnBeginDrag(e); });
    beginDragPosition = e.position;
}

void AnimatedButton::OnDrag(PointerEventData& e) {
    // Only the latest step is kept, so a drag that ends slowly passes this part of the click test.
    dragDelta = e.delta;
    ExecuteParentEventHandler<engine::ui::IDragHandler>([&](auto& h) { h.OnDrag(e); });
    currentDragPosition = e.position;
}

void AnimatedButton::OnEndDrag(PointerEventData& e) {
    ExecuteParentEventHandler<engine::ui::IEndDragHandler>([&](auto& h) { h.OnEndDrag(e); });
    beginDragPosition = currentDragPosition = {};
}

void AnimatedButton::OnInitializePotentialDrag(PointerEventData& e) {
    ExecuteParentEventHandler<engine::ui::IInitializePotentialDragHandler>(
        [&](auto& h) { h.OnInitializePotentialDrag(e); });
}

void AnimatedButton::OnScroll(PointerEventData& e) {
    ExecuteParentEventHandler<engine::ui::IScrollHandler>([&](auto& h) { h.OnScroll(e); });
}

}  // namespace Vantor::UI::Button
