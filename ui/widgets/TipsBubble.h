#pragma once
// Tip bubbles (namespace Vantor::UI::Bubbles): a body with an arrow placed next to a target
// inside a container rectangle; the arrow stays on the target while the body slides to stay
// inside, flips when there is no room, closes after a time or on a tap beside the body.
// Placement happens at the end of the frame of the show, after the texts are laid out.
//
// Positions: an interface object's world position is its rectangle's pivot in canvas units; any
// other object's is its transform's position.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/AdvancedLayoutElement.h"

namespace Vantor::UI::Bubbles {

// World position of an object as the bubbles use it.
engine::Vector3 BubbleWorldPosition(engine::GameObject* go);

class TipsBubbleBase : public engine::Behaviour {
public:
    enum class LayoutType : int32_t { Horizontal = 0, Vertical = 1 };

    static std::function<engine::Camera*()>& GetUiCameraFunc();
    static void SetupGetUiCameraFunc(std::function<engine::Camera*()> f) { GetUiCameraFunc() = std::move(f); }

    engine::Vector2 offset, uiOffset, flipOffset;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> container, content, arrow;
    float showTime = 99999;
    bool FlipY = false, FlipBg = false, FlipX = false;
    bool FollowTarget = true;
    bool AutoFlip = false;
    bool clickAutoClose = true;
    engine::Ref<Vantor::UI::Layout::AdvancedLayoutElement> advancedLayoutElement;
    engine::Ref<engine::ui::RectTransform> animationPivot;
    LayoutType layoutType = LayoutType::Horizontal;
    engine::Ref<engine::GameObject> bg;
    bool hasAutoFlipY = false;
    float min = 0, max = 0, arrowOffset = 0;
    float timer = 0;
    engine::Vector3 contentOffset;
    engine::Ref<engine::Transform> sourceParent;
    bool isLoaded = false;
    float recordMaxWidth = 0;
    engine::Vector2 recordOffset;
    engine::Event<> onBubbleClose;
    engine::Event<> onEmptyClose;
    engine::Ref<engine::ui::Canvas> mCanvas;
    std::function<void()> adjustAction;

    bool IsShowing() const { return isShowing_; }
    float ShowTime() const { return showTime; }
    void SetShowTime(float v) { showTime = v; }

    virtual TipsBubbleBase* ShowTips(engine::GameObject* target);
    virtual TipsBubbleBase* ShowTips(engine::Vector3 worldPosition);
    void HideTips() { OnClose(); }
    void ManualShow();
    void SetOffset(engine::Vector2 v) { offset = v; }
    void SetLayoutType(LayoutType t);
    void SetManualAdjust(std::function<void()> a) { adjustAction = std::move(a); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    virtual void InitSetup();
    // Calls the setter (with the bubble as B, or null) first, then shows at the target.
    template <class B>
    TipsBubbleBase* ShowTips(engine::GameObject* target, const std::function<void(B*)>& setter) {
        if (setter) setter(dynamic_cast<B*>(this));
        return ShowTips(target);
    }
    virtual void AdjustBubblePositionHorizontal(engine::Vector3 p);
    virtual void AdjustBubblePositionVertical(engine::Vector3 p);
    virtual void OnClose();
    virtual void AutoClose();

    void EnsureLoaded();
    void CalculateInitParams(bool withContentOffset);
    engine::Vector2 ArrowPosition(engine::Vector3 p, bool fx, bool fy) const;
    void ApplyPlacement(engine::Vector2 a, engine::Vector2 c);
    bool AutoFlipTest(engine::Vector3 p) const;
    void ApplyAutoFlip();
    bool IsClickOnContent(engine::Camera* camera) const;
    void ShowState();
    void Appear();

    bool isShowing_ = false;
    engine::Vector3 target_;
    int generation_ = 0;

private:
    static engine::Task<void> ShowRoutine(engine::Ref<TipsBubbleBase> self, int generation);
    void RunShow();
};

class TextTipsBubbleCtx {
public:
    std::string title;
    std::string str;
};

class TextTipsBubble : public TipsBubbleBase {
public:
    engine::Ref<engine::ui::RichText> tipText, titleText;
    engine::Vector2 originOffset;
    float originShowTime = 0;
    engine::ui::TextAnchor options = engine::ui::TextAnchor::UpperLeft;
    float recordLineDis = 0;

    engine::ui::RichText* TipText() const { return tipText.Get(); }
    engine::ui::RichText* TitleText() const { return titleText.Get(); }

    TipsBubbleBase* ShowTips(const TextTipsBubbleCtx* ctx, engine::GameObject* target,
                             const std::function<void(TextTipsBubble*)>& setter = nullptr, float time = 5,
                             float maxWidth = 0, float lineSpacing = 0);
    TipsBubbleBase* ShowTips(const TextTipsBubbleCtx* ctx, engine::Vector3 worldPosition);
    using TipsBubbleBase::ShowTips;

    void Awake() override;

protected:
    void InitSetup() override;
    void OnClose() override;
    void AutoClose() override;

private:
    void SetupTipsText(const TextTipsBubbleCtx* ctx);
};

// The older pair: the visible part is hidden by alpha, the automatic flip and empty-tap event
// are missing, a flipped body is raised by bgOffset and a timed close fades out first.
class TipsBubbleBaseOld : public TipsBubbleBase {
public:
    float bgOffset = 0;
    engine::Vector2 oriContentPivot, oriArrowPivot;

    void SetFlipY(bool v) { FlipY = v; }
    bool GetFlipY() const { return FlipY; }
    TipsBubbleBase* ShowTips(engine::GameObject* target) override;
    TipsBubbleBase* ShowTips(engine::Vector3 worldPosition) override;

    void Awake() override;
    void Update() override;

protected:
    void InitSetup() override;
    void AdjustBubblePositionHorizontal(engine::Vector3 p) override;
    void AdjustBubblePositionVertical(engine::Vector3 p) override;
    void OnClose() override;
    void AutoClose() override;

private:
    static engine::Task<void> OldRoutine(engine::Ref<TipsBubbleBaseOld> self, int generation);
    void SetPivots();
    engine::tween::TweenPtr fade_;
};

class TextTipsBubbleOld : public TipsBubbleBaseOld {
public:
    engine::Ref<engine::ui::RichText> tipText, titleText;
    float recordLineDis = 0;
    using TipsBubbleBaseOld::ShowTips;
    TipsBubbleBase* ShowTips(const TextTipsBubbleCtx* ctx, engine::GameObject* target, float time = 5);
    void Awake() override;

protected:
    void AutoClose() override;
};

}  // namespace Vantor::UI::Bubbles
