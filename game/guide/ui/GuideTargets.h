#pragma once
// What the guide dialogs point at: a guide target (a transform and, when it has one, a button)
// and a click target that also names its guide type and step, its sorting and the hand's offset;
// the registry of click targets by guide type (first registered of a step wins); the pointer-down
// relay the guide puts on a target; and the canvas lift that draws a target above the guide.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

enum class GuideType : int32_t;

namespace engine::ui {
class Button;
class Canvas;
class GraphicRaycaster;
}  // namespace engine::ui

class GuideTarget {
public:
    virtual ~GuideTarget() = default;
    // None once the target's object is gone.
    virtual engine::Transform* TargetTransform() = 0;
    virtual engine::ui::Button* TargetButton() = 0;
};

class GuideClickTarget : public GuideTarget {
public:
    virtual GuideType GetGuideType() const = 0;
    virtual int32_t StepId() const = 0;
    virtual int32_t SortingOrder() const = 0;
    virtual std::string SortingLayer() const = 0;
    virtual engine::Vector2 Offset() const = 0;
};

class GuideClickRegistry {
public:
    static GuideClickTarget* Find(GuideType type, int32_t step);
    static void Register(GuideClickTarget* target);
    static void Unregister(GuideClickTarget* target);
    static size_t Count();
};

// A press on its object runs the action.
class PointerDownRelay : public engine::Behaviour, public engine::ui::IPointerDownHandler {
public:
    std::function<void()> action;
    void OnPointerDown(engine::ui::PointerEventData&) override {
        if (action) action();
    }
};

// Adds a canvas and a pointer raycaster to its object and sets the canvas's override sorting
// from its fields (when switched on and on Apply).
class GuideCanvasLift : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::GraphicRaycaster> raycaster;
    bool overrideSorting = false;
    int32_t sortingOrder = 0;
    std::string sortingLayerName;

    void Awake() override;
    void OnEnable() override { Apply(); }
    void Apply();
    // Destroys the raycaster, then the canvas; the owner then destroys the lift.
    void RemoveAdded();

private:
    bool addedCanvas_ = false;
};
