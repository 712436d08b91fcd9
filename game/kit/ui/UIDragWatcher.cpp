/*
 * Turns the left mouse button into drags of scene objects that implement IUIDragSource. Each frame
 * handles the press, then the movement, then the release. A press only remembers the source; the
 * drag starts once the pointer has moved far enough, and a copy of the source's visual may then
 * follow the pointer. The source can vanish at any moment, so an engine reference is kept beside
 * the interface pointer and tested before the pointer is used.
 */
#include "game/kit/ui/UIDragWatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void UIDragWatcher::Update() {
    const engine::Vector2 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) Press(pointer);
    // dragSource is a plain pointer and does not notice destruction, so this test must come before
    // the calls below.
    if (pressing && dragSource && !sourceObject_) Clear();  // the source went away
    if (pressing && dragSource) {
        if (!dragStarted) {
            // Up to and including the threshold this is still a press, and OnDragStart has not
            // run.
            if ((pointer - pressPosition).magnitude() > dragStartThreshold) StartDrag(pointer);
        } else {
            FollowPointer(pointer);
        }
    }
    // Also reached when press and release fall in the same frame; the drag has not started then,
    // so the source is told false.
    if (engine::Input::GetMouseButtonUp(0) && dragSource) Release(pointer);
}

void UIDragWatcher::Press(engine::Vector2 pointer) {
    if (!engine::ui::EventSystem::current()) return;
    const auto hits = engine::ui::EventSystem::RaycastAll(pointer);
    for (const auto& hit : hits) {
        // Graphics that do not take raycasts are passed over, so they do not hide a source behind
        // them.
        if (hit.graphic && !hit.graphic->raycastTarget) continue;
        if (!hit.gameObject) continue;
        // Only the first hit counts: without a drag source there, nothing is pressed.
        auto* source = hit.gameObject->GetComponentInParent<IUIDragSource>();
        // The interface alone cannot be tracked by an engine reference, so a source that is not an
        // engine object is refused.
        auto* component = dynamic_cast<engine::Object*>(source);
        if (!source || !component || !source->CanDrag()) return;
        Clear();
        pressPosition = pointer;
        dragSource = source;
        sourceObject_ = engine::Ref<engine::Object>(component);
        dragStarted = false;
        pressing = true;
        return;
    }
}

void UIDragWatcher::StartDrag(engine::Vector2 pointer) {
    dragSource->OnDragStart();
    if (!sourceObject_) {  // the start removed the source
        Clear();
        return;
    }
    dragStarted = true;
    engine::GameObject* visual = dragSource->GetDragVisual();
    auto* canvas = targetCanvas.Get();
    if (visual && canvas) {
        engine::GameObject* ghost = nullptr;
        try {
            ghost = engine::Instantiate(visual, canvas->GetTransform(), false);
        } catch (const std::exception& e) {  // a visual the engine cannot copy: the drag goes on without a ghost
            engine::Log::Warning(std::string("drag watcher: no ghost of '") + visual->Name() + "': " + e.what());
        }
        if (ghost) {
            dragGhost = engine::Ref<engine::GameObject>(ghost);
            ghostRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(ghost));
            // Last among the canvas's children, so the ghost is drawn over its siblings.
            ghost->GetTransform()->SetAsLastSibling();
        }
    }
    // Places the ghost at once, instead of leaving it at its initial position until the next
    // frame.
    FollowPointer(pointer);
}

void UIDragWatcher::FollowPointer(engine::Vector2 pointer) {
    auto* rect = ghostRect.Get();
    auto* canvas = targetCanvas.Get();
    if (!rect || !canvas) return;
    engine::Vector2 local;
    // Screen coordinates are converted to the canvas's local space; if that fails, the ghost keeps
    // its position.
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(engine::ui::RectTransform::Of(canvas->GetGameObject()),
                                                                       pointer, canvas->worldCamera.Get(), &local))
        rect->anchoredPosition = local;
}

void UIDragWatcher::Release(engine::Vector2 pointer) {
    // Measured from the press point to the release point, so dragging away and back again reports
    // false.
    const bool moved = dragStarted && (pointer - pressPosition).magnitude() > dragFinishThreshold;
    if (auto* ghost = dragGhost.Get()) engine::Destroy(ghost);
    // Taken before Clear, which empties both fields; null if the source is gone, and then nobody
    // is notified.
    IUIDragSource* source = sourceObject_ ? dragSource : nullptr;
    Clear();
    // Called last, when the watcher is already reset, so the handler may destroy the source. A
    // press that never became a drag gets this call too.
    if (source) source->OnDragFinish(moved);
}

void UIDragWatcher::Clear() {
    dragSource = nullptr;
    sourceObject_ = engine::Ref<engine::Object>();
    dragGhost = engine::Ref<engine::GameObject>();
    ghostRect = engine::Ref<engine::ui::RectTransform>();
    dragStarted = false;
    pressing = false;
}
