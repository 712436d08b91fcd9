/*
 * Turns pointer events into clicks, long clicks and long presses. Pointer down resets the press
 * and drag state, Update counts the held time, and a far drag marks the press as aborted. Pointer
 * up or pointer click, as callbackMode says, then starts PressWithBlockInput, which raises the
 * event through Press and keeps the shared block up for a short wait. Drag and scroll events are
 * also handed to the parents. A second component takes over the button's listeners and passes the
 * events on under its own switch.
 */
#include "ui/widgets/UGMButton.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "engine/ui/EventSystem.h"
#include "foundation/kit/EngineKit.h"

namespace Vantor::UI::Button {

using engine::ui::PointerEventData;

namespace {
bool gBlockInput = false;
bool Primary(const PointerEventData& e) { return e.button == engine::PointerButton::Left; }
}  // namespace

// The function-local static is created on first use, so the hook can be set even during static
// initialisation elsewhere. It starts empty, which is why OnPointerUp tests it before the call.
std::function<void()>& UGMButtonSoundSetter::PlayCommonSoundAction() {
    static std::function<void()> f;
    return f;
}

float UGMButton::quickClickBlockTime = 0.1f;
float UGMButton::normalClickBlockTime = 0.3f;
float UGMButton::SqrMagnitudeThreshold = 4000.0f;
float UGMButton::DragSqrMagnitudeThreshold = 10.0f;
float UGMButton::longPressTime = 0.5f;
ActionCallbackMode UGMButton::callbackMode = ActionCallbackMode::CLick;
bool UGMButton::blockInput() { return gBlockInput; }
void UGMButton::SetBlockInput(bool value) { gBlockInput = value; }

void UGMButton::SetInteractable(bool value) {
    interactable = value;
    ResetBtnView();
}

bool UGMButton::showLoadingMask() const { return loadingMask && loadingMask->ActiveSelf(); }
void UGMButton::ShowLoadingMask() {
    if (clickLoading && loadingMask) EngineKit::SetActiveVirtual(loadingMask.Get(), true);
}
void UGMButton::CloseLoadingMask() {
    if (clickLoading && loadingMask) EngineKit::SetActiveVirtual(loadingMask.Get(), false);
}
void UGMButton::StopBtnAnim() { GetTransform()->SetLocalScale(originScale); }

// Does nothing while the button is not interactable, so a release cannot paint the normal look
// over the disabled one.
void UGMButton::PressChanged(bool pressed) {
    engine::ui::Image* image = btnImage.Get();
    if (colorTint && interactable && image) image->color = pressed ? pressColor : normalColor;
    if (spriteSwap && interactable && image && clickSprite) image->sprite = pressed ? clickSprite : normalSprite;
}

bool UGMButton::IsActiveAndEnabled(const PointerEventData* e) const { return interactable && (!e || Primary(*e)); }

void UGMButton::Awake() { InitBtnView(); }

void UGMButton::InitBtnView() {
    if (!btnImage) btnImage = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
    if (engine::ui::Image* image = btnImage.Get()) {
        normalSprite = image->sprite;
        // The tints take over the image's own alpha: an image at 0.5 stays at 0.5 when pressed or
        // disabled.
        normalColor.a = pressColor.a = disableColor.a = image->color.a;
    }
    originScale = GetTransform()->LocalScale();
}

// Relies on the scale and sprite stored by InitBtnView. The sprite changes only when both the
// normal and the disabled one exist; otherwise the image keeps what it shows.
void UGMButton::ResetBtnView() {
    if (clickAnim) GetTransform()->SetLocalScale(originScale);
    engine::ui::Image* image = btnImage.Get();
    if (!image) return;
    if (spriteSwap && normalSprite && disableSprite) image->sprite = interactable ? normalSprite : disableSprite;
    if (colorTint) image->color = interactable ? normalColor : disableColor;
}

void UGMButton::OnEnable() { ResetBtnView(); }

void UGMButton::Update() {
    if (!onPress) return;
    pressTime += engine::Time::DeltaTime();
    // longPressTrigger limits the event to one per hold. The time goes on counting afterwards,
    // because Press compares it with the same limit.
    if (pressTime >= longPressTime && !longPressTrigger) {
        longPressTrigger = true;
        m_onLongPress.Invoke();
    }
}

void UGMButton::OnPointerDown(PointerEventData& e) {
    // This reset and onPointDown come before the checks below, so they also happen on a disabled
    // button and for other pointer buttons.
    dragDelta = beginDragPosition = currentDragPosition = {};
    onPress = true;
    pressTime = 0;
    longPressTrigger = false;
    abort = false;
    onPointDown.Invoke();
    if (!interactable || !Primary(e)) return;
    if (auto* system = engine::ui::EventSystem::current()) system->SetSelectedGameObject(GetGameObject());
    PressChanged(true);
}

void UGMButton::OnPointerExit(PointerEventData&) {
    // Marks the long press as done, so holding on outside the button no longer raises it;
    // pressTime still runs.
    if (onPress) longPressTrigger = true;
}

bool UGMButton::LargeDrag() const {
    // The limits are squared distances: 4000 is about 63 units from the start of the drag, 10
    // about 3.2 units within one drag event. A move by (60, 30) gives 4500 and is too far. A limit
    // of zero or less turns its test off.
    if (SqrMagnitudeThreshold > 0 && (beginDragPosition - currentDragPosition).sqrMagnitude() > SqrMagnitudeThreshold)
        return true;
    return DragSqrMagnitudeThreshold > 0 && dragDelta.sqrMagnitude() > DragSqrMagnitudeThreshold;
}

void UGMButton::OnPointerUp(PointerEventData& e) {
    onPress = false;
    longPressTrigger = false;
    onPointUp.Invoke();
    if (!interactable || !Primary(e)) return;
    if (!abort && !gBlockInput && !LargeDrag()) {
        if (callbackMode == ActionCallbackMode::PointerUp) PressWithBlockInput(engine::Ref<UGMButton>(this)).Forget();
        // The sound belongs to the release in both callback modes, even though in CLick mode the
        // press itself starts in OnPointerClick.
        if (clickSound && UGMButtonSoundSetter::PlayCommonSoundAction()) UGMButtonSoundSetter::PlayCommonSoundAction()();
    }
    PressChanged(false);
}

void UGMButton::OnPointerClick(PointerEventData& e) {
    if (callbackMode != ActionCallbackMode::CLick) return;
    if (abort || !interactable || !Primary(e) || gBlockInput) return;
    if (!showLoadingMask() && !LargeDrag()) PressWithBlockInput(engine::Ref<UGMButton>(this)).Forget();
}

// The block is a process-wide flag: whatever happens to the button or its listeners, it is
// cleared when the wait ends.
engine::Task<void> UGMButton::PressWithBlockInput(engine::Ref<UGMButton> self) {
    gBlockInput = true;
    float wait = normalClickBlockTime;
    try {
        if (self) {
            // Read before Press and kept in a local, since a listener may destroy the button;
            // nothing after Press touches self.
            wait = self->quickClick ? quickClickBlockTime : normalClickBlockTime;
            self->Press();
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
    if (wait > 0) {
        try {
            // Unscaled time lets the block end even while the game's time scale is zero.
            co_await engine::Delay(wait, engine::DelayType::Unscaled);
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
    }
    gBlockInput = false;
}

void UGMButton::Press() {
    if (!GetGameObject()->ActiveSelf()) return;
    // Update stops counting on release, so pressTime still holds the length of the hold. With a
    // limit of 0.5, a hold of 0.2 is a click. A hold of 0.6 is a long click if that has listeners,
    // nothing if only long press has them, and a plain click if neither has.
    if (pressTime >= longPressTime) {
        if (m_onLongClick.ListenerCount() > 0)
            m_onLongClick.Invoke();
        else if (m_onLongPress.ListenerCount() == 0)
            m_onClick.Invoke();
    } else {
        m_onClick.Invoke();
    }
    pressTime = 0;
    longPressTrigger = false;
}

namespace {
template <class H, class F>
void ForwardToParent(engine::Component* self, F&& call) {
    // The search starts at the parent because the button implements these handlers itself and
    // would be found again. This lets a scrolling list around the button still move when the drag
    // begins on it.
    engine::GameObject* parent = engine::ui::ExecuteEvents::ParentOf(self->GetGameObject());
    engine::ui::ExecuteEvents::ExecuteHierarchy<H>(parent, call);
}
}  // namespace

void UGMButton::OnBeginDrag(PointerEventData& e) {
    ForwardToParent<engine::ui::IBeginDragHandler>(this, [&](auto& h) { h.OnBeginDrag(e); });
    beginDragPosition = e.position;
}

void UGMButton::OnDrag(PointerEventData& e) {
    ForwardToParent<engine::ui::IDragHandler>(this, [&](auto& h) { h.OnDrag(e); });
    dragDelta = e.delta;
    currentDragPosition = e.position;
    // Stays set until the next pointer down, so dragging away and back does not press. OnEndDrag
    // clears the positions, so LargeDrag alone could not remember it.
    if (!abort && LargeDrag()) abort = true;
}

void UGMButton::OnEndDrag(PointerEventData& e) {
    ForwardToParent<engine::ui::IEndDragHandler>(this, [&](auto& h) { h.OnEndDrag(e); });
    beginDragPosition = currentDragPosition = {};
}

void UGMButton::OnInitializePotentialDrag(PointerEventData& e) {
    ForwardToParent<engine::ui::IInitializePotentialDragHandler>(this, [&](auto& h) { h.OnInitializePotentialDrag(e); });
}

void UGMButton::OnScroll(PointerEventData& e) {
    ForwardToParent<engine::ui::IScrollHandler>(this, [&](auto& h) { h.OnScroll(e); });
}

// ---- UGMBtnInteract ----

UGMButton* UGMBtnInteract::Btn() {
    if (!btn) btn = engine::Ref<UGMButton>(GetComponent<UGMButton>());
    return btn.Get();
}

void UGMBtnInteract::SetInteractable(bool value) {
    interactable = value;
    ResetBtnView();
}

void UGMBtnInteract::Awake() {
    UGMButton* b = Btn();
    if (!b) return;
    // Listeners added to the button earlier are dropped here. From now on its long click has a
    // listener, so Press no longer falls back to a click after a long hold.
    b->m_onClick.RemoveAllListeners();
    b->m_onLongClick.RemoveAllListeners();
    b->m_onLongPress.RemoveAllListeners();
    b->m_onClick.AddListener({this, &UGMBtnInteract::OnClick});
    b->m_onLongClick.AddListener({this, &UGMBtnInteract::OnLongClick});
    b->m_onLongPress.AddListener({this, &UGMBtnInteract::OnLongPress});
}

void UGMBtnInteract::OnDestroy() {
    // Uses the stored reference instead of Btn(), which could start a component lookup during
    // destruction. The listeners point at this object and have to go with it.
    UGMButton* b = btn.Get();
    if (!b) return;
    b->m_onClick.RemoveListener({this, &UGMBtnInteract::OnClick});
    b->m_onLongClick.RemoveListener({this, &UGMBtnInteract::OnLongClick});
    b->m_onLongPress.RemoveListener({this, &UGMBtnInteract::OnLongPress});
}

void UGMBtnInteract::OnEnable() { ResetBtnView(); }

void UGMBtnInteract::OnClick() {
    if (interactable) m_onClick.Invoke();
}
void UGMBtnInteract::OnLongClick() {
    if (interactable) m_onLongClick.Invoke();
}
void UGMBtnInteract::OnLongPress() {
    if (interactable) m_onLongPress.Invoke();
}

void UGMBtnInteract::ResetBtnView() {
    UGMButton* b = Btn();
    if (!b) return;
    engine::ui::Image* image = b->BtnImage();
    // Only the sprite follows this switch; the colour tint follows the button's own flag.
    if (b->spriteSwap && image && b->normalSprite && b->disableSprite)
        image->sprite = interactable ? b->normalSprite : b->disableSprite;
}

}  // namespace Vantor::UI::Button
