/*
 * Declares the interface that different kinds of button share, and a pressable element that
 * implements it and takes its pointer events through the engine's handler interfaces. The audio
 * hook, network hooks and click block are static, so one value serves all instances, while tint,
 * sprite, long-click and drag state belong to each button. Callers attach clicks through
 * onClick(), which hands out the stored event itself. Settings are public fields that can be
 * changed without a call; the normal sprite sits behind an accessor pair.
 */
#pragma once
// The kit's pressable interface elements (namespace Vantor::UI::Button): the animated button with
// press feel, click, repeated long click, a global double-click block shared by every animated
// button, a network gate and gesture forwarding to the views around it.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ClickEvent.h"

namespace Vantor::UI::Button {

// Lets code that needs no more than a place, a size and a click work with either an interface
// button or a scene collider. The virtual destructor allows an implementation to be destroyed
// through this type.
class IButton {
public:
    virtual ~IButton() = default;
    virtual engine::Transform* trans() = 0;
    virtual engine::Vector2 size() = 0;
    // Returned by reference, so listeners are added to the button's own event; the reference must
    // not be kept beyond the button's life.
    virtual engine::ui::ClickEvent& onClick() = 0;
};

class AnimatedButton : public engine::Behaviour,
                       public IButton,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IEndDragHandler,
                       public engine::ui::IInitializePotentialDragHandler,
                       public engine::ui::IScrollHandler,
                       public engine::ui::IPointerExitHandler {
public:
    using ButtonClickedEvent = engine::ui::ClickEvent;
    static constexpr float LongClickTriggerStart = 0.5f;
    static constexpr float LongClickTriggerInterval = 0.08f;

    // Process-wide hooks, empty at start.
    static std::function<void()>& ClickAudioAction();
    static std::function<bool()>& CheckNetworkFunc();
    // The hook takes a function by value, so it can keep its copy and call it after it has
    // returned.
    static std::function<void(std::function<void()>)>& NoNetworkAction();
    // The setters assign through the returned reference: there is one function per hook, the last
    // one set wins, and an empty function clears it.
    static void SetClickAudioAction(std::function<void()> a) { ClickAudioAction() = std::move(a); }
    static void SetCheckNetworkFunc(std::function<bool()> f) { CheckNetworkFunc() = std::move(f); }
    static void SetNoNetworkAction(std::function<void(std::function<void()>)> a) { NoNetworkAction() = std::move(a); }
    // The global click block of every animated button.
    static bool blockInput();
    static void SetBlockInput(bool value);

    // Writing this field directly changes the flag alone and runs none of SetInteractable's code.
    bool interactable = true;
    bool colorTint = false;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color disableColor{0.66f, 0.66f, 0.66f, 1};
    bool spriteSwap = false;
    // The image is an engine reference that can be empty, while the two sprites below are shared
    // pointers that keep their sprite alive as long as the button holds them.
    engine::Ref<engine::ui::Image> btnImage;
    std::shared_ptr<engine::ui::Sprite> clickSprite;
    std::shared_ptr<engine::ui::Sprite> disableSprite;
    bool clickAnim = true;
    float overshoot = 1.0f;
    bool clickLoading = false;
    engine::Ref<engine::GameObject> loadingMask;
    ButtonClickedEvent m_onClick;
    bool clickSound = true;
    bool quickClick = false;
    bool onlyHandleClickOnNetworkOK = false;
    engine::tween::SequencePtr blockSeq;
    engine::tween::SequencePtr btnSequence;
    engine::Vector2 dragDelta;
    engine::Vector2 beginDragPosition;
    engine::Vector2 currentDragPosition;
    engine::Ref<engine::Transform> imgTransform;
    engine::Event<> OnPointUp;
    engine::Event<> OnPointDown;
    engine::Vector3 originScale{1, 1, 1};
    bool longClickable = false;
    bool longClickActionEffect = false;
    // A second event with its own listeners; adding one to m_onClick does not add it here.
    ButtonClickedEvent m_onLongClick;
    float longClickTime = 0.0f;
    bool isLongClick = false;
    bool isButtonDown = false;
    bool isPressEffectOver = false;
    bool shapedClick = false;
    float alphaHitTestMinimumThreshold = 0.1f;

    // IButton
    engine::Transform* trans() override { return GetTransform(); }
    engine::Vector2 size() override;
    // The same object as the public field, so listeners added through IButton and through
    // m_onClick end up in one list.
    engine::ui::ClickEvent& onClick() override { return m_onClick; }

    // Reports this button's flag alone, so true does not mean that the global block is off.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    const std::shared_ptr<engine::ui::Sprite>& ClickSprite() const { return clickSprite; }
    const std::shared_ptr<engine::ui::Sprite>& DisableSprite() const { return disableSprite; }
    // Refers to the member itself: after SetNormalSprite the same reference shows the new sprite,
    // so copy the pointer to hold on to the old one.
    const std::shared_ptr<engine::ui::Sprite>& NormalSprite() const { return normalSprite_; }
    // Stores the sprite without touching the image; what is on screen stays until other code
    // applies it.
    void SetNormalSprite(std::shared_ptr<engine::ui::Sprite> s) { normalSprite_ = std::move(s); }
    engine::ui::Image* BtnImage();
    // imgTransform when set, else the button's own transform: what the animation scales.
    engine::Transform* Transform();
    bool isShowLoadingMask() const;
    void ShowLoadingMask();
    void CloseLoadingMask();
    void StopPressEffect();
    using engine::Behaviour::IsActiveAndEnabled;
    // This overload would hide the inherited functions of the same name; the using declaration
    // above keeps them callable.
    bool IsActiveAndEnabled(const engine::ui::PointerEventData* e) const;
    // The handle comes in by const reference, so the caller's pointer is not cleared and still
    // refers to the same tween afterwards.
    static void SafeKill(const engine::tween::TweenPtr& t, bool complete = false);
    void ResetLongClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The handlers further down without the virtual keyword override interface functions too, so a
    // subclass can replace those as well.
    virtual void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    virtual void OnPointerClick(engine::ui::PointerEventData& e) override;
    virtual void OnPointerDown(engine::ui::PointerEventData& e) override;
    virtual void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnScroll(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

private:
    void InitBtnView();
    void ResetBtnView();
    void Press();
    void ChangeSprite(bool pressed);
    void ChangeColor(bool pressed);
    void PlayAnim(bool pressed);
    void StopBtnAnim();
    void LongClick();
    // H cannot be deduced from the argument, so a call has to name the handler interface; F
    // follows from the callable passed in.
    template <class H, class F>
    void ExecuteParentEventHandler(F&& call);

    std::shared_ptr<engine::ui::Sprite> normalSprite_;
};

}  // namespace Vantor::UI::Button
