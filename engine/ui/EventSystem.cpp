/*
 * Turns the pointer state of each frame into handler calls. Process casts a ray at the pointer,
 * settles enter and exit, then passes the top hit to Press, Move or Release, which share data_ and
 * the references to the press and drag targets. Handlers may destroy objects, so targets are kept
 * as Ref and fetched again after calls that could have ended them. RaycastAll also serves ClickAt,
 * which presses a Button directly without sending pointer events. Button's own interaction checks
 * sit here because they use the same canvas group walk.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshGraphic.h"

namespace engine::ui {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Whether canvas groups from the object up let rays (or interaction) through.
bool GroupsAllow(const GameObject* go, bool CanvasGroup::*flag) {
    // Walks from the object to the root. A group's own flag is tested before ignoreParentGroups,
    // so a group that ignores its parents can still refuse, but once it allows, nothing above it
    // is asked.
    for (const GameObject* g = go; g;) {
        for (auto* group : g->GetComponents<CanvasGroup>()) {
            if (!(group->*flag)) return false;
            if (group->ignoreParentGroups) return true;
        }
        Transform* parent = g->GetTransform()->Parent();
        g = parent ? parent->GetGameObject() : nullptr;
    }
    return true;
}

// Position in a depth-first walk of the hierarchy, as a path of sibling indexes.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    for (Transform* t = go->GetTransform(); t; t = t->Parent()) path.push_back(t->GetSiblingIndex());
    // The path is gathered from leaf to root and must run root first for the comparison in
    // RaycastAll to follow drawing order.
    std::reverse(path.begin(), path.end());
    return path;
}

Camera* CanvasCamera(GameObject* go) {
    if (!go) return nullptr;
    auto* canvas = go->GetComponentInParent<Canvas>();
    return canvas ? canvas->worldCamera.Get() : nullptr;
}

void Processor() {
    // With no enabled event system the frame step does nothing, which is why OnDisable can leave
    // the processor installed.
    if (EventSystem* e = EventSystem::current()) e->Process();
}
}  // namespace

namespace ExecuteEvents {
void LogHandlerException(std::exception_ptr e) { Log::Exception(e); }
bool CanHandle(Component* c) {
    // Behaviours answer for their own enabled state; other components count as able when their
    // object is active in the hierarchy.
    if (auto* b = c ? c->AsBehaviour() : nullptr) return b->IsActiveAndEnabled();
    return c && c->GetGameObject() && c->GetGameObject()->ActiveInHierarchy();
}
GameObject* ParentOf(GameObject* go) {
    Transform* p = go ? go->GetTransform()->Parent() : nullptr;
    return p ? p->GetGameObject() : nullptr;
}
}  // namespace ExecuteEvents

EventSystem* EventSystem::current() {
    auto& l = Systems();
    // Searched from the back, so the system enabled last wins, and when it is disabled the one
    // before it takes over again.
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (EventSystem* e = it->Get()) return e;
    return nullptr;
}

void EventSystem::OnEnable() {
    Systems().push_back(Ref<EventSystem>(this));
    Input::SetFrameProcessor(&Processor);
}

void EventSystem::OnDisable() {
    auto& l = Systems();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
            l.end());
}

namespace {
// The canvas whose order a canvas draws at: itself when it overrides sorting or is a root canvas,
// else the one above it.
Canvas* SortingCanvas(Canvas* canvas) {
    // Climbs one canvas at a time, starting each search at the parent so that a canvas doesn't
    // find itself.
    while (!canvas->overrideSorting) {
        Transform* parent = canvas->GetTransform()->Parent();
        Canvas* above = parent ? parent->GetGameObject()->GetComponentInParent<Canvas>() : nullptr;
        if (!above) break;
        canvas = above;
    }
    return canvas;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    struct Hit {
        RaycastResult r;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : Graphic::Active()) {
        if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        GameObject* go = g->GetGameObject();
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        auto* canvas = go->GetComponentInParent<Canvas>();
        const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
        // Rectangles are in canvas units: at scale 2, screen point (200, 100) is tested as (100,
        // 50). A missing canvas or a scale of zero or less counts as 1.
        const Vector2 point = screen / scale;
        const Rect r = rt->ScreenRect();
        if (!r.Contains(point)) continue;
        if (!g->IsRaycastLocationValid(point, r)) continue;
        // This filter gets the raw screen point and the canvas camera, unlike the graphic's own
        // test above, which gets canvas units.
        if (auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(g);
            filter && !filter->IsRaycastLocationValid(screen, canvas ? canvas->worldCamera.Get() : nullptr))
            continue;
        if (!GroupsAllow(go, &CanvasGroup::blocksRaycasts)) continue;
        Hit h;
        h.r.graphic = g;
        h.r.gameObject = go;
        if (canvas) h.r.sortingOrder = SortingCanvas(canvas)->sortingOrder;
        h.path = HierarchyPath(go);
        h.r.depth = static_cast<int32_t>(h.path.size());
        hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
        // Paths compare index by index: {0,2} comes before {0,1}, and a child {0,1,0} before its
        // parent {0,1}, since a longer path with the same start is greater.
        return a.path > b.path;  // later in the hierarchy is drawn on top
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.r);
    return out;
}

bool EventSystem::ClickAt(Vector2 point) {
    auto hits = RaycastAll(point);
    if (hits.empty()) return false;
    // Only the top-most hit is asked; a graphic without a Button above it stops the click from
    // reaching buttons behind.
    auto* button = hits.front().gameObject->GetComponentInParent<Button>();
    return button && button->Click();
}

void EventSystem::Process() {
    pointerPosition = Input::mousePosition();
    auto hits = RaycastAll(pointerPosition);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    data_.delta = pointerPosition - lastPosition_;
    data_.position = pointerPosition;
    lastPosition_ = pointerPosition;

    // Enter and exit.
    if (hit != enter_.Get()) {
        GameObject* oldExit = ExecuteEvents::GetEventHandler<IPointerExitHandler>(enter_.Get());
        GameObject* newEnter = ExecuteEvents::GetEventHandler<IPointerEnterHandler>(hit);
        // Nothing is sent when both sides resolve to the same object, so moving between two
        // children of one handler causes no exit and enter pair.
        if (oldExit && oldExit != newEnter)
            ExecuteEvents::Execute<IPointerExitHandler>(oldExit, [&](auto& h) { h.OnPointerExit(data_); });
        enter_ = Ref<GameObject>(hit);
        data_.pointerEnter = hit;
        data_.enterEventCamera = CanvasCamera(hit);
        if (newEnter && newEnter != oldExit)
            ExecuteEvents::Execute<IPointerEnterHandler>(newEnter, [&](auto& h) { h.OnPointerEnter(data_); });
    }

    // One press is held at a time: while pressed_ is set, other buttons going down are ignored,
    // and when several go down together the lowest index wins.
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b) && !pressed_) Press(static_cast<PointerButton>(b), hit);
    // Tested after the press step, so a button that goes down and up within one frame still gets
    // its release.
    if (pressed_) {
        const int b = static_cast<int>(data_.button);
        if (Input::GetMouseButtonUp(b))
            Release(hit);
        else if (data_.delta.x != 0.0f || data_.delta.y != 0.0f)
            Move(hit);
    }
    if (Input::mouseScrollDelta().x != 0.0f || Input::mouseScrollDelta().y != 0.0f) {
        // Works on a copy so that the scroll delta doesn't linger in data_ for later events.
        PointerEventData s = data_;
        s.scrollDelta = Input::mouseScrollDelta();
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](auto& h) { h.OnScroll(s); });
    }
}

void EventSystem::Press(PointerButton button, GameObject* hit) {
    // Starts from fresh data, so nothing of the last press, such as its click count or drag flag,
    // carries over.
    data_ = PointerEventData{};
    data_.button = button;
    data_.position = pointerPosition;
    data_.pressPosition = pointerPosition;
    data_.pointerEnter = hit;
    data_.rawPointerPress = hit;
    data_.pressEventCamera = CanvasCamera(hit);
    data_.eligibleForClick = true;
    pressed_ = true;
    rawPress_ = Ref<GameObject>(hit);
    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(data_); });
    // A click handler becomes the press target without receiving a down event.
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    press_ = Ref<GameObject>(target);
    data_.pointerPress = target;
    GameObject* drag = button == PointerButton::Left ? ExecuteEvents::GetEventHandler<IDragHandler>(hit) : nullptr;
    drag_ = Ref<GameObject>(drag);
    data_.pointerDrag = drag;
    if (drag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(GameObject* hit) {
    data_.pointerEnter = hit;
    GameObject* drag = drag_.Get();
    if (!drag) return;
    if (!data_.dragging) {
        const Vector2 d = pointerPosition - data_.pressPosition;
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
        // does not yet start the drag; it must be exceeded.
        if (data_.useDragThreshold && d.sqrMagnitude() <= dragThreshold * dragThreshold) return;
        data_.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data_); });
        if (GameObject* press = press_.Get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            // Clearing the press target here keeps Release from sending it a second up or a click.
            press_.Reset();
            data_.pointerPress = nullptr;
            rawPress_.Reset();
        }
    }
    // Fetched again because OnBeginDrag may have destroyed the object. The first drag event
    // follows in the same frame as the begin.
    if (GameObject* d = drag_.Get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](auto& h) { h.OnDrag(data_); });
}

void EventSystem::Release(GameObject* hit) {
    data_.pointerEnter = hit;
    GameObject* press = press_.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Fetched again since the up handler may have destroyed the target.
    press = press_.Get();
    if (press && press == clickTarget && data_.eligibleForClick) {
        data_.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging)
        if (GameObject* d = drag_.Get()) ExecuteEvents::Execute<IEndDragHandler>(d, [&](auto& h) { h.OnEndDrag(data_); });
    // The state is cleared only after up, click and end drag, so those handlers still see the full
    // press data.
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    pressed_ = false;
    press_.Reset();
    drag_.Reset();
    rawPress_.Reset();
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    return GroupsAllow(GetGameObject(), &CanvasGroup::interactable);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine::ui
