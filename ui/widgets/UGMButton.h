/*
 * Declares a button that keeps its settings, press state and look in public fields, and a
 * companion component that filters its events. Time limits, drag limits, callback mode and the
 * input block are static, so a change reaches all buttons at once, while sprites, colours, sound
 * and loading mask are set per button. The pointer handlers fill the press fields and the private
 * press step reads them after the release.
 */
#pragma once
// The ordinary interface button (namespace Vantor::UI::Button): click, long click (a release
// after a long hold), long press (while holding), a press action on click or on pointer up, and
// a global double-click block of its own (apart from the animated buttons' block).
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ClickEvent.h"

namespace Vantor::UI::Button {

// Selects the one handler that starts the press, OnPointerClick or OnPointerUp, so a single
// release does not press twice.
enum class ActionCallbackMode : int32_t { CLick = 0, PointerUp = 1 };

// The process-wide click-sound hook of the interface buttons.
struct UGMButtonSoundSetter {
    static std::function<void()>& PlayCommonSoundAction();
};

class UGMButton : public engine::Behaviour,
                  public engine::ui::IPointerClickHandler,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IPointerUpHandler,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IEndDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IPointerExitHandler,
                  public engine::ui::IInitializePotentialDragHandler,
                  public engine::ui::IScrollHandler {
public:
    using ButtonClickedEvent = engine::ui::ClickEvent;

    // Process-wide settings (one value for all interface buttons).
    static float quickClickBlockTime;
    // How long the block lasts after a press unless quickClick is set. Zero or less lifts it
    // without a wait.
    static float normalClickBlockTime;
    static float SqrMagnitudeThreshold;
    // Applies to the movement of one drag event, so a fast flick cancels the press even over a
    // short way.
    static float DragSqrMagnitudeThreshold;
    // One limit for both events: long press fires when the hold reaches it, long click on a
    // release after it.
    static float longPressTime;
    static ActionCallbackMode callbackMode;
    static bool blockInput();
    static void SetBlockInput(bool value);

    // Change it through SetInteractable; a direct write leaves the old look until the next
    // ResetBtnView.
    bool interactable = true;
    bool colorTint = false;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressColor{0.78f, 0.78f, 0.78f, 1};
    // The alpha given here, as in the other two colours, is replaced in Awake when there is an
    // image.
    engine::Color disableColor{0.66f, 0.66f, 0.66f, 1};
    bool spriteSwap = false;
    engine::Ref<engine::ui::Image> btnImage;
    std::shared_ptr<engine::ui::Sprite> clickSprite;
    std::shared_ptr<engine::ui::Sprite> disableSprite;
    // Awake overwrites this with the image's current sprite, so a value set before then is lost.
    std::shared_ptr<engine::ui::Sprite> normalSprite;
    bool clickAnim = true;
    engine::Vector3 originScale{1, 1, 1};
    // While false, ShowLoadingMask and CloseLoadingMask do nothing, even with a mask assigned.
    bool clickLoading = false;
    engine::Ref<engine::GameObject> loadingMask;
    ButtonClickedEvent m_onClick, m_onLongClick, m_onLongPress;
    bool clickSound = true;
    bool quickClick = false;
    engine::Event<> onPointUp, onPointDown;
    bool onPress = false;
    // Not cleared on release, because Press still needs it; Press or the next pointer down sets it
    // back to zero.
    float pressTime = 0.0f;
    // True once the long press has fired or the pointer has left during the hold.
    bool longPressTrigger = false;
    bool abort = false;
    engine::Vector2 dragDelta;
    engine::Vector2 beginDragPosition, currentDragPosition;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    ButtonClickedEvent& onClick() { return m_onClick; }
    ButtonClickedEvent& onLongClick() { return m_onLongClick; }
    ButtonClickedEvent& onLongPress() { return m_onLongPress; }
    engine::ui::Image* BtnImage() const { return btnImage.Get(); }
    engine::GameObject* LoadingMask() const { return loadingMask.Get(); }
    bool showLoadingMask() const;
    void ShowLoadingMask();
    void CloseLoadingMask();
    void StopBtnAnim();
    void PressChanged(bool pressed);
    using engine::Behaviour::IsActiveAndEnabled;
    // A null event skips the pointer button test, leaving only the interactable flag to decide.
    bool IsActiveAndEnabled(const engine::ui::PointerEventData* e) const;
    void ResetBtnView();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    virtual void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    void OnScroll(engine::ui::PointerEventData& e) override;

private:
    void InitBtnView();
    bool LargeDrag() const;
    void Press();
    // Static and given a Ref instead of using this, so that the coroutine can resume and lift the
    // block after the button is gone.
    static engine::Task<void> PressWithBlockInput(engine::Ref<UGMButton> self);
};

// Sits beside a UGMButton, takes over its three events and adds its own interactable switch.
class UGMBtnInteract : public engine::Behaviour {
public:
    // Other code should add its listeners here, as Awake clears those on the button itself.
    UGMButton::ButtonClickedEvent m_onClick, m_onLongClick, m_onLongPress;
    engine::Ref<UGMButton> btn;
    // Filters only the events passed on: when false, the button still plays its sound and takes
    // the input block.
    bool interactable = true;

    UGMButton* Btn();
    UGMButton::ButtonClickedEvent& OnClickEvent() { return m_onClick; }
    UGMButton::ButtonClickedEvent& OnLongClickEvent() { return m_onLongClick; }
    UGMButton::ButtonClickedEvent& OnLongPressEvent() { return m_onLongPress; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Awake registers these three by member pointer, so an override in a derived class receives
    // the button's events; it must call the base to raise the event here.
    virtual void OnClick();
    virtual void OnLongClick();
    virtual void OnLongPress();

private:
    void ResetBtnView();
};

}  // namespace Vantor::UI::Button
