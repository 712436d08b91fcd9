#pragma once
// Dragging an item out of a list: a press on an item whose drag source allows it, moved past
// dragStartThreshold, starts the drag (a ghost copy of the source's visual follows the pointer on
// targetCanvas); the release ends it, "moved" when the pointer ended more than
// dragFinishThreshold from the press. A release before the start reports an unmoved finish.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

class IUIDragSource {
public:
    virtual ~IUIDragSource() = default;
    virtual engine::GameObject* GetDragVisual() = 0;
    virtual bool CanDrag() = 0;
    virtual void OnDragStart() = 0;
    virtual void OnDragFinish(bool moved) = 0;
};

class UIDragWatcher : public engine::Behaviour {
public:
    float dragStartThreshold = 15;
    float dragFinishThreshold = 80;
    engine::Ref<engine::ui::Canvas> targetCanvas;
    engine::Vector2 pressPosition;
    IUIDragSource* dragSource = nullptr;  // cleared when its object goes
    engine::Ref<engine::GameObject> dragGhost;
    engine::Ref<engine::ui::RectTransform> ghostRect;
    bool dragStarted = false;
    bool pressing = false;

    void Update() override;

private:
    void Press(engine::Vector2 pointer);
    void StartDrag(engine::Vector2 pointer);
    void FollowPointer(engine::Vector2 pointer);
    void Release(engine::Vector2 pointer);
    void Clear();

    engine::Ref<engine::Object> sourceObject_;  // the component that is dragSource
};
