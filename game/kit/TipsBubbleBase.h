#pragma once
// A tip bubble: an arrow pointing at a target and a content panel kept inside a container; shown
// through the show animation on its object, closed by itself after `showTime` (a 0.3 s fade), by a
// press outside the content, or when asked. Asked again while showing, its time starts over.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

class TipsBubbleBase;

class TipsBubbleContext : public DialogContext {
public:
    engine::Transform* target = nullptr;
    std::function<void(TipsBubbleBase*)> onShow;
};

enum class BubbleLayoutType : int32_t { Horizontal = 0, Vertical = 1 };

class IBubbleShowAnim {
public:
    virtual ~IBubbleShowAnim() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

class TipsBubbleBase : public engine::Behaviour {
public:
    engine::Vector2 offset;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> container;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> arrow;
    float showTime = 99999.f;
    bool FlipY = false, FlipX = false;
    bool FollowTarget = true;
    engine::Ref<engine::ui::RectTransform> animationPivot;
    BubbleLayoutType layoutType = BubbleLayoutType::Horizontal;

    bool IsShowing = false;
    float min = 0, max = 0, arrowOffset = 0, timer = 0;
    engine::Vector3 contentOffset;
    IBubbleShowAnim* showAnim = nullptr;
    engine::Event<> onBubbleClose;

    void Awake() override;
    void Update() override { CheckAutoClose(); }
    void OnDestroy() override;

    virtual void Show(const TipsBubbleContext& context);
    void ShowTips(engine::Transform* target);
    void ShowTips(engine::Vector3 worldPosition);
    void Close() { OnClose(); }
    void HideTips() { OnClose(); }
    void SetOffset(float x, float y) { offset = {x, y}; }
    void SetLayoutType(BubbleLayoutType type);
    virtual void AdjustBubblePositionHorizontal(engine::Vector3 p);
    virtual void AdjustBubblePositionVertical(engine::Vector3 p);
    virtual void OnClose();
    virtual void AutoClose();
    virtual void CheckAutoClose();

private:
    void Init();
    void CalculateInitParams(bool recordOffset);
    void SetShowState();
    void AdjustBubblePosition(engine::Vector3 p);
    void DoShowAnimation();
    bool IsClickOnContent() const;
    engine::Ref<engine::Transform> sourceParent_;
    bool isLoaded_ = false;
    engine::Vector2 originOffset_;
    engine::tween::TweenPtr fade_;
};
