#pragma once
// Pointer event data and the handler interfaces of the interface event system. A component that
// implements a handler interface receives that kind of event when its object is the nearest
// handling ancestor (itself included) of the object the pointer hit.
#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class PointerEventData {
public:
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;           // movement since the previous frame
    Vector2 pressPosition;   // where the press began
    Vector2 scrollDelta;
    Camera* pressEventCamera = nullptr;  // the camera of the pressed object's canvas, may be null
    Camera* enterEventCamera = nullptr;
    GameObject* pointerEnter = nullptr;     // the object under the pointer
    GameObject* rawPointerPress = nullptr;  // the object hit at the press
    GameObject* pointerPress = nullptr;     // what took the press (down, else click handler)
    GameObject* pointerDrag = nullptr;      // what handles the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    float clickTime = 0.0f;
    int clickCount = 0;
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};

namespace ExecuteEvents {

// Whether a component takes events now: a behaviour must be active and enabled.
bool CanHandle(Component* c);

// The handlers of kind H on the object itself.
template <class H>
std::vector<H*> GetHandlers(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->ActiveInHierarchy()) return out;
    for (auto* c : go->GetComponents<Component>())
        if (auto* h = dynamic_cast<H*>(c); h && CanHandle(c)) out.push_back(h);
    return out;
}

GameObject* ParentOf(GameObject* go);

// The nearest object from `go` up (itself included) with a handler of kind H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (!GetHandlers<H>(g).empty()) return g;
        g = ParentOf(g);
    }
    return nullptr;
}

// Logs an exception thrown by a handler.
void LogHandlerException(std::exception_ptr e);

// Sends the event to every handler of kind H on `go`; true when there was one. A handler that
// throws is logged and the others still run.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    auto handlers = GetHandlers<H>(go);
    for (H* h : handlers) {
        try {
            call(*h);
        } catch (...) {
            LogHandlerException(std::current_exception());
        }
    }
    return !handlers.empty();
}

// Sends to the nearest handling object from `go` up; returns it (or null).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
